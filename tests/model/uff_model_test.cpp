// A universal file opened as an animation model: geometry in global terms,
// labels, lines, planes, modes, the mode load, and what a broken or partial
// file leaves.
#include "model/uff/uff_model.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>

#include "model/file_reader.h"
#include "model/measured/measured_model.h"
#include "model/mode_record_cache.h"
#include "model/mode_shape_loader.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/uff/uff_source.h"
#include "tests/model/measured_fixture.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

const std::string data = std::string(KINOR_TEST_DATA) + "/uff/";
const std::string examples = std::string(KINOR_SOURCE_DIR) + "/examples/";

struct NoView : ViewHooks {};

struct Opened {
    AnimationModel model;
    RecordingSink sink;
    NoView view;

    void open(const std::string& path) {
        HostNames host;
        host.english_ui = true;
        open_chosen_file(model, path, host, nullptr, &sink, view, text::out_of_memory);
    }
    // The mode load of the animation in a square window.
    void load_modes() {
        model.view_mode = view_animation;
        model.ortho_half_width = model.ortho_half_height = 1.0f;
        load_mode_shapes(model, 0, ReaderContext{&sink, true});
    }
    std::vector<int> lines() const {
        return {model.line_table.begin(), model.line_table.begin() + model.line_entry_count};
    }
    std::array<float, 3> shape(int slot, int i) const {
        const int at = slot * model.node_count + i;
        return {model.shape_x[at], model.shape_y[at], model.shape_z[at]};
    }
};

// The global displacement of mode q as the file gives it (unscaled).
struct Displacements {
    std::vector<float> x, y, z, ix, iy, iz;
};
Displacements displacement(const AnimationModel& model, int q) {
    const std::size_t n = static_cast<std::size_t>(model.node_count);
    Displacements d{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n),
                    std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
    uff::Error error;
    EXPECT_TRUE(uff::read_mode(*model.uff_source, q, model.node_count, d.x.data(), d.y.data(),
                               d.z.data(), d.ix.data(), d.iy.data(), d.iz.data(), error));
    return d;
}

TEST(UffModel, NodesKeepTheirLabelsInOneGlobalCartesianPart) {
    Opened o;
    o.open(data + "nodes_15.unv");
    EXPECT_TRUE(o.sink.texts.size() == 1 &&
                o.sink.texts[0].find("no mode shapes") != std::string::npos);
    ASSERT_EQ(o.model.view_mode, view_structure);
    EXPECT_EQ(o.model.part_count, 1);
    EXPECT_EQ(o.model.part_coord_type[0], coord_cartesian);
    ASSERT_EQ(o.model.node_count, 3);
    EXPECT_EQ(o.model.node_labels, (std::vector<int>{16, 60101, 111111}));
    EXPECT_EQ(node_display_number(o.model, 1), 60101);
    EXPECT_FLOAT_EQ(o.model.node_x[2], 1.5f);
    EXPECT_FLOAT_EQ(o.model.node_y[2], 2.25f);
    EXPECT_FLOAT_EQ(o.model.local_c3[2], -0.5f);
    EXPECT_EQ(o.model.base_name, "nodes_15");
    EXPECT_EQ(o.model.mode_count, 0);
    // Asked for the animation, a file without modes shows the structure.
    o.load_modes();
    EXPECT_EQ(o.model.view_mode, view_node_numbers);
}

