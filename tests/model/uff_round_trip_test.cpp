// Written and read back: every native example as a universal file gives the
// same model, and a universal file converted to the native files does too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "model/model_export.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/native_writer.h"
#include "model/uff/uff_colors.h"
#include "model/uff/uff_source.h"
#include "model/uff/uff_writer.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

const std::string examples = std::string(KINOR_SOURCE_DIR) + "/examples/";
const std::string data = std::string(KINOR_TEST_DATA) + "/uff/";

struct NoView : ViewHooks {};

void open(AnimationModel& model, RecordingSink& sink, const std::string& path) {
    NoView view;
    HostNames host;
    host.english_ui = true;
    open_chosen_file(model, path, host, nullptr, &sink, view, text::out_of_memory);
}

struct Mode {
    double frequency, damping;
    bool complex;
    std::vector<float> x, y, z, ix, iy, iz;
};

std::vector<Mode> modes_of(const AnimationModel& model) {
    std::vector<Mode> out;
    std::string message;
    const std::size_t n = static_cast<std::size_t>(model.node_count);
    EXPECT_TRUE(for_each_mode(
        model, 0, true,
        [&](int, const ModeShapeForExport& m) {
            Mode copy{
                m.frequency, m.damping, m.complex, {m.x, m.x + n}, {m.y, m.y + n}, {m.z, m.z + n},
                {},          {},        {}};
            if (m.complex) {
                copy.ix.assign(m.ix, m.ix + n);
                copy.iy.assign(m.iy, m.iy + n);
                copy.iz.assign(m.iz, m.iz + n);
            }
            out.push_back(std::move(copy));
        },
        message))
        << message;
    return out;
}

std::vector<int> drawn_lines(const AnimationModel& m) {
    std::vector<int> lines;
    for (int k = 0; k < m.line_entry_count; ++k)
        if (m.line_table[static_cast<std::size_t>(k)] != 0)
            lines.push_back(m.line_table[static_cast<std::size_t>(k)]);
    return lines;
}

// Within single precision: seven significant digits of the largest value.
void expect_same_field(const std::vector<float>& a, const std::vector<float>& b,
                       const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    float largest = 0.0f;
    for (float v : a) largest = std::max(largest, std::fabs(v));
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1e-6f * largest + 1e-30f) << what << " node " << i;
}

// Nodes, lines, planes, frequencies, damping and shapes alike.
void expect_same_model(const AnimationModel& a, const AnimationModel& b, bool colours_exact) {
    ASSERT_EQ(a.node_count, b.node_count);
    std::vector<float> ax, ay, az, bx, by, bz;
    global_rest_positions(a, ax, ay, az);
    global_rest_positions(b, bx, by, bz);
    EXPECT_EQ(ax, bx);
    EXPECT_EQ(ay, by);
    EXPECT_EQ(az, bz);
    EXPECT_EQ(drawn_lines(a), drawn_lines(b));
    ASSERT_EQ(a.planes_loaded, b.planes_loaded);
    ASSERT_EQ(a.plane_count, b.plane_count);
    ASSERT_EQ(a.plane_point_total, b.plane_point_total);
    for (int j = 0; j < a.plane_count; ++j) {
        ASSERT_EQ(a.plane_point_count[j], b.plane_point_count[j]) << "plane " << j;
        ASSERT_EQ(a.plane_first[j], b.plane_first[j]) << "plane " << j;
        const std::uint32_t colour = static_cast<std::uint32_t>(a.plane_color[j]);
        // A universal file knows sixteen colours: a plane keeps the nearest.
        const std::uint32_t expected =
            colours_exact ? colour : uff::color_of_number(uff::number_of_color(colour));
        EXPECT_EQ(static_cast<std::uint32_t>(b.plane_color[j]), expected) << "plane " << j;
    }
    for (int k = 0; k < a.plane_point_total; ++k)
        ASSERT_EQ(a.plane_points[k], b.plane_points[k]) << "plane point " << k;
    const std::vector<Mode> ma = modes_of(a), mb = modes_of(b);
    ASSERT_EQ(ma.size(), mb.size());
    for (std::size_t q = 0; q < ma.size(); ++q) {
        const std::string what = "mode " + std::to_string(q + 1);
        EXPECT_NEAR(ma[q].frequency, mb[q].frequency, 1e-6 * std::fabs(ma[q].frequency)) << what;
        EXPECT_NEAR(ma[q].damping, mb[q].damping, 1e-6 * std::fabs(ma[q].damping) + 1e-12) << what;
        EXPECT_EQ(ma[q].complex, mb[q].complex) << what;
        expect_same_field(ma[q].x, mb[q].x, what + " x");
        expect_same_field(ma[q].y, mb[q].y, what + " y");
        expect_same_field(ma[q].z, mb[q].z, what + " z");
        expect_same_field(ma[q].ix, mb[q].ix, what + " imaginary x");
        expect_same_field(ma[q].iy, mb[q].iy, what + " imaginary y");
        expect_same_field(ma[q].iz, mb[q].iz, what + " imaginary z");
    }
}

