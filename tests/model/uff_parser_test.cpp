// The universal file reader over small hand-written files, one per dataset
// and variant, and the errors of broken ones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/uff/uff_file.h"
#include "model/uff/uff_lines.h"
#include "model/uff/uff_messages.h"
#include "model/whole_file.h"
#include "tests/model/model_test_support.h"

namespace kinor::uff {
namespace {

const std::string data = std::string(KINOR_TEST_DATA) + "/uff/";

File parse_text(const std::string& text, bool keep_values = true) {
    File file;
    Error error;
    EXPECT_TRUE(
        parse(text.data(), text.data() + text.size(), ParseOptions{keep_values}, file, error))
        << "line " << error.line << " dataset " << error.dataset;
    return file;
}

File parse_fixture(const std::string& name) { return parse_text(test::read_text(data + name)); }

TEST(UffFields, RealsTouchCarryDExponentsAndRefuseText) {
    struct Case {
        const char* text;
        int count;
        double first, second;
    };
    for (const Case c :
         {Case{"4.111111E+03-3.111111E+03", 2, 4111.111, -3111.111},
          Case{"  1.0D+00 -2.5d-01", 2, 1.0, -0.25}, Case{" 1.00000E+00", 1, 1.0, 0.0},
          Case{"1.5 x", -1, 1.5, 0.0}, Case{"1.5 nan", -1, 1.5, 0.0},
          // Fortran leaves out the E of an exponent beyond 99.
          Case{" 1.00000-120  2.00000E+00", 2, 1e-120, 2.0},
          Case{"-2.50000-101-1.00000E+00", 2, -2.5e-101, -1.0},
          Case{" 1.00000+120", -1, 1e120, 0.0}, Case{"1.5-123.5", 2, 1.5, -123.5}}) {
        double v[2] = {0, 0};
        const char* after = nullptr;
        const std::string text = c.text;
        const int n = read_reals(text.data(), text.data() + text.size(), v, 2, after);
        EXPECT_EQ(n, c.count) << c.text;
        EXPECT_DOUBLE_EQ(v[0], c.first) << c.text;
        if (c.count == 2) {
            EXPECT_DOUBLE_EQ(v[1], c.second) << c.text;
        }
    }
}

TEST(UffFields, IntegersInFixedColumnsOrFreeForm) {
    struct Case {
        const char* text;
        bool ok;
        int a, b;
    };
    // Ten-digit labels fill their columns and touch; free form needs blanks.
    for (const Case c : {Case{"1234567890         7", true, 1234567890, 7},
                         Case{"         5        12   ", true, 5, 12}, Case{"5 12", true, 5, 12},
                         Case{"5", false, 5, 0}, Case{"5 1.0", false, 5, 0},
                         // Free form with gaps wider than the columns: fields
                         // that do not end in their last column are not cut.
                         Case{"        1001          0", true, 1001, 0},
                         Case{"     1          12", true, 1, 12}}) {
        const std::string text = c.text;
        int v[2] = {0, 0};
        EXPECT_EQ(read_ints(Line{text.data(), text.data() + text.size(), 1}, v, 2), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v[0], c.a) << c.text;
            EXPECT_EQ(v[1], c.b) << c.text;
        }
    }
}

TEST(UffFields, LabelRowsInFreeFormWithWideGaps) {
    const std::string text = "        1001        1002       60101";
    int v[8] = {};
    ASSERT_EQ(read_int_row(Line{text.data(), text.data() + text.size(), 1}, v, 8), 3);
    EXPECT_EQ(v[0], 1001);
    EXPECT_EQ(v[1], 1002);
    EXPECT_EQ(v[2], 60101);
}

// Node records written free form, with more room than the fixed columns
// give, are read by their blanks, not cut at the columns.
TEST(UffParser, NodesInFreeFormWithWideGaps) {
    const File f15 = parse_text(
        "    -1\n    15\n      1001       0       0      11   1.0000e+00   2.0000e+00   "
        "3.0000e+00\n    -1\n");
    ASSERT_EQ(f15.nodes.size(), 1u);
    EXPECT_EQ(f15.nodes[0].label, 1001);
    EXPECT_EQ(f15.nodes[0].color, 11);
    EXPECT_DOUBLE_EQ(f15.nodes[0].coordinates[0], 1.0);
    EXPECT_DOUBLE_EQ(f15.nodes[0].coordinates[2], 3.0);
    const File f2411 = parse_text(
        "    -1\n  2411\n        1001          0          0         11\n 0.5 0.0 0.0\n"
        "        1002          0          0         11\n 1.0 0.0 0.0\n    -1\n");
    ASSERT_EQ(f2411.nodes.size(), 2u);
    EXPECT_EQ(f2411.nodes[0].label, 1001);
    EXPECT_EQ(f2411.nodes[1].label, 1002);
    EXPECT_EQ(f2411.nodes[1].color, 11);
}

// Files saved by Windows editors start with a byte order mark; DOS tools end
// them with Ctrl-Z. Neither is text of the file.
TEST(UffParser, AByteOrderMarkAndACtrlZAreNoText) {
    const std::string nodes =
        "    -1\r\n    15\r\n         7         0         0         1  1.00000E+00  "
        "0.00000E+00  0.00000E+00\r\n";
    for (const std::string& text :
         {"\xEF\xBB\xBF" + nodes + "    -1\r\n", nodes + "    -1\r\n\x1a", nodes + "\x1a\r\n"}) {
        const File f = parse_text(text);
        ASSERT_EQ(f.nodes.size(), 1u);
        EXPECT_EQ(f.nodes[0].label, 7);
        EXPECT_EQ(f.nodes[0].line, 3);
    }
}

TEST(UffParser, Nodes15KeepLabelsAndPassOverOtherDatasets) {
    const File f = parse_fixture("nodes_15.unv");
    ASSERT_EQ(f.nodes.size(), 3u);
    EXPECT_EQ(f.nodes[0].label, 16);
    EXPECT_EQ(f.nodes[1].label, 60101);
    EXPECT_EQ(f.nodes[2].label, 111111);
    EXPECT_DOUBLE_EQ(f.nodes[2].coordinates[1], 2.25);
    EXPECT_DOUBLE_EQ(f.nodes[2].coordinates[2], -0.5);
    EXPECT_EQ(f.nodes[0].color, 11);
    ASSERT_EQ(f.skipped.size(), 2u);
    EXPECT_EQ(f.skipped[0].number, 151);
    EXPECT_EQ(f.skipped[1].number, 164);
}

TEST(UffParser, Nodes2411WithDExponentsCrlfAndNoLastDelimiter) {
    const File f = parse_fixture("nodes_2411_crlf.unv");
    ASSERT_EQ(f.nodes.size(), 4u);
    EXPECT_EQ(f.nodes[3].label, 4);
    EXPECT_EQ(f.nodes[3].color, 8);
    EXPECT_DOUBLE_EQ(f.nodes[2].coordinates[0], 1.0);
    EXPECT_DOUBLE_EQ(f.nodes[2].coordinates[1], 1.0);
}

TEST(UffParser, CoordinateSystemsOf18And2420) {
    const File a = parse_fixture("systems_18_cylindrical.unv");
    ASSERT_EQ(a.systems.size(), 1u);
    EXPECT_EQ(a.systems[0].label, 5);
    EXPECT_EQ(a.systems[0].type, SystemType::cylindrical);
    EXPECT_TRUE(a.systems[0].from_points);
    EXPECT_DOUBLE_EQ(a.systems[0].x_point[0], 2.0);
    EXPECT_DOUBLE_EQ(a.systems[0].xz_point[2], 1.0);
    EXPECT_EQ(a.nodes[1].definition_system, 5);
    EXPECT_EQ(a.nodes[2].displacement_system, 5);

    const File b = parse_fixture("systems_2420_cylindrical.unv");
    ASSERT_EQ(b.systems.size(), 1u);
    EXPECT_EQ(b.systems[0].label, 7);
    EXPECT_FALSE(b.systems[0].from_points);
    EXPECT_DOUBLE_EQ(b.systems[0].axes[0][1], 1.0);
    EXPECT_DOUBLE_EQ(b.systems[0].axes[1][0], -1.0);
    EXPECT_DOUBLE_EQ(b.systems[0].origin[2], 2.0);
}

TEST(UffParser, TraceLinesKeepPenUpsAndColours) {
    const File f = parse_fixture("trace_82_pen_up.unv");
    ASSERT_EQ(f.trace_lines.size(), 2u);
    EXPECT_EQ(f.trace_lines[0].nodes, (std::vector<int>{10, 20, 0, 30, 40}));
    EXPECT_EQ(f.trace_lines[0].color, 2);
    EXPECT_EQ(f.trace_lines[1].nodes, (std::vector<int>{40, 50}));
    EXPECT_EQ(f.trace_lines[1].color, 11);
}

TEST(UffParser, ElementsGiveFacesCornersAndBeamLines) {
    const File f = parse_fixture("elements_2412.unv");
    ASSERT_EQ(f.elements.size(), 4u);
    EXPECT_EQ(f.elements[0].shape, ElementShape::face);
    EXPECT_EQ(f.elements[0].corners, (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(f.elements[1].corners, (std::vector<int>{2, 3, 6, 5}));
    // Parabolic: the corners are every second node around the edge.
    EXPECT_EQ(f.elements[2].corners, (std::vector<int>{4, 5, 8, 7}));
    EXPECT_EQ(f.elements[2].color, 8);
    // The beam's orientation record is passed over, not read as nodes.
    EXPECT_EQ(f.elements[3].shape, ElementShape::line);
    EXPECT_EQ(f.elements[3].corners, (std::vector<int>{3, 10}));
    EXPECT_EQ(f.skipped_elements, 1);
}

TEST(UffParser, NormalModes55WithTouchingFieldsAndKinds) {
    const File f = parse_fixture("modes_55_normal.unv");
    ASSERT_EQ(f.node_data.size(), 3u);
    const NodeData& m = f.node_data[0];
    EXPECT_TRUE(m.is_mode);
    EXPECT_FALSE(m.complex);
    EXPECT_EQ(m.mode_number, 2);
    EXPECT_DOUBLE_EQ(m.frequency, 42.5);
    EXPECT_DOUBLE_EQ(m.damping, 0.02);
    EXPECT_EQ(m.kind, 8);
    EXPECT_EQ(m.node_count, 2);
    ASSERT_EQ(m.real.size(), 6u);
    EXPECT_DOUBLE_EQ(m.real[3], 4111.111);
    EXPECT_DOUBLE_EQ(m.real[4], -3111.111);
    EXPECT_DOUBLE_EQ(m.real[5], 1.0);
    EXPECT_EQ(f.node_data[2].kind, 11);
}

TEST(UffParser, ComplexMode55GivesFrequencyDampingAndImaginaryParts) {
    const File f = parse_fixture("modes_55_complex.unv");
    ASSERT_EQ(f.node_data.size(), 1u);
    const NodeData& m = f.node_data[0];
    EXPECT_TRUE(m.is_mode);
    EXPECT_TRUE(m.complex);
    EXPECT_EQ(m.values_per_node, 6);
    const double magnitude = std::hypot(-3.0, 40.0);
    EXPECT_NEAR(m.frequency, magnitude / (2 * 3.14159265358979), 1e-9);
    EXPECT_NEAR(m.damping, 3.0 / magnitude, 1e-12);
    ASSERT_EQ(m.real.size(), 12u);
    EXPECT_DOUBLE_EQ(m.real[0], 1.0);
    EXPECT_DOUBLE_EQ(m.imag[0], 0.5);
    EXPECT_DOUBLE_EQ(m.real[1], 0.0);
    EXPECT_DOUBLE_EQ(m.real[7], 2.0);
    EXPECT_DOUBLE_EQ(m.imag[7], -1.0);
}

TEST(UffParser, AnalysisData2414) {
    const File f = parse_fixture("modes_2414.unv");
    ASSERT_EQ(f.node_data.size(), 1u);
    const NodeData& m = f.node_data[0];
    EXPECT_TRUE(m.is_mode);
    EXPECT_EQ(m.dataset, 2414);
    EXPECT_EQ(m.mode_number, 3);
    EXPECT_DOUBLE_EQ(m.frequency, 25.0);
    EXPECT_DOUBLE_EQ(m.damping, 0.05);
    ASSERT_EQ(m.labels, (std::vector<int>{1, 2}));
    EXPECT_DOUBLE_EQ(m.real[5], -1.0);
}

TEST(UffParser, WithoutValuesTheRecordsAreStillCheckedAndFound) {
    const std::string text = test::read_text(data + "modes_55_normal.unv");
    const File f = parse_text(text, false);
    ASSERT_EQ(f.node_data.size(), 3u);
    EXPECT_TRUE(f.node_data[0].real.empty());
    EXPECT_EQ(f.node_data[0].node_count, 2);
    // The offset points at the first node record's label line.
    const std::size_t at = f.node_data[0].records_offset;
    EXPECT_EQ(text.substr(at, 11), "         1\n");
}

TEST(UffParser, OtherDatasetsOfAnyLengthArePassedOver) {
    // A 58 function with many lines and a binary 58b whose bytes hold "-1".
    std::string text = "    -1\n    58\n";
    for (int k = 0; k < 50; ++k) text += "  1.00000E+00  2.00000E+00\n";
    text += "    -1\n";
    const std::string bytes = "ab\n    -1\ncd";
    text += "    -1\n    58b     1     2          1         " + std::to_string(bytes.size()) +
            "\nheader\n" + bytes + "\n    -1\n";
    text +=
        "    -1\n    15\n         7         0         0         1  1.00000E+00  0.00000E+00  "
        "0.00000E+00\n    -1\n";
    const File f = parse_text(text);
    ASSERT_EQ(f.nodes.size(), 1u);
    EXPECT_EQ(f.nodes[0].label, 7);
    ASSERT_EQ(f.skipped.size(), 1u);
    EXPECT_EQ(f.skipped[0].number, 58);
    EXPECT_EQ(f.skipped[0].count, 2);
}

TEST(UffParser, BrokenDatasetsNameTheirDatasetAndLine) {
    const std::string node =
        "         1         0         0         1  0.00000E+00  0.00000E+00  0.00000E+00\n";
    struct Case {
        const char* name;
        std::string text;
        Problem problem;
        int dataset;
        long line;
    };
    const std::string mode_head =
        "    -1\n    55\nA\nB\nC\nD\nE\n         1         2         2         8         2         "
        "3\n"
        "         2         4         1         1\n  1.00000E+01  1.00000E+00  1.00000E-02  "
        "0.00000E+00\n";
    const Case cases[] = {
        {"record cut short", "    -1\n  2411\n         1         0         0         1\n    -1\n",
         Problem::truncated, 2411, 4},
        {"file ends in a record", "    -1\n  2411\n         1         0         0         1\n",
         Problem::truncated, 2411, 4},
        {"letters for a coordinate",
         "    -1\n    15\n         1         0         0         1  0.00000E+00  abc  0.0\n    "
         "-1\n",
         Problem::not_a_number, 15, 3},
        {"trace line shorter than its count",
         "    -1\n    15\n" + node +
             "    -1\n    -1\n    82\n         1         3         1\nid\n         1         1\n   "
             " -1\n",
         Problem::truncated, 82, 10},
        {"trace line longer than its count",
         "    -1\n    15\n" + node +
             "    -1\n    -1\n    82\n         1         2         1\nid\n         1         1     "
             "    1\n    -1\n",
         Problem::count_mismatch, 82, 9},
        {"unknown system type",
         "    -1\n    18\n         5         4         0         1         1\nx\n",
         Problem::bad_system_type, 18, 3},
        {"shape values missing", mode_head + "         1\n  1.00000E+00\n    -1\n",
         Problem::truncated, 55, 13},
        {"too many shape values",
         mode_head + "         1\n  1.00000E+00  1.00000E+00  1.00000E+00  1.00000E+00\n    -1\n",
         Problem::count_mismatch, 55, 12},
        {"shape value beyond single precision",
         mode_head + "         1\n  4.11111E+03-3.11111E+73  1.00000E+00\n    -1\n",
         Problem::real_out_of_range, 55, 12},
        {"free-form node label beyond an int",
         "    -1\n    15\n        21       33333333333333333333333333333333333    -1\n",
         Problem::not_a_number, 15, 3},
        {"negative node label",
         "    -1\n    15\n        -3         0         0         1  0.00000E+00  0.00000E+00  "
         "0.00000E+00\n    -1\n",
         Problem::bad_value, 15, 3},
    };
    for (const Case& c : cases) {
        File f;
        Error error;
        EXPECT_FALSE(parse(c.text.data(), c.text.data() + c.text.size(), ParseOptions{}, f, error))
            << c.name;
        EXPECT_EQ(error.problem, c.problem) << c.name;
        EXPECT_EQ(error.dataset, c.dataset) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name;
        const std::string english = error_text(true, "/d/x.unv", error);
        EXPECT_NE(english.find("/d/x.unv"), std::string::npos) << english;
        if (c.dataset != 0) {
            EXPECT_NE(english.find("dataset " + std::to_string(c.dataset)), std::string::npos)
                << english;
            EXPECT_NE(error_text(false, "/d/x.unv", error).find("数据集"), std::string::npos);
        }
        EXPECT_NE(english.find("line " + std::to_string(c.line)), std::string::npos) << english;
    }
}

// Passing over a dataset is reading its lines until one is a delimiter; the
// lines are counted, not read, so the cursor must end where that reading
// ends, at the same line number.
TEST(UffLines, PassingOverADatasetEndsWhereReadingItsLinesEnds) {
    const char* texts[] = {
        "a\nb\n    -1\nc\n",
        "    -1\n",
        "  -1.5\nx-1\n-1 2\n -1-1\n\t-1\t\r\nafter\n",  // "-1" in lines that are no delimiter
        "-1.23456E-01  2.0E-1\n   -1",                  // the last line without its end
        "no delimiter\nat all\n-12\n",
        "no delimiter and no last line end",
        "",
        "\n\n\n  -1  \n",
        "3-1\n    -1\r\nrest",
    };
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    // Long texts, read sixteen bytes at a time: the delimiter (or a line
    // that only looks like one) at every place against those blocks.
    const char* fillers[] = {"  1.23456E-01 -1.00000E+00\n", "       -12 -1 1\n", "x-1\r\n",
                             "-1\n"};
    for (int shift = 0; shift < 17; ++shift) {
        std::string text(static_cast<std::size_t>(shift), ' ');
        text += "\n";
        for (int k = 0; k < 40; ++k) text += fillers[k % 3];
        all.push_back(text + "    -1  \r\n" + fillers[3] + "tail");
        all.push_back(text + fillers[0]);  // none at all
    }
    for (const std::string& text : all) {
        for (std::size_t start = 0; start <= text.size(); start = text.find('\n', start) + 1) {
            LineCursor reading(text.data() + start, text.data() + text.size(), 7);
            Line line;
            while (reading.next(line) && !is_delimiter(line)) {
            }
            LineCursor passing(text.data() + start, text.data() + text.size(), 7);
            passing.skip_past_delimiter();
            EXPECT_EQ(passing.position() - text.data(), reading.position() - text.data())
                << "\"" << text << "\" from " << start;
            EXPECT_EQ(passing.line_number(), reading.line_number())
                << "\"" << text << "\" from " << start;
            if (text.find('\n', start) == std::string::npos) break;
        }
    }
}

// The records of the data-at-node datasets are read side by side: the
// datasets come out in the file's order, and a broken one is still the
// error told when other datasets after it are broken too.
TEST(UffParser, ModesReadSideBySideKeepTheirOrderAndTheFirstError) {
    const auto mode = [](int number, const std::string& values) {
        return "    -1\n    55\nA\nB\nC\nD\nE\n         1         2         2         8         "
               "2         3\n         2         4         1" +
               std::string(10 - std::to_string(number).size(), ' ') + std::to_string(number) +
               "\n  1.00000E+01  1.00000E+00  1.00000E-02  0.00000E+00\n         1\n" + values +
               "\n    -1\n";
    };
    const std::string node =
        "    -1\n    15\n         1         0         0         1  0.00000E+00  0.00000E+00  "
        "0.00000E+00\n    -1\n";
    const std::string good = "  1.00000E+00  2.00000E+00  3.00000E+00";
    std::string text = node;
    for (int q = 1; q <= 40; ++q) text += mode(q, good);
    const File f = parse_text(text);
    ASSERT_EQ(f.node_data.size(), 40u);
    for (int q = 1; q <= 40; ++q) {
        EXPECT_EQ(f.node_data[q - 1].mode_number, q);
        ASSERT_EQ(f.node_data[q - 1].real.size(), 3u);
        EXPECT_EQ(f.node_data[q - 1].real[2], 3.0);
    }

    // Mode 25 lacks a value and mode 31 has text for one; a node dataset
    // after them is broken as well.
    std::string broken = node;
    for (int q = 1; q <= 40; ++q)
        broken += mode(q, q == 25   ? "  1.00000E+00  2.00000E+00"
                          : q == 31 ? "  1.00000E+00  abc  3.00000E+00"
                                    : good);
    broken += "    -1\n    15\n        -3         0         0         1  0.0  0.0  0.0\n    -1\n";
    File out;
    Error error;
    EXPECT_FALSE(parse(broken.data(), broken.data() + broken.size(), ParseOptions{}, out, error));
    EXPECT_EQ(error.problem, Problem::truncated);
    EXPECT_EQ(error.dataset, 55);
    EXPECT_EQ(error.line, 4 + 24 * 13 + 13);  // the closing "-1" of mode 25
    EXPECT_EQ(out.node_data.size(), 24u) << "what was read before the error";
}

}  // namespace
}  // namespace kinor::uff