TEST(UffModel, LocalSystemsGiveGlobalPositionsAndDirections) {
    Opened a;
    a.open(data + "systems_18_cylindrical.unv");
    ASSERT_EQ(a.model.node_count, 3) << (a.sink.texts.empty() ? "" : a.sink.texts[0]);
    // r = 2, theta = 90, z = 1 about the origin (1, 0, 0).
    EXPECT_NEAR(a.model.node_x[1], 1.0f, 1e-6);
    EXPECT_NEAR(a.model.node_y[1], 2.0f, 1e-6);
    EXPECT_NEAR(a.model.node_z[1], 1.0f, 1e-6);
    // Node 3 at (1, 1, 0) moves radially in that system: along global y.
    const Displacements d = displacement(a.model, 0);
    EXPECT_NEAR(d.x[2], 0.0f, 1e-6);
    EXPECT_NEAR(d.y[2], 1.0f, 1e-6);
    EXPECT_NEAR(d.z[2], 0.0f, 1e-6);
    EXPECT_NEAR(d.z[0], 1.0f, 1e-6);

    Opened b;
    b.open(data + "systems_2420_cylindrical.unv");
    ASSERT_EQ(b.model.node_count, 2) << (b.sink.texts.empty() ? "" : b.sink.texts[0]);
    // A 2411 node's coordinates are in the part system whatever system it
    // names; its displacements are in system 7 (x axis global y, origin
    // (0, 0, 2)), where the node at (1, 0, 0) lies at theta -90 degrees: its
    // radial direction is global x.
    EXPECT_NEAR(b.model.node_x[0], 1.0f, 1e-6);
    EXPECT_NEAR(b.model.node_y[0], 0.0f, 1e-6);
    EXPECT_NEAR(b.model.node_z[0], 0.0f, 1e-6);
    const Displacements e = displacement(b.model, 0);
    EXPECT_NEAR(e.x[0], 2.0f, 1e-6);
    EXPECT_NEAR(e.y[0], 0.0f, 1e-6);
}

TEST(UffModel, TraceLinesBecomeTheLineTable) {
    Opened o;
    o.open(data + "trace_82_pen_up.unv");
    // The second trace line starts where the first ends: it goes on with it.
    EXPECT_EQ(o.lines(), (std::vector<int>{-1, 2, -3, 4, 5}));
    EXPECT_EQ(o.model.part_line_count[0], 5);
    EXPECT_EQ(o.model.planes_loaded, 0);
}

TEST(UffModel, ShellsBecomePlanesAndEdgesWithBeamsTheLines) {
    Opened o;
    o.open(data + "elements_2412.unv");
    ASSERT_EQ(o.model.planes_loaded, 1);
    ASSERT_EQ(o.model.plane_count, 3);
    EXPECT_EQ(o.model.plane_point_total, 11);
    EXPECT_EQ(o.model.display_style, 7);
    const std::vector<int> points(o.model.plane_points.get(), o.model.plane_points.get() + 11);
    EXPECT_EQ(points, (std::vector<int>{1, 2, 5, 2, 3, 6, 5, 4, 5, 8, 7}));
    EXPECT_EQ(o.model.plane_first[2], 7);
    EXPECT_EQ(o.model.plane_color[0], 0x0000FF);  // colour 11, red
    EXPECT_EQ(o.model.plane_color[1], 0x00FF00);  // colour 7, green
    // Shared edges once; the beam from node 3 to node 10.
    EXPECT_EQ(o.lines(), (std::vector<int>{-1, 2, 5, 1, -2, 3, 6, 5, -4, 5, 8, 7, 4, -3, 10}));
}

TEST(UffModel, ModesSortedByFrequencyOneKindSaidWhich) {
    Opened o;
    o.open(data + "modes_55_normal.unv");
    ASSERT_EQ(o.sink.texts.size(), 1u);
    EXPECT_NE(o.sink.texts[0].find("displacement, velocity"), std::string::npos) << o.sink.texts[0];
    EXPECT_NE(o.sink.texts[0].find("displacement is shown"), std::string::npos) << o.sink.texts[0];
    ASSERT_EQ(o.model.mode_count, 2);
    EXPECT_DOUBLE_EQ(o.model.mode_frequency[0], 12.25);
    EXPECT_DOUBLE_EQ(o.model.mode_damping[0], 0.01);
    EXPECT_DOUBLE_EQ(o.model.mode_frequency[1], 42.5);
}