TEST(UffRoundTrip, EveryNativeExampleWrittenAsUffReadsBackTheSame) {
    const char* files[] = {"beam/beam.mdp",          "plate/plate.mdp",      "shell/shell.mdp",
                           "yuxi/yuxi.mdp",          "frame/hg8#.mdp",       "methods/fit1#.mdp",
                           "temperature/temp1#.mdp", "ModalExample/龙洗.mdp"};
    ScratchFolder folder;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        AnimationModel native;
        RecordingSink sink;
        open(native, sink, examples + file);
        ASSERT_EQ(native.view_mode, view_structure);
        const std::string path = folder.file(native.base_name + ".uff");
        std::string message;
        ASSERT_EQ(uff::write_uff(native, path, 0, true, message), 1) << message;

        AnimationModel back;
        RecordingSink back_sink;
        open(back, back_sink, path);
        ASSERT_TRUE(back.uff_source != nullptr)
            << (back_sink.texts.empty() ? "" : back_sink.texts[0]);
        EXPECT_TRUE(back_sink.texts.empty()) << back_sink.texts[0];
        EXPECT_GT(back.mode_count, 0);
        expect_same_model(native, back, false);
    }
}

TEST(UffRoundTrip, UffWrittenAgainKeepsLabelsComplexModesAndColours) {
    ScratchFolder folder;
    for (const char* file : {"modes_55_complex.unv", "elements_2412.unv", "nodes_15.unv"}) {
        SCOPED_TRACE(file);
        AnimationModel first;
        RecordingSink sink;
        open(first, sink, data + file);
        std::string message;
        const std::string path = folder.file(std::string("again_") + file);
        ASSERT_EQ(uff::write_uff(first, path, 0, true, message), 1) << message;
        AnimationModel back;
        open(back, sink, path);
        EXPECT_EQ(back.node_labels, first.node_labels);
        expect_same_model(first, back, true);
    }
}

TEST(UffRoundTrip, ConvertWritesNativeFilesThatOpenAsTheSameModel) {
    ScratchFolder folder;
    for (const char* file :
         {"elements_2412.unv", "systems_18_cylindrical.unv", "trace_82_pen_up.unv"}) {
        SCOPED_TRACE(file);
        AnimationModel uff_model;
        RecordingSink sink;
        open(uff_model, sink, data + file);
        const std::string dir = folder.file(std::string("native_") + file);
        std::string message;
        ASSERT_EQ(write_native_files(uff_model, dir, 0, true, message), 1) << message;
        EXPECT_TRUE(message.empty()) << message;
        AnimationModel native;
        open(native, sink, dir + "/" + uff_model.base_name + ".mdp");
        ASSERT_EQ(native.view_mode, view_structure);
        expect_same_model(uff_model, native, true);
    }
    // A multi-part native model converts to itself, extra line file included.
    AnimationModel frame;
    RecordingSink sink;
    open(frame, sink, examples + "frame/hg8#.mdp");
    std::string message;
    ASSERT_EQ(write_native_files(frame, folder.file("frame"), 0, true, message), 1) << message;
    AnimationModel again;
    open(again, sink, folder.file("frame") + "/hg8#.mdp");
    EXPECT_EQ(again.part_count, 3);
    expect_same_model(frame, again, true);
}

