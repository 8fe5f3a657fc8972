// Universal files laid out as real writers lay them out (test-lab software,
// FE programs, meshers, vibrometers): each a small hand-written fixture, or
// a variant of one made here, that the reader must take as the format means.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "model/model_open.h"
#include "model/uff/uff_binary.h"
#include "model/uff/uff_file.h"
#include "model/uff/uff_lines.h"
#include "model/uff/uff_messages.h"
#include "model/uff/uff_model.h"
#include "model/uff/uff_source.h"
#include "tests/model/model_test_support.h"

namespace kinor::uff {
namespace {

const std::string data = std::string(KINOR_TEST_DATA) + "/uff/";

struct Parsed {
    bool ok = false;
    File file;
    Error error;
};

Parsed parse_text(const std::string& text) {
    Parsed p;
    p.ok = parse(text.data(), text.data() + text.size(), ParseOptions{true}, p.file, p.error);
    return p;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The bytes of a binary 58b end where its byte count says; the closing "-1"
// may follow at once, after LF or after CRLF, and the bytes may hold line
// ends and "-1" text of their own.
TEST(UffBinary, TheByteCountEndsTheBlockWhateverClosesIt) {
    const std::string at_once = test::read_text(data + "binary_58b_closed_at_once.unv");
    const std::string bytes_end = std::string("\n    -1\n") + "    -1\n    -1\n    55";
    ASSERT_NE(at_once.find(bytes_end), std::string::npos);
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"at once", at_once},
        {"after LF", replaced(at_once, bytes_end, "\n    -1\n\n    -1\n    -1\n    55")},
        {"after CRLF", replaced(at_once, bytes_end, "\n    -1\n\r\n    -1\r\n    -1\n    55")},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_text(c.text);
        ASSERT_TRUE(p.ok) << c.name << ": " << error_text(true, "x.unv", p.error);
        EXPECT_EQ(p.file.nodes.size(), 2u) << c.name;
        ASSERT_EQ(p.file.node_data.size(), 1u) << c.name;
        EXPECT_EQ(p.file.node_data[0].labels, (std::vector<int>{1, 2})) << c.name;
        ASSERT_EQ(p.file.skipped.size(), 1u) << c.name;
        EXPECT_EQ(p.file.skipped[0].number, 58) << c.name;
    }
}

// What a reader of 58b gets from the splitter: the byte order, the real
// format, the text header lines and exactly the bytes.
TEST(UffBinary, TheFrameGivesHeaderLinesBytesAndTheirOrder) {
    const std::string text = test::read_text(data + "binary_58b_closed_at_once.unv");
    const std::size_t at = text.find("    58b");
    ASSERT_NE(at, std::string::npos);
    LineCursor cursor(text.data() + at, text.data() + text.size(), 6);
    Line number_line;
    ASSERT_TRUE(cursor.next(number_line));
    BinaryFrame frame;
    Error error;
    ASSERT_TRUE(split_binary(number_line, 58, cursor, frame, error));
    EXPECT_TRUE(frame.counted);
    EXPECT_EQ(frame.byte_order, ByteOrder::little_endian);
    EXPECT_EQ(frame.real_format, RealFormat::ieee754);
    EXPECT_EQ(frame.text_lines, 11);
    EXPECT_EQ(frame.text_line, 7);
    EXPECT_EQ(std::string(frame.text_begin, 20), "Point 1 acceleration");
    ASSERT_EQ(frame.byte_count, 24u);
    float values[4];
    std::memcpy(values, frame.bytes, sizeof values);
    EXPECT_EQ(values[1], -2.0f);
    EXPECT_EQ(values[3], 3.25f);
    // The cursor stands at the next dataset, numbered as an editor numbers
    // it (the bytes hold two line ends).
    Line next;
    ASSERT_TRUE(cursor.next(next));
    EXPECT_TRUE(is_delimiter(next));
    EXPECT_EQ(next.number, 6 + 1 + 11 + 2 + 1);
    ASSERT_TRUE(cursor.next(next));
    EXPECT_EQ(std::string(next.begin, next.end), "    55");
}

// A byte count that runs past the end of the file, or that ends the bytes
// where no closing "-1" follows, is refused wherever the dataset stands.
TEST(UffBinary, AByteCountThatDoesNotEndTheBlockIsRefused) {
    const std::string nodes =
        "    -1\n    15\n         7         0         0         1  1.00000E+00  0.00000E+00  "
        "0.00000E+00\n    -1\n";
    const auto binary = [](int count, const std::string& bytes) {
        return "    -1\n    58b     1     2           1" + std::string(12 - 3, ' ') +
               std::to_string(count) + "\nheader\n" + bytes;
    };
    struct Case {
        const char* name;
        std::string text;
        Problem problem;
        long line;
    };
    const Case cases[] = {
        {"past the end, last dataset", nodes + binary(1000, "abc"), Problem::binary_past_end, 8},
        {"past the end, cut file", nodes + binary(1000, "abc\n    -1\n"), Problem::binary_past_end,
         8},
        {"past the end, middle of the file", binary(1000, "abc\n    -1\n") + nodes,
         Problem::binary_past_end, 4},
        // The count runs into the next dataset: no "-1" where it ends.
        {"into the next dataset", binary(100, "abc\n    -1\n") + nodes, Problem::binary_not_closed,
         8},
        {"ends inside the bytes", binary(2, "abc\n    -1\n") + nodes, Problem::binary_not_closed,
         4},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_text(c.text);
        ASSERT_FALSE(p.ok) << c.name;
        EXPECT_EQ(p.error.problem, c.problem) << c.name;
        EXPECT_EQ(p.error.dataset, 58) << c.name;
        EXPECT_EQ(p.error.line, c.line) << c.name;
        const std::string english = error_text(true, "/d/x.unv", p.error);
        EXPECT_NE(english.find("dataset 58"), std::string::npos) << english;
        EXPECT_NE(error_text(false, "/d/x.unv", p.error).find("数据集 58"), std::string::npos);
    }
}

std::string nodes_and_mode(const std::string& records) {
    return "    -1\n    15\n         1         0         0         1  0.00000E+00  0.00000E+00  "
           "0.00000E+00\n         2         0         0         1  1.00000E+00  0.00000E+00  "
           "0.00000E+00\n    -1\n    -1\n    55\nA\nB\nC\nD\nE\n         1         2         2    "
           "     8         2         3\n         2         4         1         1\n  1.00000E+01  "
           "1.00000E+00  1.00000E-02  0.00000E+00\n" +
           records;
}

// Reals as large as single precision holds are read; larger ones are out of
// range, named; a number cut in its exponent at the end of the file is no
// number at all (it is not read as its digits before the cut).
TEST(UffNumbers, LargeRealsAndNumbersCutAtTheEnd) {
    struct Case {
        const char* name;
        std::string records;
        bool ok;
        Problem problem;
        const char* told;
    };
    const Case cases[] = {
        {"3e38 fits", "         1\n  3.00000E+38  0.00000E+00  1.00000E+00\n    -1\n", true,
         Problem::truncated, ""},
        {"4e38 does not", "         1\n  4.00000E+38  0.00000E+00  1.00000E+00\n    -1\n", false,
         Problem::real_out_of_range, "line 17: the value 4E+38 is out of range"},
        {"cut after E", "         1\n  1.000000E+00  2.000000E+00  3.000000E", false,
         Problem::cut_number, "line 17: the number \"3.000000E\" is cut off"},
        {"cut after the sign", "         1\n  1.000000E+00  2.000000E+00  3.000000E-", false,
         Problem::cut_number, "the number \"3.000000E-\" is cut off"},
        {"cut D exponent", "         1\n  1.0D+00  2.0D+00  3.0D\n    -1\n", false,
         Problem::cut_number, "the number \"3.0D\" is cut off"},
        {"whole at the end", "         1\n  1.000000E+00  2.000000E+00  3.000000E+00", true,
         Problem::truncated, ""},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_text(nodes_and_mode(c.records));
        ASSERT_EQ(p.ok, c.ok) << c.name << ": " << error_text(true, "x.unv", p.error);
        if (c.ok) {
            ASSERT_EQ(p.file.node_data.size(), 1u) << c.name;
            EXPECT_DOUBLE_EQ(p.file.node_data[0].real[2], c.name[0] == '3' ? 1.0 : 3.0) << c.name;
            continue;
        }
        EXPECT_EQ(p.error.problem, c.problem) << c.name;
        EXPECT_EQ(p.error.dataset, 55) << c.name;
        const std::string english = error_text(true, "x.unv", p.error);
        EXPECT_NE(english.find(c.told), std::string::npos) << english;
        EXPECT_NE(error_text(false, "x.unv", p.error).find("超出范围") == std::string::npos,
                  c.problem == Problem::real_out_of_range)
            << c.name;
    }
    // The largest read value stays a finite float in the model.
    const Parsed big =
        parse_text(nodes_and_mode("         1\n  3.40282E+38 -3.40282E+38  1.00000E+00\n    -1\n"));
    ASSERT_TRUE(big.ok);
    EXPECT_TRUE(std::isfinite(to_float(big.file.node_data[0].real[0])));
    EXPECT_EQ(to_float(1e300), to_float(largest_real));
}

// A count out of its range names its field and its own value.
TEST(UffMessages, AValueOutOfRangeNamesItsField) {
    struct Case {
        std::string text;
        const char* english;
        const char* chinese;
    };
    const std::string head =
        "    -1\n    55\nA\nB\nC\nD\nE\n         1         2         2         8         2";
    const Case cases[] = {
        {head + "         3\n         2 999999999         1         1\n",
         "the number of real values 999999999 is out of range", "实数值个数 999999999 超出范围"},
        {head + "         3\n        99         4         1         1\n",
         "the number of integer values 99 is out of range", "整数值个数 99 超出范围"},
        {head + "       100\n", "the number of values per node 100 is out of range",
         "每个节点的数值个数 100 超出范围"},
        {"    -1\n    15\n        -3         0         0         1  0.0  0.0  0.0\n    -1\n",
         "the node label -3 is out of range", "节点标号 -3 超出范围"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse_text(c.text);
        ASSERT_FALSE(p.ok) << c.english;
        EXPECT_NE(error_text(true, "x.unv", p.error).find(c.english), std::string::npos)
            << error_text(true, "x.unv", p.error);
        EXPECT_NE(error_text(false, "x.unv", p.error).find(c.chinese), std::string::npos)
            << error_text(false, "x.unv", p.error);
    }
}

// English counts one thing in the singular; Chinese has no plural and says
// the same with either count.
TEST(UffMessages, OneThingIsCountedInTheSingular) {
    struct Case {
        std::string one, two, one_chinese, two_chinese;
        const char* singular;
        const char* plural;
    };
    const Case cases[] = {
        {nodes_without_data_text(true, 1), nodes_without_data_text(true, 2),
         nodes_without_data_text(false, 1), nodes_without_data_text(false, 2),
         "1 node has no shape data; it is filled", "2 nodes have no shape data; they are filled"},
        {unknown_nodes_text(true, 1, {7}), unknown_nodes_text(true, 2, {7, 8}),
         unknown_nodes_text(false, 1, {7}), unknown_nodes_text(false, 2, {7, 8}),
         "1 shape record names a node the geometry lacks (label 7); it is",
         "2 shape records name nodes the geometry lacks (labels 7, 8); they are"},
        {nothing_to_draw_text(true, "f.unv", 1), nothing_to_draw_text(true, "f.unv", 2),
         nothing_to_draw_text(false, "f.unv", 1), nothing_to_draw_text(false, "f.unv", 2),
         "holds 1 mode shape but", "holds 2 mode shapes but"},
        {real_parts_only_text(true, "f.mdp", 1), real_parts_only_text(true, "f.mdp", 2),
         real_parts_only_text(false, "f.mdp", 1), real_parts_only_text(false, "f.mdp", 2),
         "real part of 1 complex mode:", "real part of 2 complex modes:"},
        {repeated_nodes_text(true, 1, 5, 55, 9), repeated_nodes_text(true, 2, 5, 55, 9),
         repeated_nodes_text(false, 1, 5, 55, 9), repeated_nodes_text(false, 2, 5, 55, 9),
         "1 shape record gives a node its dataset gave before (node 5, dataset 55 at line 9)",
         "2 shape records give a node their dataset gave before (node 5, dataset 55 at line 9)"},
        {stray_lines_text(true, 1, 4), stray_lines_text(true, 2, 4), stray_lines_text(false, 1, 4),
         stray_lines_text(false, 2, 4), "1 line of text stands outside datasets (line 4)",
         "2 lines of text stand outside datasets (the first at line 4)"},
    };
    for (const Case& c : cases) {
        EXPECT_NE(c.one.find(c.singular), std::string::npos) << c.one;
        EXPECT_NE(c.two.find(c.plural), std::string::npos) << c.two;
        EXPECT_EQ(
            c.one_chinese.rfind("1 ", 0) == 0 || c.one_chinese.find(" 1 ") != std::string::npos,
            true)
            << c.one_chinese;
        EXPECT_NE(c.two_chinese.find("2 "), std::string::npos) << c.two_chinese;
    }
}

}  // namespace
}  // namespace kinor::uff

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