TEST(UffModel, ModeLoadFillsTheFourSlotsCyclically) {
    Opened o;
    o.open(data + "modes_55_normal.unv");
    o.model.current_mode = 2;
    o.load_modes();
    ASSERT_EQ(o.model.view_mode, view_animation);
    // Slot 0 is mode 2 (42.5 Hz), slot 1 mode 1; two modes fill four slots.
    const float big = std::sqrt(4111.111f * 4111.111f + 3111.111f * 3111.111f + 1.0f);
    EXPECT_NEAR(o.shape(0, 1)[0], 5.0f * 4111.111f / big, 1e-4);
    EXPECT_NEAR(o.shape(0, 1)[1], -5.0f * 3111.111f / big, 1e-4);
    EXPECT_NEAR(o.shape(1, 0)[0], 5.0f, 1e-6);
    EXPECT_NEAR(o.shape(1, 1)[0], 2.5f, 1e-6);
    EXPECT_EQ(o.shape(2, 1), o.shape(0, 1));
    EXPECT_EQ(o.shape(3, 0), o.shape(1, 0));
}

TEST(UffModel, ComplexModesStoreTheRealPartAndKeepTheImaginary) {
    Opened o;
    o.open(data + "modes_55_complex.unv");
    ASSERT_EQ(o.model.mode_count, 1);
    const double magnitude = std::hypot(3.0, 40.0);
    EXPECT_NEAR(o.model.mode_frequency[0], magnitude / (2 * M_PI), 1e-9);
    EXPECT_NEAR(o.model.mode_damping[0], 3.0 / magnitude, 1e-12);
    const Displacements d = displacement(o.model, 0);
    EXPECT_FLOAT_EQ(d.x[0], 1.0f);
    EXPECT_FLOAT_EQ(d.ix[0], 0.5f);
    EXPECT_FLOAT_EQ(d.y[1], 2.0f);
    EXPECT_FLOAT_EQ(d.iy[1], -1.0f);
    // Rotations (the last three values) are read and not animated.
    EXPECT_FLOAT_EQ(d.z[1], 0.0f);

    // The mode load fills the slots with both parts, scaled alike.
    o.load_modes();
    ASSERT_EQ(o.model.view_mode, view_animation);
    EXPECT_EQ(o.model.slot_complex[0], 1);
    EXPECT_EQ(o.model.slot_complex[3], 1);
    EXPECT_EQ(o.model.mode_complex[0], 1);
    ASSERT_TRUE(o.model.shape_imag_x);
    const float ratio = o.model.shape_imag_x[0] / o.model.shape_x[0];
    EXPECT_NEAR(ratio, 0.5f, 1e-6);
    EXPECT_NEAR(o.model.shape_imag_y[1] / o.model.shape_y[1], -0.5f, 1e-6);
    EXPECT_LT(o.model.mode_phase_collinearity[0], 1.0);
}

// A mesh as FE tools write it: every node in system 1, which the file does
// not define, among header, units and other datasets; the fifth mode is
// complex (a travelling quarter-turn pattern, MPC 0.25).
TEST(UffModel, AMeshInAnUndefinedSystemOneOpensInGlobalTerms) {
    Opened o;
    o.open(data + "mesh_2411_system_one.unv");
    ASSERT_EQ(o.model.node_count, 4) << (o.sink.texts.empty() ? "" : o.sink.texts[0]);
    EXPECT_EQ(o.model.node_labels, (std::vector<int>{1001, 1002, 60101, 111111}));
    EXPECT_FLOAT_EQ(o.model.node_x[2], 1.0f);
    EXPECT_FLOAT_EQ(o.model.node_y[2], 1.0f);
    EXPECT_EQ(o.model.plane_count, 1);
    ASSERT_EQ(o.model.mode_count, 5);
    // Displacements in system 1 are global ones too.
    const Displacements d = displacement(o.model, 0);
    EXPECT_FLOAT_EQ(d.z[3], 4.0f);
    EXPECT_FLOAT_EQ(d.x[3], 0.0f);
}