// The native mode-shape file has no imaginary part: the user is told that
// the complex modes kept only their real parts, and the real parts are there.
TEST(UffRoundTrip, ConvertSaysComplexModesKeepOnlyTheirRealParts) {
    ScratchFolder folder;
    AnimationModel uff_model;
    RecordingSink sink;
    open(uff_model, sink, data + "mesh_2411_system_one.unv");
    ASSERT_EQ(uff_model.mode_count, 5);
    std::string message;
    ASSERT_EQ(write_native_files(uff_model, folder.file("native"), 0, true, message), 1) << message;
    EXPECT_NE(message.find("native/mesh_2411_system_one.mdp keeps only the real part of 1 complex"),
              std::string::npos)
        << message;
    AnimationModel native;
    open(native, sink, folder.file("native") + "/mesh_2411_system_one.mdp");
    const std::vector<Mode> ma = modes_of(uff_model), mb = modes_of(native);
    ASSERT_EQ(mb.size(), 5u);
    ASSERT_TRUE(ma[4].complex);
    EXPECT_FALSE(mb[4].complex);
    expect_same_field(ma[4].x, mb[4].x, "x");
    expect_same_field(ma[4].y, mb[4].y, "y");
    expect_same_field(ma[4].z, mb[4].z, "z");
}

// The datasets of a written file, as lines between their delimiters.
std::vector<std::vector<std::string>> datasets_of(const std::string& text, const char* number) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k] != "    -1") continue;
        std::size_t close = k + 1;
        while (close < lines.size() && lines[close] != "    -1") ++close;
        if (lines[k + 1].find_first_not_of(' ') != std::string::npos &&
            lines[k + 1].substr(lines[k + 1].find_first_not_of(' ')) == number)
            out.emplace_back(lines.begin() + static_cast<long>(k) + 2,
                             lines.begin() + static_cast<long>(close));
        k = close;
    }
    return out;
}

// Dataset 151 has seven records; the fourth holds the date and time in
// ten columns each, then two versions and the file type.
TEST(UffWriter, TheHeaderHasTheSevenRecordsOf151) {
    AnimationModel model;
    RecordingSink sink;
    open(model, sink, examples + "beam/beam.mdp");
    ScratchFolder folder;
    std::string message;
    ASSERT_EQ(uff::write_uff(model, folder.file("beam.uff"), 0, true, message), 1) << message;
    const auto headers = datasets_of(test::read_text(folder.file("beam.uff")), "151");
    ASSERT_EQ(headers.size(), 1u);
    const std::vector<std::string>& h = headers[0];
    ASSERT_EQ(h.size(), 7u);
    EXPECT_EQ(h[0], model.base_name);
    EXPECT_EQ(h[2], "kinor");
    EXPECT_EQ(h[5], "kinor");
    for (const std::size_t r : {std::size_t{3}, std::size_t{4}, std::size_t{6}}) {
        ASSERT_GE(h[r].size(), 18u) << h[r];
        EXPECT_EQ(h[r][2], '-') << h[r];
        EXPECT_EQ(h[r][9], ' ') << h[r];
        EXPECT_EQ(h[r].substr(12, 1), ":") << h[r];
    }
    EXPECT_EQ(h[3].substr(20), "         0         0         0");
}

