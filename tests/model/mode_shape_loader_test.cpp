#include "model/mode_shape_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/scene_normalisation.h"
#include "model/shape_signs.h"
#include "model/spherical_azimuth.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

struct Vec {
    double x, y, z;
};
using ShapeFunction = std::function<Vec(int mode, int node)>;

std::string number(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// A mode-shape file: header, frequencies (mode q: 10 q Hz), damping ratios
// (q / 100), then one record per node and mode.
std::string mode_file(int modes, int header_nodes, const ShapeFunction& shape) {
    const int nodes = header_nodes < 0 ? -header_nodes : header_nodes;
    std::string text = std::to_string(modes) + " " + std::to_string(header_nodes) + "\n";
    for (int q = 1; q <= modes; ++q) text += number(10.0 * q) + " ";
    text += "\n";
    for (int q = 1; q <= modes; ++q) text += number(q / 100.0) + " ";
    text += "\n";
    for (int q = 1; q <= modes; ++q)
        for (int i = 0; i < nodes; ++i) {
            const Vec v = shape(q, i);
            if (header_nodes < 0)
                text += number(v.x) + " 91 " + number(v.y) + " 92 " + number(v.z) + " 93\n";
            else
                text += number(v.x) + " " + number(v.y) + " " + number(v.z) + "\n";
        }
    return text;
}

// A one-part Cartesian model of n nodes along x (0, 1, 2, ...) in a square
// window, showing the animation.
struct LineModel {
    ScratchFolder folder;
    AnimationModel model;
    RecordingSink sink;

    explicit LineModel(int nodes) {
        test::reset_module_scales();
        model.base_path = folder.file("m");
        model.part_count = 1;
        model.part_coord_type[0] = coord_cartesian;
        model.part_node_count[0] = nodes;
        for (int k = 0; k < 3; ++k) model.part_matrix[k][k][0] = 1.0f;
        model.node_count = nodes;
        EXPECT_EQ(allocate_node_arrays(model), 1);
        for (int i = 0; i < nodes; ++i) model.node_x[i] = static_cast<float>(i);
        model.ortho_half_width = 100.0f;
        model.ortho_half_height = 100.0f;
        model.view_mode = view_animation;
    }
    void write(const std::string& text) { folder.write("m.mdp", text); }
    void load(int selected_source = -1) { load_mode_shapes(model, selected_source, {&sink, true}); }
    Vec shape(int slot, int node) const {
        const int i = slot * model.node_count + node;
        return {model.shape_x[i], model.shape_y[i], model.shape_z[i]};
    }
};

// Mode q moves every node by (1, q, 0): the ratio y / x survives the scaling
// and tells which mode a slot holds.
Vec tagged(int mode, int) { return {1.0, static_cast<double>(mode), 0.0}; }
int mode_in_slot(const LineModel& m, int slot) {
    const Vec v = m.shape(slot, 0);
    return static_cast<int>(std::lround(v.y / v.x));
}

TEST(ModeShapeLoader, FillsTheFourSlotsCyclically) {
    struct Case {
        int modes, current, current_after;
        std::array<int, 4> slots;
    };
    const Case cases[] = {
        {5, 4, 4, {4, 5, 1, 2}},  // mode 3 is read and discarded
        {1, 1, 1, {1, 1, 1, 1}},
        {2, 2, 2, {2, 1, 2, 1}},
        {3, 1, 1, {1, 2, 3, 1}},
        {5, 7, 5, {5, 1, 2, 3}},  // the current mode is clamped to the file
        {8, 1, 1, {1, 2, 3, 4}},
        {200, 197, 197, {197, 198, 199, 200}},
        {200, 199, 199, {199, 200, 1, 2}},
    };
    for (const Case& c : cases) {
        LineModel m(3);
        m.write(mode_file(c.modes, 3, tagged));
        m.model.current_mode = c.current;
        m.load();
        EXPECT_TRUE(m.sink.texts.empty());
        EXPECT_EQ(m.model.mode_count, c.modes);
        EXPECT_EQ(m.model.current_mode, c.current_after);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(mode_in_slot(m, s), c.slots[s])
                << c.modes << " modes, current " << c.current << ", slot " << s;
        EXPECT_DOUBLE_EQ(m.model.mode_frequency[c.modes - 1], 10.0 * c.modes);
        EXPECT_DOUBLE_EQ(m.model.mode_damping[0], 0.01);
    }
}

TEST(ModeShapeLoader, ModesAfterTheLastKeptOneAreNeverRead) {
    LineModel m(3);
    std::string text = mode_file(6, 3, tagged);
    // Spoil mode 5 onwards: a loader that reads past mode 4 stops there.
    const std::size_t mode5 = text.find("\n1 5 0");
    ASSERT_NE(mode5, std::string::npos);
    text = text.substr(0, mode5) + "\nbroken";
    m.write(text);
    m.load();
    EXPECT_EQ(mode_in_slot(m, 3), 4);
    EXPECT_FLOAT_EQ(m.shape(3, 2).x, 5.0f / std::sqrt(17.0f));
}

TEST(ModeShapeLoader, SixNumberRecordsUseTheFirstThirdAndFifth) {
    LineModel m(12);
    m.write(mode_file(1, -12, [](int, int i) { return Vec{0.0, 0.0, i == 11 ? 2.0 : 1.0}; }));
    m.load();
    EXPECT_EQ(m.model.node_count, 12);
    EXPECT_EQ(m.shape(0, 11).z, 5.0f);
    EXPECT_EQ(m.shape(0, 0).z, 2.5f);
    EXPECT_EQ(m.shape(0, 0).x, 0.0f);
    EXPECT_EQ(m.shape(0, 0).y, 0.0f);
}

TEST(ModeShapeLoader, ScalesEachSlotToTheTargetAmplitude) {
    LineModel m(4);
    m.write(mode_file(4, 4, [](int q, int i) {
        return Vec{0.0, 3.0 * q * (i + 1), 4.0 * q * (i + 1)};
    }));
    m.load();
    for (int s = 0; s < 4; ++s) {
        EXPECT_FLOAT_EQ(m.shape(s, 3).y, 3.0f);
        EXPECT_FLOAT_EQ(m.shape(s, 3).z, 4.0f);
    }
    // slot 3 holds mode 4, largest displacement 5 x 4 x 4 = 80
    EXPECT_FLOAT_EQ(m.model.slot_max_amplitude, 80.0f);
    EXPECT_FLOAT_EQ(module_state().scales.shape_scale, 5.0f / 80.0f);
}

TEST(ModeShapeLoader, ZeroShapeStaysZeroWithNegativeSigns) {
    LineModel m(3);
    m.write(mode_file(1, 3, [](int, int) { return Vec{0.0, 0.0, 0.0}; }));
    m.load();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(m.model.shape_x[i], 0.0f);
        EXPECT_EQ(m.model.shape_sign[i], -1.0f);
    }
}