const std::string fixtures = std::string(KINOR_TEST_DATA) + "/uff/";

struct NoHooks : ViewHooks {};

struct Model {
    AnimationModel model;
    RecordingSink sink;
    NoHooks view;
    explicit Model(const std::string& path) {
        HostNames host;
        host.english_ui = true;
        open_chosen_file(model, path, host, nullptr, &sink, view, text::out_of_memory);
    }
    bool opened() const { return model.uff_source != nullptr && model.node_count > 0; }
    std::string said() const {
        std::string all;
        for (const std::string& t : sink.texts) all += t + "\n";
        return all;
    }
    // The global displacement of mode q as the file gives it.
    std::vector<std::array<float, 3>> shape(int q) const {
        const std::size_t n = static_cast<std::size_t>(model.node_count);
        std::vector<float> x(n), y(n), z(n);
        uff::Error error;
        EXPECT_TRUE(uff::read_mode(*model.uff_source, q, model.node_count, x.data(), y.data(),
                                   z.data(), nullptr, nullptr, nullptr, error));
        std::vector<std::array<float, 3>> out(n);
        for (std::size_t i = 0; i < n; ++i) out[i] = {x[i], y[i], z[i]};
        return out;
    }
};

std::vector<int> drawn(const AnimationModel& m) {
    return {m.line_table.begin(), m.line_table.begin() + m.line_entry_count};
}