// The mode list and the report mark a complex mode from the opening on, and
// still after a mode load that did not reach it.
TEST(UffModel, ComplexModesAreMarkedBeforeAndBesideTheModeLoad) {
    Opened o;
    o.open(data + "mesh_2411_system_one.unv");
    ASSERT_EQ(o.model.mode_count, 5);
    const auto expect_marks = [&](const char* when) {
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(o.model.mode_complex[q], 0) << when << " mode " << q + 1;
            EXPECT_DOUBLE_EQ(o.model.mode_phase_collinearity[q], 1.0) << when;
        }
        EXPECT_EQ(o.model.mode_complex[4], 1) << when;
        EXPECT_NEAR(o.model.mode_phase_collinearity[4], 0.25, 1e-6) << when;
        EXPECT_NEAR(o.model.mode_phase_deviation[4], 22.5, 1e-4) << when;
    };
    expect_marks("after opening");
    o.model.current_mode = 1;  // slots hold modes 1..4
    o.load_modes();
    ASSERT_EQ(o.model.view_mode, view_animation);
    expect_marks("after loading modes 1 to 4");
    o.model.current_mode = 5;  // slots hold 5, 1, 2, 3
    o.load_modes();
    EXPECT_EQ(o.model.slot_complex[0], 1);
    expect_marks("after loading mode 5");
}

TEST(UffModel, AnalysisData2414Opens) {
    Opened o;
    o.open(data + "modes_2414.unv");
    ASSERT_EQ(o.model.mode_count, 1);
    EXPECT_DOUBLE_EQ(o.model.mode_frequency[0], 25.0);
    o.load_modes();
    EXPECT_NEAR(o.shape(0, 1)[2], -5.0f, 1e-6);
}

std::string node_line(int label, double x) {
    char text[120];
    std::snprintf(text, sizeof text, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", label, 0, 0, 1, x, 0.0,
                  0.0);
    return text;
}
std::string mode(int number, double frequency, const std::vector<int>& labels) {
    char text[200];
    std::string out = "    -1\n    55\nm\nNONE\nNONE\nNONE\nNONE\n";
    std::snprintf(text, sizeof text,
                  "%10d%10d%10d%10d%10d%10d\n%10d%10d%10d%10d\n%13.5E%13.5E%13.5E%13.5E\n", 1, 2, 2,
                  8, 2, 3, 2, 4, 1, number, frequency, 1.0, 0.01, 0.0);
    out += text;
    for (int label : labels) {
        std::snprintf(text, sizeof text, "%10d\n%13.5E%13.5E%13.5E\n", label, 0.0, 0.0, 1.0);
        out += text;
    }
    return out + "    -1\n";
}

// The mode load reads the records of a last dataset that ends at a Ctrl-Z
// (without its "-1") as the opening did, in a file with a byte order mark.
TEST(UffModel, ModesOfAFileWithAByteOrderMarkAndACtrlZLoad) {
    ScratchFolder folder;
    const std::string text = "\xEF\xBB\xBF    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) +
                             "    -1\n" + mode(1, 10, {1, 2});
    Opened o;
    o.open(folder.write("dos.unv", text.substr(0, text.size() - 7) + "\x1a"));
    ASSERT_EQ(o.model.mode_count, 1) << (o.sink.texts.empty() ? "" : o.sink.texts[0]);
    o.load_modes();
    ASSERT_EQ(o.model.view_mode, view_animation)
        << (o.sink.texts.empty() ? "" : o.sink.texts.back());
    EXPECT_NEAR(o.shape(0, 1)[2], 5.0f, 1e-6);
}