TEST(ModeShapeLoader, CartesianSignsFollowTheDominantGlobalComponent) {
    LineModel m(4);
    // z dominates the part (largest |z| = 3); signs follow z.
    m.write(mode_file(1, 4, [](int, int i) {
        const double z[] = {1.0, -3.0, 0.0, 2.0};
        return Vec{0.5, -1.0, z[i]};
    }));
    m.load();
    const float expected[] = {1.0f, -1.0f, -1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.model.shape_sign[i], expected[i]) << i;
}

// A ring of 8 nodes of radius 1 in a cylindrical part, or a cap of 3 nodes in
// a spherical part, loaded through the readers.
AnimationModel load_curved(ScratchFolder& folder, int type, const std::string& nodes, int count) {
    folder.write("c.xyz", "1\n" + std::to_string(type) + " " + std::to_string(count) +
                              " 0\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    folder.write("c1.xyz", nodes);
    folder.write("c1.lin", "");
    AnimationModel model;
    model.base_path = folder.file("c");
    EXPECT_EQ(load_geometry(model, {}, text::out_of_memory, false), 1);
    model.ortho_half_width = model.ortho_half_height = 100.0f;
    model.view_mode = view_animation;
    return model;
}

TEST(ModeShapeLoader, CylindricalSignsFollowTheRadialMotion) {
    test::reset_module_scales();
    ScratchFolder folder;
    std::string ring;
    for (int k = 0; k < 8; ++k) ring += "1 " + std::to_string(45 * k) + " 0\n";
    AnimationModel model = load_curved(folder, coord_cylindrical, ring, 8);
    // Ring mode cos 2 theta, purely radial in global coordinates.
    std::string text = "1 8\n12\n0.02\n";
    for (int k = 0; k < 8; ++k) {
        const double t = 45.0 * k * M_PI / 180.0, w = std::cos(2.0 * t);
        text += number(w * std::cos(t)) + " " + number(w * std::sin(t)) + " 0\n";
    }
    folder.write("c.mdp", text);
    load_mode_shapes(model, -1, {});
    // At 0, 90, 180 and 270 degrees cos 2 theta is 1, -1, 1, -1.
    EXPECT_EQ(model.shape_sign[0], 1.0f);
    EXPECT_EQ(model.shape_sign[2], -1.0f);
    EXPECT_EQ(model.shape_sign[4], 1.0f);
    EXPECT_EQ(model.shape_sign[6], -1.0f);
}

TEST(ModeShapeLoader, SphericalSignsFollowTheChangeOfRadius) {
    test::reset_module_scales();
    ScratchFolder folder;
    AnimationModel model =
        load_curved(folder, coord_spherical, "100 30 0\n100 60 90\n100 90 180\n", 3);
    // Nodes 1 and 3 move outwards, node 2 inwards, all along the radius.
    std::string text = "1 3\n12\n0.02\n";
    const double factor[] = {0.1, -0.2, 0.3};
    const double theta[] = {30, 60, 90}, phi[] = {0, 90, 180};
    for (int k = 0; k < 3; ++k) {
        const double t = theta[k] * M_PI / 180, f = phi[k] * M_PI / 180, a = factor[k];
        text += number(a * std::sin(t) * std::cos(f)) + " " +
                number(a * std::sin(t) * std::sin(f)) + " " + number(a * std::cos(t)) + "\n";
    }
    folder.write("c.mdp", text);
    load_mode_shapes(model, -1, {});
    EXPECT_EQ(model.shape_sign[0], 1.0f);
    EXPECT_EQ(model.shape_sign[1], -1.0f);
    EXPECT_EQ(model.shape_sign[2], 1.0f);
}

TEST(ModeShapeLoader, SphericalSignsSeeTheAzimuthStepAsTheDeformationDoes) {
    test::reset_module_scales();
    ScratchFolder folder;
    // Node 1 at azimuth 0 (and node 3 at 360) moves a little towards -y: a
    // small negative azimuth step, not almost a full turn. Node 2 at azimuth
    // 90 moves out along its radius, which is the part's largest motion.
    AnimationModel model = load_curved(folder, coord_spherical, "1 90 0\n1 90 90\n1 90 360\n", 3);
    folder.write("c.mdp", "1 3\n12\n0.02\n0 -0.01 0\n0 0.5 0\n0 -0.01 0\n");
    load_mode_shapes(model, -1, {});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(model.shape_sign[i], 1.0f) << i;
}

TEST(ShapeSigns, SignsOfOneShapeSkipAnEmptyPart) {
    // Parts of 2, 0 and 2 Cartesian nodes; the shape moves them along z.
    AnimationModel model;
    model.part_count = 3;
    for (int p = 0; p < 3; ++p) {
        model.part_coord_type[p] = coord_cartesian;
        for (int k = 0; k < 3; ++k) model.part_matrix[k][k][p] = 1.0f;
    }
    model.part_node_count = {2, 0, 2};
    model.node_count = 4;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    const float sx[4] = {0, 0, 0, 0}, sy[4] = {0, 0, 0, 0}, sz[4] = {1, 1, -1, 2};
    float signs[4] = {0, 0, 0, 0};
    assign_signs_of_shape(model, sx, sy, sz, signs);
    EXPECT_EQ(std::vector<float>(signs, signs + 4), (std::vector<float>{1, 1, -1, 1}));
}

TEST(SphericalAzimuth, StepIsTakenOnTheNearestTurn) {
    constexpr double two_pi = 2.0 * M_PI;
    struct Case {
        double stored, displaced, change;
    };
    const Case cases[] = {
        {0.0, -0.01, -0.01},             // atan2 below the seam
        {0.0, two_pi - 0.01, -0.01},     // the same point taken in 0..2 pi
        {two_pi, 0.01, 0.01},            // stored at 360 degrees
        {-M_PI / 2, 3 * M_PI / 2, 0.0},  // stored outside 0..2 pi, not moved
        {3 * two_pi + 0.5, 0.7, 0.2},    // several turns out
        {1.0, 1.0 + 5e-7, 0.0},          // below 1e-6: no change
        {1.0, 1.0 + 2e-6, 2e-6},         // just above it
        {0.0, M_PI - 0.1, M_PI - 0.1},   // half a turn or less stays as it is
        {0.0, -(M_PI - 0.1), -(M_PI - 0.1)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(azimuth_change(c.stored, c.displaced), c.change, 1e-12)
            << c.stored << " -> " << c.displaced;
}

TEST(ModeShapeLoader, RefusesHeadersBeyondTheArrays) {
    struct Case {
        const char* name;
        std::string text;
        const char* in_message;
    };
    const Case cases[] = {
        {"too many modes", "201 3\n", "201 lies outside 1 to 200"},
        {"no modes", "0 3\n", "0 lies outside 1 to 200"},
        {"negative modes", "-4 3\n", "-4 lies outside 1 to 200"},
        {"more nodes than the geometry", "1 4\n", "4 lies outside 1 to 3"},
        {"a mode count past any int", "99999999999 3\n", "the mode count"},
        {"a mode count far below zero", "-2147483648 3\n", "lies outside 1 to 200"},
        {"more six-number nodes than the geometry", "1 -5\n", "5 lies outside 1 to 3"},
        {"no nodes", "1 0\n", "0 lies outside 1 to 3"},
    };
    for (const Case& c : cases) {
        LineModel m(3);
        m.model.mode_count = 9;
        m.write(c.text + "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1");
        m.load();
        EXPECT_EQ(m.model.view_mode, view_node_numbers) << c.name;
        EXPECT_EQ(m.model.mode_count, 9) << c.name;
        EXPECT_EQ(m.model.node_count, 3) << c.name;
        ASSERT_EQ(m.sink.texts.size(), 1u) << c.name;
        EXPECT_NE(m.sink.texts[0].find(m.folder.file("m.mdp")), std::string::npos) << c.name;
        EXPECT_NE(m.sink.texts[0].find(c.in_message), std::string::npos)
            << c.name << ": " << m.sink.texts[0];
    }
}

// A value that is NaN or infinite, or a header that is not there, refuses
// the file with a message naming it: the view falls back to the structure
// with node numbers and no slot keeps a part of the refused shapes.
TEST(ModeShapeLoader, RefusesNonFiniteValuesAndMissingCounts) {
    const ShapeFunction unit = [](int, int) { return Vec{1.0, 0.0, 0.0}; };
    std::string nan_in_mode_2 = mode_file(2, 3, unit);
    const std::size_t mode2 = nan_in_mode_2.rfind("1 0 0");
    nan_in_mode_2.replace(mode2, 5, "1 nan 0");
    struct Case {
        const char* name;
        std::string text;
        const char* in_message;
    };
    const Case cases[] = {
        {"NaN in the last node of mode 2", nan_in_mode_2, "line 9: a number is not finite"},
        {"infinity in mode 1", "1 2\n10\n0.01\n1 0 0\n0 -inf 0\n", "line 5: a number"},
        {"huge value overflowing to infinity", "1 1\n10\n0.01\n1e39 0 0\n", "line 4"},
        {"infinity where the file ends inside a node", "1 2\n10\n0.01\n1 0 0\n-1e45", "line 5"},
        {"empty file", "", "the mode count cannot be read"},
        {"header without a node count", "3\n", "the node count of the mode shapes cannot"},
    };
    for (const Case& c : cases) {
        LineModel m(3);
        m.model.mode_count = 7;  // the previous model's count must not be used
        m.write(c.text);
        m.load();
        EXPECT_EQ(m.model.view_mode, view_node_numbers) << c.name;
        ASSERT_EQ(m.sink.texts.size(), 1u) << c.name;
        EXPECT_NE(m.sink.texts[0].find(m.folder.file("m.mdp")), std::string::npos) << c.name;
        EXPECT_NE(m.sink.texts[0].find(c.in_message), std::string::npos)
            << c.name << ": " << m.sink.texts[0];
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 3; ++i) {
                const Vec v = m.shape(s, i);
                EXPECT_TRUE(v.x == 0.0 && v.y == 0.0 && v.z == 0.0) << c.name;
            }
    }
}

// Finite values at the float limits keep a finite, non-zero shape scaled
// to the target: the lengths used to overflow and scale the slot to nothing
// (1e38), to vanish (1e-30), or, where a float's squares are subnormal
// (1e-20 to 1e-23, and values that are subnormal themselves), to come out
// short and scale the largest displacement past the target.
TEST(ModeShapeLoader, ValuesAtTheFloatLimitsScaleToTheTargetAmplitude) {
    for (const double size : {1e38, 1e19, 1e-30, 1e-20, 3e-22, 1e-23, 1e-40, 1e-44}) {
        LineModel m(2);
        m.write("1 2\n10\n0.01\n" + number(3 * size) + " " + number(3 * size) + " 0\n" +
                number(-size) + " 0 0\n");
        m.load();
        EXPECT_TRUE(m.sink.texts.empty());
        const Vec first = m.shape(0, 0);
        EXPECT_NEAR(std::hypot(first.x, first.y), 5.0, 1e-4) << size;
        EXPECT_NEAR(m.shape(0, 1).x, -5.0 / 3.0 / std::sqrt(2.0), 1e-4) << size;
        EXPECT_TRUE(std::isfinite(module_state().scales.shape_scale)) << size;
        EXPECT_GT(module_state().scales.shape_scale, 0.0f) << size;
    }
}

// The same file with another mode count in its header.
std::string with_announced_modes(std::string text, int announced) {
    return std::to_string(announced) + text.substr(text.find(' '));
}

// A header that announces more modes than the file holds the data of: the
// modes really there are read with their own frequencies and damping ratios
// and the user is told; a file cut inside its records or parameters is read
// as far as it goes, also with a message naming the file.
TEST(ModeShapeLoader, ReadsTheModesAShortFileReallyHolds) {
    const std::string eight = mode_file(8, 3, tagged);
    const std::string two_six = mode_file(2, -3, tagged);
    const std::string three = mode_file(3, 3, tagged);
    // Three modes whose first frequency line lost its last number.
    std::string one_frequency_short = three;
    one_frequency_short.erase(one_frequency_short.find(" 30 "), 3);
    struct Case {
        const char* name;
        std::string text;
        int current;
        int mode_count;            // after the load
        std::array<int, 4> slots;  // the mode in each slot
        double last_frequency;     // of mode mode_count
        const char* in_message;
    };
    const Case cases[] = {
        {"200 announced, 8 held",
         with_announced_modes(eight, 200),
         1,
         8,
         {1, 2, 3, 4},
         80.0,
         "announces 200 modes, but the file holds the data of only 8"},
        {"9 announced, 8 held, current 7",
         with_announced_modes(eight, 9),
         7,
         8,
         {7, 8, 1, 2},
         80.0,
         "announces 9 modes, but the file holds the data of only 8"},
        {"current mode past the held ones",
         with_announced_modes(eight, 12),
         11,
         8,
         {8, 1, 2, 3},
         80.0,
         "only 8"},
        {"six numbers a record, 2 held",
         with_announced_modes(two_six, 20),
         1,
         2,
         {1, 2, 1, 2},
         20.0,
         "announces 20 modes, but the file holds the data of only 2"},
        {"cut inside the last record",
         three.substr(0, three.size() - 3),
         1,
         3,
         {1, 2, 3, 1},
         30.0,
         "the shape data of mode 3 ends early; only the 2 modes before it are whole"},
        {"cut inside mode 2",
         three.substr(0, three.find("1 2 0")),
         1,
         3,
         {1, 0, 0, 1},
         30.0,
         "the shape data of mode 2 ends early"},
        // The count alone cannot tell which number is missing: read as the
        // header says, with the message.
        {"one frequency fewer than modes",
         one_frequency_short,
         1,
         3,
         {0, 0, 0, 0},
         0.01,
         "the shape data of mode 3 ends early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineModel m(3);
        m.model.current_mode = c.current;
        m.write(c.text);
        m.load();
        EXPECT_EQ(m.model.view_mode, view_animation);
        EXPECT_EQ(m.model.mode_count, c.mode_count);
        EXPECT_DOUBLE_EQ(m.model.mode_frequency[c.mode_count - 1], c.last_frequency);
        ASSERT_EQ(m.sink.texts.size(), 1u);
        EXPECT_NE(m.sink.texts[0].find(m.folder.file("m.mdp")), std::string::npos);
        EXPECT_NE(m.sink.texts[0].find(c.in_message), std::string::npos) << m.sink.texts[0];
        for (int s = 0; s < 4; ++s)
            if (c.slots[s] != 0) {
                EXPECT_EQ(mode_in_slot(m, s), c.slots[s]) << "slot " << s;
            }
    }
}

// The damping ratios of an overstated header's file are those of the modes
// it holds, not its frequencies or shape values read as dampings.
TEST(ModeShapeLoader, OverstatedModeCountKeepsEachModesOwnParameters) {
    LineModel m(3);
    m.write(with_announced_modes(mode_file(8, 3, tagged), 200));
    m.load();
    ASSERT_EQ(m.model.mode_count, 8);
    for (int q = 1; q <= 8; ++q) {
        EXPECT_DOUBLE_EQ(m.model.mode_frequency[q - 1], 10.0 * q) << q;
        EXPECT_DOUBLE_EQ(m.model.mode_damping[q - 1], q / 100.0) << q;
    }
    // Later loads of the same file (Next Mode) read the same modes and do
    // not say it again; a new geometry, or the file mended and cut again, do.
    m.sink.texts.clear();
    m.model.current_mode = 8;
    m.load();
    EXPECT_EQ(m.model.mode_count, 8);
    EXPECT_EQ(mode_in_slot(m, 0), 8);
    EXPECT_TRUE(m.sink.texts.empty());
    m.write(mode_file(8, 3, tagged));
    m.load();
    EXPECT_TRUE(m.sink.texts.empty());
    m.write(with_announced_modes(mode_file(8, 3, tagged), 200));
    m.load();
    EXPECT_EQ(m.sink.texts.size(), 1u);
    m.sink.texts.clear();
    ASSERT_EQ(allocate_node_arrays(m.model), 1);
    m.write(with_announced_modes(mode_file(8, 3, tagged), 200));
    m.load();
    EXPECT_EQ(m.sink.texts.size(), 1u);
}

// Text where a frequency or damping ratio stands refuses the file with the
// line it is on; nothing of the previous model's counts is taken for it.
TEST(ModeShapeLoader, RefusesTextAmongTheFrequencies) {
    struct Case {
        const char* name;
        std::string text;
        const char* in_message;
    };
    const Case cases[] = {
        {"a word among the frequencies", "2 3\n10 Hz 20\n0.01 0.02\n1 0 0\n",
         "line 2: a frequency or damping ratio is not a number"},
        {"a word among the damping ratios", "2 3\n10 20\n0.01\n  n/a 0.02\n1 0 0\n",
         "line 4: a frequency or damping ratio is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineModel m(3);
        m.model.mode_count = 7;
        m.model.mode_frequency[0] = 5.0;
        m.write(c.text);
        m.load();
        EXPECT_EQ(m.model.view_mode, view_node_numbers);
        EXPECT_EQ(m.model.mode_count, 7);
        EXPECT_DOUBLE_EQ(m.model.mode_frequency[0], 5.0);
        ASSERT_EQ(m.sink.texts.size(), 1u);
        EXPECT_NE(m.sink.texts[0].find(m.folder.file("m.mdp") + ", " + c.in_message),
                  std::string::npos)
            << m.sink.texts[0];
    }
}

TEST(ModeShapeLoader, TruncatedFileLeavesTheMissingEntriesAsTheyWere) {
    LineModel m(2);
    m.model.mode_damping[1] = 0.5;
    m.model.shape_x[1] = 7.0f;
    m.write("2 2\n11 22\n0.01");  // ends inside the damping ratios
    m.load();
    EXPECT_EQ(m.model.mode_count, 2);
    EXPECT_DOUBLE_EQ(m.model.mode_frequency[1], 22.0);
    EXPECT_DOUBLE_EQ(m.model.mode_damping[0], 0.01);
    EXPECT_DOUBLE_EQ(m.model.mode_damping[1], 0.5);
    EXPECT_FLOAT_EQ(m.model.shape_x[1], 5.0f);  // scaled, not replaced
    ASSERT_EQ(m.sink.texts.size(), 1u);
    EXPECT_NE(m.sink.texts[0].find(m.folder.file("m.mdp") +
                                   ": the header announces 2 modes, but the file ends among"),
              std::string::npos)
        << m.sink.texts[0];
}

TEST(ModeShapeLoader, StopsBeforeReadingWhenNoShapeIsShown) {
    LineModel m(2);
    m.model.view_mode = view_node_numbers;
    m.write(mode_file(1, 2, tagged));
    m.load();
    EXPECT_EQ(m.model.mode_count, 0);
    EXPECT_EQ(m.model.node_x[1], 100.0f);  // normalised all the same
}

TEST(ModeShapeLoader, MissingFileShowsTheStructureWithNodeNumbers) {
    LineModel m(2);
    m.load();
    EXPECT_EQ(m.model.view_mode, view_node_numbers);
    EXPECT_TRUE(m.sink.texts.empty());
}

TEST(ModeShapeLoader, InvalidSourceSelectionIsReportedBeforeAnyFileIsOpened) {
    LineModel m(2);
    m.model.has_method_sources = 1;
    m.model.source_folders = {"", "FIT2"};
    m.model.source_labels = {"Current", "FIT2"};
    m.write(mode_file(1, 2, tagged));
    m.load(-1);
    ASSERT_EQ(m.sink.texts.size(), 1u);
    EXPECT_EQ(m.sink.texts[0], text::invalid_source.english);
    EXPECT_EQ(m.model.mode_count, 0);
    EXPECT_EQ(m.model.view_mode, view_animation);
}

TEST(ModeShapeLoader, WithoutNodeArraysReturnsAtOnce) {
    AnimationModel model;
    model.view_mode = view_animation;
    EXPECT_EQ(load_mode_shapes(model, -1, {}), 1);
    EXPECT_EQ(model.view_mode, view_animation);
}

// --- scene normalisation ---

TEST(SceneNormalisation, CentresOnTheTrueExtentAndFitsTheView) {
    struct Case {
        const char* name;
        std::vector<float> x;
        int layout;
        float half_width, half_height;
        float center_x, factor;
    };
    const Case cases[] = {
        // target 200 in the single layout, 100 in the others
        {"small model, single layout", {-1, 3}, layout_single, 100, 100, 1, 50},
        {"small model, multi-mode layout", {-1, 3}, layout_multi_mode, 100, 100, 1, 25},
        // beyond the old search bounds of -10000 / +10000
        {"model lying between 20000 and 30000",
         {20000, 30000, 25000},
         layout_single,
         100,
         100,
         25000,
         0.02f},
        {"model lying below -10000", {-30000, -20000}, layout_single, 100, 100, -25000, 0.02f},
        {"millimetre model of 30 m", {-15000, 15000}, layout_single, 100, 100, 0, 200.0f / 30000},
    };
    for (const Case& c : cases) {
        test::reset_module_scales();
        AnimationModel model;
        model.node_count = static_cast<int>(c.x.size());
        ASSERT_EQ(allocate_node_arrays(model), 1);
        for (std::size_t i = 0; i < c.x.size(); ++i) model.node_x[i] = c.x[i];
        model.layout = c.layout;
        model.ortho_half_width = c.half_width;
        model.ortho_half_height = c.half_height;
        normalise_scene(model);
        EXPECT_FLOAT_EQ(model.scene_center[0], c.center_x) << c.name;
        EXPECT_FLOAT_EQ(model.first_center[0], c.center_x) << c.name;
        EXPECT_FLOAT_EQ(module_state().scales.scene_scale, c.factor) << c.name;
        EXPECT_FLOAT_EQ(model.node_x[0], (c.x[0] - c.center_x) * c.factor) << c.name;
        EXPECT_EQ(model.target_size, 5.0f) << c.name;
    }
}

TEST(SceneNormalisation, DepthWeighsByTheWindowAspect) {
    test::reset_module_scales();
    AnimationModel model;
    model.node_count = 2;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    model.node_x[1] = 3.0f;
    model.node_z[1] = 2.0f;
    model.ortho_half_width = 200.0f;
    model.ortho_half_height = 100.0f;
    normalise_scene(model);
    EXPECT_FLOAT_EQ(model.scene_diagonal, 5.0f);  // sqrt(3^2 + (2 x 2)^2)
    EXPECT_FLOAT_EQ(module_state().scales.scene_scale, 400.0f / 5.0f);
}

TEST(SceneNormalisation, SinglePointIsCentredWithScaleOne) {
    test::reset_module_scales();
    AnimationModel model;
    model.node_count = 1;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    model.node_x[0] = 7.0f;
    model.node_y[0] = -2.0f;
    model.ortho_half_width = model.ortho_half_height = 100.0f;
    normalise_scene(model);
    EXPECT_EQ(model.scene_diagonal, 0.0f);
    EXPECT_EQ(module_state().scales.scene_scale, 1.0f);
    EXPECT_EQ(model.node_x[0], 0.0f);
    EXPECT_EQ(model.node_y[0], 0.0f);
}

TEST(SceneNormalisation, AnyFiniteCloudGetsAFiniteScaleAndFinitePositions) {
    struct Case {
        const char* name;
        float low, high;
    };
    const Case cases[] = {
        {"the whole float range", -3.4e38f, 3.4e38f},
        {"beyond 1e38 on one side", 0.0f, 3.0e38f},
        {"two neighbouring tiny numbers", 1e-45f, 3e-45f},
        {"ordinary", -1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        test::reset_module_scales();
        AnimationModel model;
        model.node_count = 3;
        ASSERT_EQ(allocate_node_arrays(model), 1);
        model.node_x[0] = c.low;
        model.node_x[1] = c.high;
        model.node_y[2] = c.high;
        model.node_z[2] = c.low;
        model.ortho_half_width = model.ortho_half_height = 100.0f;
        normalise_scene(model);
        const float scale = module_state().scales.scene_scale;
        EXPECT_TRUE(std::isfinite(scale) && scale > 0.0f) << c.name << ": " << scale;
        EXPECT_TRUE(std::isfinite(model.scene_diagonal)) << c.name;
        float largest = 0.0f;
        for (int i = 0; i < 3; ++i) {
            for (float v : {model.node_x[i], model.node_y[i], model.node_z[i]}) {
                EXPECT_TRUE(std::isfinite(v)) << c.name << " node " << i;
                largest = std::max(largest, std::fabs(v));
            }
        }
        // Fitted into the view volume (200 across), not collapsed to a point.
        EXPECT_GT(largest, 10.0f) << c.name;
        EXPECT_LE(largest, 200.0f) << c.name;
    }
}

// Enough nodes for the extent to be measured in runs on several threads.
TEST(SceneNormalisation, ManyNodesAreMeasuredAsOnePassInNodeOrder) {
    constexpr int nodes = 100003;
    struct Case {
        const char* name;
        std::vector<std::pair<int, float>> values;  // node, x; the others 0
        float centre, span;                         // NaN: the centre is NaN
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"extremes in the first and last runs", {{3, -4.0f}, {nodes - 1, 6.0f}}, 1.0f, 10.0f},
        // A run that starts with a NaN still counts its other values.
        {"a NaN where a run starts", {{8193, nan}, {8194, 9.0f}, {50000, -7.0f}}, 1.0f, 16.0f},
        {"NaNs passed over everywhere", {{1, nan}, {40000, nan}, {nodes - 1, -2.0f}}, -1.0f, 2.0f},
        {"a NaN first leaves no extent", {{0, nan}, {9000, 5.0f}}, nan, 0.0f},
        {"infinite values", {{20000, INFINITY}, {70000, -1.0f}}, INFINITY, INFINITY},
    };
    for (const Case& c : cases) {
        test::reset_module_scales();
        AnimationModel model;
        model.node_count = nodes;
        ASSERT_EQ(allocate_node_arrays(model), 1);
        for (const auto& [node, x] : c.values) model.node_x[node] = x;
        model.ortho_half_width = model.ortho_half_height = 100.0f;
        normalise_scene(model);
        if (std::isnan(c.centre)) {
            EXPECT_TRUE(std::isnan(model.scene_center[0])) << c.name;
            continue;
        }
        EXPECT_EQ(model.scene_center[0], c.centre) << c.name;
        if (std::isfinite(c.span)) {
            EXPECT_FLOAT_EQ(module_state().scales.scene_scale, 200.0f / c.span) << c.name;
        }
    }
}

TEST(SceneNormalisation, FirstCentreKeptUntilTheNextGeometryLoad) {
    test::reset_module_scales();
    AnimationModel model;
    model.node_count = 2;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    model.node_x[0] = 10.0f;
    model.node_x[1] = 20.0f;
    model.ortho_half_width = model.ortho_half_height = 100.0f;
    normalise_scene(model);
    ASSERT_FLOAT_EQ(model.first_center[0], 15.0f);
    model.node_x[0] = 100.0f;  // a second load sees other positions
    normalise_scene(model);
    EXPECT_NE(model.scene_center[0], 15.0f);
    EXPECT_FLOAT_EQ(model.first_center[0], 15.0f);
    EXPECT_FLOAT_EQ(module_state().scales.scene_scale, 20.0f);
}

}  // namespace
}  // namespace kinor