// Long trace lines are split into 82 datasets of at most 250 entries, a
// polyline cut by the split starting the next one at its last node; read
// back, the line table is the same.
TEST(UffWriter, LongTraceLinesAreSplitAndReadBackWhole) {
    const auto file_with = [](int nodes, const std::vector<int>& trace) {
        std::string text = "    -1\n    15\n";
        char row[100];
        for (int k = 1; k <= nodes; ++k) {
            std::snprintf(row, sizeof row, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", k, 0, 0, 1,
                          static_cast<double>(k), 0.0, 0.0);
            text += row;
        }
        text += "    -1\n    -1\n    82\n";
        std::snprintf(row, sizeof row, "%10d%10d%10d\nline\n", 1, static_cast<int>(trace.size()),
                      7);
        text += row;
        for (std::size_t k = 0; k < trace.size(); ++k) {
            std::snprintf(row, sizeof row, "%10d", trace[k]);
            text += row;
            if (k % 8 == 7 || k + 1 == trace.size()) text += "\n";
        }
        return text + "    -1\n";
    };
    std::vector<int> one_long, many_short, pen_up_at_the_edge;
    for (int k = 1; k <= 600; ++k) one_long.push_back(k);
    for (int k = 1; k <= 600; k += 3) {
        if (!many_short.empty()) many_short.push_back(0);
        many_short.insert(many_short.end(), {k, k + 1, k + 2});
    }
    for (int k = 1; k <= 249; ++k) pen_up_at_the_edge.push_back(k);
    pen_up_at_the_edge.insert(pen_up_at_the_edge.end(), {0, 300, 301, 0, 302, 303});
    struct Case {
        const char* name;
        std::vector<int> trace;
    };
    ScratchFolder folder;
    for (const Case& c : {Case{"one long polyline", one_long}, Case{"many short", many_short},
                          Case{"pen-up at the edge", pen_up_at_the_edge}}) {
        SCOPED_TRACE(c.name);
        AnimationModel first;
        RecordingSink sink;
        open(first, sink, folder.write(std::string(c.name) + ".unv", file_with(610, c.trace)));
        ASSERT_EQ(first.node_count, 610) << (sink.texts.empty() ? "" : sink.texts[0]);
        const std::string path = folder.file(std::string(c.name) + ".uff");
        std::string message;
        ASSERT_EQ(uff::write_uff(first, path, 0, true, message), 1) << message;
        const auto traces = datasets_of(test::read_text(path), "82");
        ASSERT_GT(traces.size(), 1u);
        for (const auto& t : traces) {
            ASSERT_GE(t.size(), 3u);
            const int count = std::stoi(t[0].substr(10, 10));
            EXPECT_LE(count, uff::max_trace_nodes);
            EXPECT_GE(count, 1);
            EXPECT_EQ(t.size(), 2u + static_cast<std::size_t>((count + 7) / 8));
            EXPECT_NE(t[2].substr(0, 10), "         0");  // no pen-up first
        }
        AnimationModel back;
        open(back, sink, path);
        EXPECT_EQ(drawn_lines(back), drawn_lines(first));
    }
}

TEST(UffRoundTrip, UnwritablePlacesAreReportedAndLeaveNoFile) {
    AnimationModel model;
    RecordingSink sink;
    open(model, sink, examples + "beam/beam.mdp");
    std::string message;
    EXPECT_EQ(uff::write_uff(model, "/nonexistent-folder/x.uff", 0, true, message), 0);
    EXPECT_NE(message.find("/nonexistent-folder/x.uff"), std::string::npos) << message;
    ScratchFolder folder;
    const std::string blocker = folder.write("file", "x");
    message.clear();
    EXPECT_EQ(write_native_files(model, blocker + "/sub", 0, true, message), 0);
    EXPECT_NE(message.find(blocker), std::string::npos) << message;
    // Without a model there is nothing to write.
    AnimationModel empty;
    EXPECT_EQ(uff::write_uff(empty, folder.file("e.uff"), 0, true, message), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("e.uff")));
}

}  // namespace
}  // namespace kinor