TEST(UffModel, PartialShapesAndTooManyModesAreToldOnce) {
    ScratchFolder folder;
    std::string text =
        "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) + node_line(3, 2) + "    -1\n";
    // 203 modes, highest first; one names node 99, none has node 3.
    for (int q = 203; q >= 1; --q)
        text += mode(q, q * 1.5, q == 1 ? std::vector<int>{1, 2, 99} : std::vector<int>{1, 2});
    Opened o;
    o.open(folder.write("many.uff", text));
    ASSERT_EQ(o.sink.texts.size(), 1u);
    const std::string& told = o.sink.texts[0];
    EXPECT_NE(told.find("203 modes; the 200 lowest are kept and 3 dropped"), std::string::npos)
        << told;
    EXPECT_NE(told.find("1 node has no shape data; it is filled from the others"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("1 shape record names a node the geometry lacks (label 99)"),
              std::string::npos)
        << told;
    ASSERT_EQ(o.model.mode_count, 200);
    EXPECT_DOUBLE_EQ(o.model.mode_frequency[0], 1.5);
    EXPECT_DOUBLE_EQ(o.model.mode_frequency[199], 300.0);
    o.load_modes();
    // Node 3 has no data: filled from nodes 1 and 2 (the spline through two
    // nodes is the line through them), or left at rest without the fill.
    const std::array<float, 3> first = o.shape(0, 0), second = o.shape(0, 1);
    EXPECT_NEAR(first[2], 5.0f, 1e-6);
    EXPECT_NE(o.shape(0, 2), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(o.model.measured->last_filled, 3);
    measured::measured_state(o.model).method = measured::FillMethod::none;
    o.load_modes();
    EXPECT_EQ(o.shape(0, 2), (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(o.shape(0, 0), first);
    EXPECT_EQ(o.shape(0, 1), second);
}

// Equations apply to the fitted modes too, also when every node has data:
// node 3 follows node 1 at half its motion, and node 2 is fixed.
TEST(UffModel, EquationsApplyToTheFittedModes) {
    ScratchFolder folder;
    const std::string text = "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) +
                             node_line(3, 2) + "    -1\n" + mode(1, 10, {1, 2, 3});
    Opened o;
    o.open(folder.write("three.uff", text));
    o.load_modes();
    EXPECT_NEAR(o.shape(0, 2)[2], 5.0f, 1e-6);
    std::string message;
    ASSERT_TRUE(measured::load_equations(
        o.model, folder.write("three.eqn", "3:z = 0.5*1:z\n2:x = 0\n2:y = 0\n2:z = 0\n"), true,
        message))
        << message;
    o.load_modes();
    EXPECT_NEAR(o.shape(0, 0)[2], 5.0f, 1e-6);  // the largest again after scaling
    EXPECT_EQ(o.shape(0, 1), (std::array<float, 3>{0, 0, 0}));
    EXPECT_NEAR(o.shape(0, 2)[2], 2.5f, 1e-6);
}

TEST(UffModel, AFileThatCannotBeUsedLeavesTheOpenModel) {
    ScratchFolder folder;
    const std::string nodes = "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) + "    -1\n";
    struct Case {
        const char* name;
        std::string text;
        const char* told;
    };
    const Case cases[] = {
        {"modes without nodes", mode(1, 10, {1}), "holds 1 mode shape but no nodes"},
        {"element of a missing node",
         nodes + "    -1\n  2412\n         1        91         1         1         1         3\n"
                 "         1         2        99\n    -1\n",
         "dataset 2412, line 8: node 99 does not exist"},
        {"trace line of a missing node",
         nodes +
             "    -1\n    82\n         1         2         1\nid\n         1         7\n    -1\n",
         "dataset 82, line 8: node 7 does not exist"},
        {"unknown coordinate system",
         "    -1\n    15\n" +
             std::string("         1         9         0         1  0.00000E+00  0.00000E+00  "
                         "0.00000E+00\n") +
             "    -1\n",
         "dataset 15, line 3: coordinate system 9 is not defined"},
        {"label defined twice", "    -1\n    15\n" + node_line(4, 0) + node_line(4, 1) + "    -1\n",
         "node 4 is defined twice"},
        {"truncated", nodes + "    -1\n  2411\n         5         0         0         1\n",
         "dataset 2411, line 9: the dataset ends"},
        {"missing file", "", "cannot be opened"},
    };
    for (const Case& c : cases) {
        Opened o;
        o.open(examples + "beam/beam.mdp");
        const int nodes_before = o.model.node_count;
        const std::string base_before = o.model.base_path;
        ASSERT_GT(nodes_before, 0);
        const std::string path = folder.file(std::string("bad") + ".unv");
        std::filesystem::remove(path);
        if (!c.text.empty()) folder.write("bad.unv", c.text);
        o.open(path);
        ASSERT_EQ(o.sink.texts.size(), 1u) << c.name;
        EXPECT_NE(o.sink.texts[0].find(c.told), std::string::npos)
            << c.name << ": " << o.sink.texts[0];
        EXPECT_NE(o.sink.texts[0].find(path), std::string::npos) << c.name;
        EXPECT_EQ(o.model.node_count, nodes_before) << c.name;
        EXPECT_EQ(o.model.base_path, base_before) << c.name;
        EXPECT_EQ(o.model.view_mode, view_structure) << c.name;
        EXPECT_TRUE(o.model.uff_path.empty()) << c.name;
    }
}

TEST(UffModel, AFileChangedAfterOpeningIsNotMisread) {
    ScratchFolder folder;
    const std::string text =
        "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) + "    -1\n" + mode(1, 10, {1, 2});
    const std::string path = folder.write("m.unv", text);
    Opened o;
    o.open(path);
    ASSERT_EQ(o.model.mode_count, 1);
    o.sink.texts.clear();  // the opening's notice (no lines: nodes as points)
    folder.write("m.unv", "    -1\n    15\n" + node_line(1, 0) + "    -1\n");
    o.load_modes();
    EXPECT_EQ(o.model.view_mode, view_node_numbers);
    ASSERT_EQ(o.sink.texts.size(), 1u);
    EXPECT_NE(o.sink.texts[0].find("has changed since it was opened"), std::string::npos);

    // A native model opened afterwards forgets the labels and the file.
    o.open(examples + "beam/beam.mdp");
    EXPECT_TRUE(o.model.node_labels.empty());
    EXPECT_EQ(o.model.uff_source, nullptr);
    EXPECT_EQ(node_display_number(o.model, 4), 5);
}

// A mode of its own values at each node: (number / 10, label / 5, 1).
std::string varied_mode(int number, double frequency, const std::vector<int>& labels) {
    char text[200];
    std::string out = "    -1\n    55\nm\nNONE\nNONE\nNONE\nNONE\n";
    std::snprintf(text, sizeof text,
                  "%10d%10d%10d%10d%10d%10d\n%10d%10d%10d%10d\n%13.5E%13.5E%13.5E%13.5E\n", 1, 2, 2,
                  8, 2, 3, 2, 4, 1, number, frequency, 1.0, 0.01, 0.0);
    out += text;
    for (int label : labels) {
        std::snprintf(text, sizeof text, "%10d\n%13.5E%13.5E%13.5E\n", label, 0.1 * number,
                      0.2 * label, 1.0);
        out += text;
    }
    return out + "    -1\n";
}

// A step moves three of the four slots' modes along: it reads only the new
// mode from the file (modes read before are kept), and the slots are those
// a fresh opening of the file loads, a mode that lacks a node filled as
// there; a file changed since it was opened is still told, however many of
// its modes were read before.
TEST(UffModel, AStepReadsOnlyTheNewModeAndLoadsAsAFreshOpening) {
    ScratchFolder folder;
    std::string text =
        "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) + node_line(3, 2) + "    -1\n";
    for (int q = 1; q <= 6; ++q)
        text +=
            varied_mode(q, 10.0 * q, q == 3 ? std::vector<int>{1, 3} : std::vector<int>{1, 2, 3});
    const std::string path = folder.write("m.unv", text);
    struct Step {
        int current_mode;
        int reads;  // modes read from the file
    };
    const Step steps[] = {{1, 4}, {2, 1}, {3, 1}, {2, 0}, {6, 0}, {5, 0}};
    // The slots of a fresh opening at each step's mode (each opening gone
    // before the steps).
    struct Slots {
        std::vector<float> x, y, z, sign;
    };
    std::vector<Slots> fresh;
    for (const Step& step : steps) {
        Opened f;
        f.open(path);
        f.model.current_mode = step.current_mode;
        f.load_modes();
        const int values = shape_slot_count * f.model.node_count;
        fresh.push_back({{f.model.shape_x.get(), f.model.shape_x.get() + values},
                         {f.model.shape_y.get(), f.model.shape_y.get() + values},
                         {f.model.shape_z.get(), f.model.shape_z.get() + values},
                         {f.model.shape_sign.get(), f.model.shape_sign.get() + values}});
    }
    Opened o;
    o.open(path);
    ASSERT_EQ(o.model.mode_count, 6);
    int reads = 0;
    set_file_read_hook([&](const std::string& read_path) { reads += read_path == path ? 1 : 0; });
    for (std::size_t k = 0; k < std::size(steps); ++k) {
        const Step& step = steps[k];
        o.model.current_mode = step.current_mode;
        reads = 0;
        o.load_modes();
        EXPECT_EQ(reads, step.reads) << "mode " << step.current_mode;
        ASSERT_EQ(o.model.view_mode, view_animation);
        const int values = shape_slot_count * o.model.node_count;
        const Slots& f = fresh[k];
        EXPECT_EQ(f.x, std::vector<float>(o.model.shape_x.get(), o.model.shape_x.get() + values));
        EXPECT_EQ(f.y, std::vector<float>(o.model.shape_y.get(), o.model.shape_y.get() + values));
        EXPECT_EQ(f.z, std::vector<float>(o.model.shape_z.get(), o.model.shape_z.get() + values));
        EXPECT_EQ(f.sign,
                  std::vector<float>(o.model.shape_sign.get(), o.model.shape_sign.get() + values));
    }
    set_file_read_hook(nullptr);
    o.sink.texts.clear();
    folder.write("m.unv", text + "\n");
    o.load_modes();  // modes 5, 6, 1, 2: all read before
    EXPECT_EQ(o.model.view_mode, view_node_numbers);
    ASSERT_EQ(o.sink.texts.size(), 1u);
    EXPECT_NE(o.sink.texts[0].find("has changed since it was opened"), std::string::npos);
}

// After a load the mode the next step brings in is read ahead (here at once,
// as when no paint started it): the step then reads nothing from the file.
TEST(UffModel, TheNextStepsModeIsReadAhead) {
    ScratchFolder folder;
    std::string text = "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) + "    -1\n";
    for (int q = 1; q <= 5; ++q) text += varied_mode(q, 10.0 * q, {1, 2});
    const std::string path = folder.write("m.unv", text);
    Opened o;
    o.open(path);
    int reads = 0;
    set_file_read_hook([&](const std::string& read_path) { reads += read_path == path ? 1 : 0; });
    o.model.current_mode = 1;
    o.load_modes();  // modes 1 to 4
    EXPECT_EQ(reads, 4);
    finish_reading_ahead();  // mode 5
    EXPECT_EQ(reads, 5);
    o.model.current_mode = 2;
    o.load_modes();
    set_file_read_hook(nullptr);
    EXPECT_EQ(reads, 5);
    ASSERT_EQ(o.model.view_mode, view_animation);
    Opened fresh;
    fresh.open(path);
    fresh.model.current_mode = 2;
    fresh.load_modes();
    for (int k = 0; k < shape_slot_count * o.model.node_count; ++k)
        EXPECT_EQ(o.model.shape_x[k], fresh.model.shape_x[k]) << k;
}

// Another program cuts the file while its modes are read (after the first
// slot's read): the load says the file changed and shows the structure, as
// for a file changed before the load; nothing faults.
TEST(UffModel, AFileCutWhileItsModesAreReadIsToldAsChanged) {
    const tbb::global_control one_thread(tbb::global_control::max_allowed_parallelism, 1);
    ScratchFolder folder;
    const std::string head = "    -1\n    15\n" + node_line(1, 0) + node_line(2, 1) + "    -1\n";
    const std::string path =
        folder.write("m.unv", head + mode(1, 10, {1, 2}) + mode(2, 20, {1, 2}));
    Opened o;
    o.open(path);
    ASSERT_EQ(o.model.mode_count, 2);
    o.sink.texts.clear();  // the opening's notice (no lines: nodes as points)
    bool cut = false;
    set_file_read_hook([&](const std::string& read_path) {
        if (read_path == path && !cut) {
            cut = true;
            EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(head.size() + 40)), 0);
        }
    });
    o.load_modes();
    set_file_read_hook(nullptr);
    EXPECT_TRUE(cut);
    EXPECT_EQ(o.model.view_mode, view_node_numbers);
    ASSERT_EQ(o.sink.texts.size(), 1u);
    EXPECT_NE(o.sink.texts[0].find("has changed since it was opened"), std::string::npos);
}

}  // namespace
}  // namespace kinor