// A trace line whose last row is filled up with zeros past its count: the
// count's labels are the line, the zeros padding (nothing is said of them).
TEST(UffLayouts, TraceLineRowsPaddedWithZeros) {
    Model m(fixtures + "trace_82_zero_padding.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    EXPECT_EQ(drawn(m.model), (std::vector<int>{-1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(m.said().find("count"), std::string::npos) << m.said();
}

// 2411 gives coordinates in the part system: the system it names for
// export does not move them (a straight rod stays straight); its
// displacement system still turns the shapes.
TEST(UffLayouts, Nodes2411StayInThePartSystemTheirShapesTurn) {
    Model m(fixtures + "mesh_2411_export_system.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    ASSERT_EQ(m.model.node_count, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m.model.node_x[i], 19.0f * static_cast<float>(i)) << i;
        EXPECT_FLOAT_EQ(m.model.node_y[i], 0.0f) << i;
        EXPECT_FLOAT_EQ(m.model.node_z[i], 0.0f) << i;
    }
    const auto d = m.shape(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(d[static_cast<std::size_t>(i)][0], std::cos(0.5235987755982988), 1e-6) << i;
        EXPECT_NEAR(d[static_cast<std::size_t>(i)][1], 0.5, 1e-6) << i;
    }
}

// Comments and blank lines between datasets are passed over and told once;
// a file of nothing but text is still no universal file.
TEST(UffLayouts, TextBetweenDatasetsIsPassedOverAndToldOnce) {
    Model m(fixtures + "text_between_datasets.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    EXPECT_EQ(m.model.mode_count, 1);
    EXPECT_EQ(drawn(m.model), (std::vector<int>{-1, 2}));
    ASSERT_EQ(m.sink.texts.size(), 1u) << m.said();
    EXPECT_NE(m.said().find("2 lines of text stand outside datasets (the first at line 7)"),
              std::string::npos)
        << m.said();

    ScratchFolder folder;
    Model text(folder.write("notes.unv", "measurement notes\nsecond line\n"));
    EXPECT_FALSE(text.opened());
    EXPECT_NE(text.said().find("line 1: text stands outside a dataset"), std::string::npos)
        << text.said();
}

// Data at elements and a transient stress, both with records kinor would
// refuse if it read them, are passed over by their delimiters.
TEST(UffLayouts, DataKinorDoesNotUseCannotRefuseTheFile) {
    Model m(fixtures + "data_2414_unused_short.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    ASSERT_EQ(m.model.mode_count, 1);
    EXPECT_DOUBLE_EQ(m.model.mode_frequency[0], 25.0);
    const auto d = m.shape(0);
    EXPECT_FLOAT_EQ(d[1][2], -1.0f);
    // A mode's own records are still read and checked.
    const std::string broken = test::read_text(fixtures + "data_2414_unused_short.unv");
    const std::size_t at = broken.rfind("-1.00000E+00");
    ASSERT_NE(at, std::string::npos);
    ScratchFolder folder;
    Model refused(folder.write("b.unv", broken.substr(0, at) + "x\n    -1\n"));
    EXPECT_FALSE(refused.opened());
    EXPECT_NE(refused.said().find("dataset 2414"), std::string::npos) << refused.said();
}

// A label that overflows its ten columns is read whole; labels the geometry
// lacks are named.
TEST(UffLayouts, LabelsWiderThanTheirFieldAndDroppedOnesNamed) {
    Model m(fixtures + "modes_55_wide_labels.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    const auto d = m.shape(0);
    EXPECT_FLOAT_EQ(d[0][2], 1.0f);
    EXPECT_FLOAT_EQ(d[1][2], 2.0f);
    EXPECT_NE(m.said().find("1 shape record names a node the geometry lacks (label 99)"),
              std::string::npos)
        << m.said();
    EXPECT_EQ(m.said().find("no shape data"), std::string::npos) << m.said();
}

// A 2420 matrix that is not a rotation is refused with its dataset and
// line; one orthonormal to the digits a file gives is taken.
TEST(UffLayouts, A2420MatrixMustBeARotation) {
    const std::string zero = test::read_text(fixtures + "systems_2420_singular.unv");
    const std::string zeros =
        "   0.0000000000000000D+00   0.0000000000000000D+00   "
        "0.0000000000000000D+00\n";
    const auto with_rows = [&](const std::string& rows) {
        std::string text = zero;
        const std::size_t at = text.find(zeros);
        text.replace(at, 3 * zeros.size(), rows);
        return text;
    };
    struct Case {
        const char* name;
        std::string text;
        bool opens;
    };
    const Case cases[] = {
        {"zeros", zero, false},
        {"skewed", with_rows(" 1.0 0.0 0.0\n 0.5 0.8660254 0.0\n 0.0 0.0 1.0\n"), false},
        {"stretched", with_rows(" 2.0 0.0 0.0\n 0.0 2.0 0.0\n 0.0 0.0 2.0\n"), false},
        {"five digits", with_rows(" 0.86603 0.50000 0.0\n -0.50000 0.86603 0.0\n 0.0 0.0 1.0\n"),
         true},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        Model m(folder.write(std::string(c.name) + ".unv", c.text));
        EXPECT_EQ(m.opened(), c.opens) << c.name << ": " << m.said();
        if (!c.opens) {
            EXPECT_NE(m.said().find("dataset 2420, line 5: the matrix of coordinate system 4 is "
                                    "not a rotation"),
                      std::string::npos)
                << m.said();
        } else {
            EXPECT_NEAR(m.model.node_x[1], 1.0 + 2.0 * 0.86603, 1e-5) << c.name;
        }
    }
}

// A node given twice in one dataset: the last record is used, and said.
TEST(UffLayouts, ANodeRepeatedInItsDatasetIsTold) {
    const std::string text =
        "    -1\n    15\n         1         0         0         1  0.00000E+00  0.00000E+00  "
        "0.00000E+00\n         2         0         0         1  1.00000E+00  0.00000E+00  "
        "0.00000E+00\n    -1\n    -1\n    55\nA\nB\nC\nD\nE\n         1         2         2    "
        "     8         2         3\n         2         4         1         1\n  1.00000E+01  "
        "1.00000E+00  1.00000E-02  0.00000E+00\n         1\n  0.0  0.0  1.0\n         2\n"
        "  0.0  0.0  2.0\n         1\n  0.0  0.0  5.0\n    -1\n";
    ScratchFolder folder;
    Model m(folder.write("twice.unv", text));
    ASSERT_TRUE(m.opened()) << m.said();
    EXPECT_FLOAT_EQ(m.shape(0)[0][2], 5.0f);
    EXPECT_NE(m.said().find("1 shape record gives a node its dataset gave before (node 1, "
                            "dataset 55 at line 7); the last record is used"),
              std::string::npos)
        << m.said();
}

// A vibrometer's displacement shapes and its auto-power spectra of them
// (same data type, told apart by their ID lines): the displacement opens,
// each frequency once, and the opening says what else the file holds.
TEST(UffLayouts, PowerSpectraAreToldApartFromShapes) {
    Model m(fixtures + "modes_55_with_autopower.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    ASSERT_EQ(m.model.mode_count, 2);
    EXPECT_DOUBLE_EQ(m.model.mode_frequency[0], 12.5);
    EXPECT_DOUBLE_EQ(m.model.mode_frequency[1], 31.25);
    EXPECT_FLOAT_EQ(m.shape(1)[1][2], -2.0f);
    EXPECT_TRUE(m.model.uff_source->several_sets);
    EXPECT_NE(m.said().find("(displacement, auto-power spectrum of displacement); displacement "
                            "is shown"),
              std::string::npos)
        << m.said();
    const auto& summary = m.model.uff_source->summary;
    EXPECT_NE(std::find(summary.begin(), summary.end(),
                        "shapes skipped: auto-power spectrum of displacement"),
              summary.end());

    // Words or squared units in the ID lines mark a spectrum; an
    // acceleration's m/s^2 does not.
    const std::string text = test::read_text(fixtures + "modes_55_with_autopower.unv");
    struct Case {
        const char* name;
        std::string text;
        int modes;
    };
    std::string units_only = text;
    for (std::size_t at; (at = units_only.find("Vib autopower displacement")) != std::string::npos;)
        units_only.replace(at, 26, "Vib point spectrum");
    for (std::size_t at; (at = units_only.find("Autopower  m^2")) != std::string::npos;)
        units_only.replace(at, 14, "Amplitude  m^2");
    std::string acceleration = units_only;
    for (std::size_t at; (at = acceleration.find("Amplitude  m^2")) != std::string::npos;)
        acceleration.replace(at, 14, "Accel  m/s^2");
    std::string psd = acceleration;
    for (std::size_t at; (at = psd.find("Accel  m/s^2")) != std::string::npos;)
        psd.replace(at, 12, "PSD  g^2/Hz");
    ScratchFolder folder;
    for (const Case& c : {Case{"units only", units_only, 2}, Case{"m/s^2", acceleration, 4},
                          Case{"g^2/Hz", psd, 2}}) {
        Model v(
            folder.write(std::string("v") + std::to_string(c.modes) + c.name[0] + ".unv", c.text));
        ASSERT_TRUE(v.opened()) << c.name;
        EXPECT_EQ(v.model.mode_count, c.modes) << c.name << ": " << v.said();
    }
}

// Nodes and modes without trace lines or elements (a scanned grid): the
// opening says the nodes are drawn as points (the drawing is tested with
// the structure drawing); a file with lines says nothing of it.
TEST(UffLayouts, NodesWithoutLinesOrElementsAreSaidToBePoints) {
    Model m(fixtures + "nodes_and_modes_only.unv");
    ASSERT_TRUE(m.opened()) << m.said();
    EXPECT_EQ(m.model.line_entry_count, 0);
    EXPECT_EQ(m.model.mode_count, 1);
    ASSERT_EQ(m.sink.texts.size(), 1u) << m.said();
    EXPECT_NE(m.said().find("no trace lines and no elements: the nodes are drawn as points"),
              std::string::npos)
        << m.said();
    Model lines(fixtures + "text_between_datasets.unv");
    EXPECT_EQ(lines.said().find("drawn as points"), std::string::npos) << lines.said();
}

}  // namespace
}  // namespace kinor