namespace kinor {
namespace {

// MAC of a complex slot's z (the plate's out-of-plane motion) against a
// real shape over every node.
double slot_mac(const AnimationModel& model, int slot, const std::vector<double>& phi) {
    const std::size_t n = static_cast<std::size_t>(model.node_count);
    const std::size_t at = static_cast<std::size_t>(slot) * n;
    std::complex<double> dot = 0;
    double aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::complex<double> v(model.shape_z[at + i],
                                     model.shape_imag_z ? model.shape_imag_z[at + i] : 0.0f);
        dot += v * phi[i];
        aa += std::norm(v);
        bb += phi[i] * phi[i];
    }
    return std::norm(dot) / (aa * bb);
}

TEST(UffFunctions, OperatingShapesAndPeaksOfTheFileFillTheSlotsWithEquationsApplied) {
    test::ScratchFolder folder;
    test::MeasuredPlate plate;
    plate.nx = 13;
    plate.ny = 9;
    Opened o;
    o.open(folder.write("plate.uff", plate.file()));
    ASSERT_EQ(o.model.node_count, plate.count());
    ASSERT_TRUE(o.model.measured && o.model.measured->functions);
    std::string message;
    for (std::size_t r = 0; r < plate.modes.size(); ++r) {
        std::vector<double> phi;
        for (int label = 1; label <= plate.count(); ++label)
            phi.push_back(plate.shape(plate.modes[r], label));
        ASSERT_TRUE(measured::show_ods(o.model, plate.modes[r].hz, true, message)) << message;
        o.load_modes();
        ASSERT_EQ(o.model.mode_count, 1);
        // A third of the plate measured, the rest filled by the spline.
        EXPECT_GT(slot_mac(o.model, 0, phi), 0.99) << r;
    }
    // Equations: node 2 fixed, node 3 following nodes 1 and 4.
    const std::string equations = folder.write("plate.eqn",
                                               "2:x = 0\n2:y = 0\n2:z = 0\n"
                                               "3:z = 0.5*1:z + 0.5*4:z\n");
    ASSERT_TRUE(measured::load_equations(o.model, equations, true, message)) << message;
    for (const auto& mode : plate.modes) {
        ASSERT_TRUE(measured::show_ods(o.model, mode.hz, true, message)) << message;
        o.load_modes();
        const auto& z = o.model.shape_z;
        const auto& iz = o.model.shape_imag_z;
        EXPECT_EQ(z[1], 0.0f);
        EXPECT_EQ(iz[1], 0.0f);
        EXPECT_NEAR(z[2], 0.5f * (z[0] + z[3]), 1e-5f);
        EXPECT_NEAR(iz[2], 0.5f * (iz[0] + iz[3]), 1e-5f);
    }
    EXPECT_FALSE(measured::show_ods(o.model, 60.5, true, message));
    EXPECT_NE(message.find("outside the band"), std::string::npos) << message;

    ASSERT_TRUE(measured::show_peaks(o.model, 0, true, message)) << message;
    ASSERT_EQ(o.model.mode_count, 3);
    for (std::size_t r = 0; r < plate.modes.size(); ++r)
        EXPECT_NEAR(o.model.mode_frequency[r], plate.modes[r].hz, plate.line_step);
    o.model.current_mode = 2;
    o.load_modes();
    std::vector<double> second;
    for (int label = 1; label <= plate.count(); ++label)
        second.push_back(plate.shape(plate.modes[1], label));
    EXPECT_GT(slot_mac(o.model, 0, second), 0.99);
    EXPECT_EQ(o.model.mode_complex[1], 1);

    measured::show_fitted(o.model);
    EXPECT_EQ(o.model.mode_count, 0);
}

}  // namespace
}  // namespace kinor
