/*
 * Checks that a model opened from arrays in memory ends up the same as one opened from files
 * holding the same numbers. Numbers builds the arrays, its write() turns them into native files,
 * and each goes through its own opening call into its own AnimationModel; show() then loads a mode
 * into both before the fields are compared. A table of spoiled Numbers covers the refusals, and
 * complex modes are compared by way of a universal file written from the array model. The scales
 * reset by test::reset_module_scales() belong to no model, so they are reset before each opening
 * and load that is compared.
 */
#include "model/array_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "model/mode_shape_loader.h"
#include "model/model_export.h"
#include "model/model_open.h"
#include "model/uff/uff_writer.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

// Nine significant digits bring a float back from text to exactly the same bits, which the memcmp
// comparisons further down rely on.
std::string text_of(float v) {
    char out[40];
    std::snprintf(out, sizeof out, "%.9g", static_cast<double>(v));
    return out;
}

// A double needs 17 digits for the same exact return; the frequencies and damping values are
// compared with == after passing through the file.
std::string text_of(double v) {
    char out[40];
    std::snprintf(out, sizeof out, "%.17g", v);
    return out;
}

// Three parts: a Cartesian one turned and moved, a cylindrical (r, theta, z)
// and a spherical (r, theta, phi) one; lines within each part and between
// them, two coloured planes, and `modes` modes with a different shape each.
struct Numbers {
    // Coordinates run through all parts in one array, three per node, each in its own part's
    // system; shapes run mode by mode, then node by node, three directions each.
    ArrayGeometry geometry;
    ArrayModes modes;

    explicit Numbers(int mode_count) {
        // 4 + 5 + 3 = 12 nodes, a total written out as a plain 12 in modes.node_count, in the .mdp
        // header and in the comparisons, so they must change together.
        const int counts[3] = {4, 5, 3};
        const int systems[3] = {coord_cartesian, coord_cylindrical, coord_spherical};
        const float turn = std::sqrt(0.5f);
        for (int p = 0; p < 3; ++p) {
            ArrayPart part;
            part.coord_type = systems[p];
            part.node_count = counts[p];
            part.origin = {0.5f * static_cast<float>(p), -0.25f, 1.0f + static_cast<float>(p)};
            // Row by row, part 1 is turned 45 degrees about z and part 3 90 degrees about x; part
            // 2 keeps the default axes. Neither matrix is symmetric, so swapping rows and columns
            // anywhere would show.
            if (p == 0) part.axes = {turn, -turn, 0, turn, turn, 0, 0, 0, 1};
            if (p == 2) part.axes = {1, 0, 0, 0, 0, -1, 0, 1, 0};
            // Entries count nodes from 1 within the part itself, so the last one, counts[p], is
            // the highest a part allows: 4, 5 and 3.
            part.lines = {1, 2, 3, -2, counts[p]};
            geometry.parts.push_back(part);
            for (int i = 0; i < counts[p]; ++i) {
                const auto k = static_cast<float>(i);
                if (systems[p] == coord_cartesian)
                    geometry.coordinates.insert(geometry.coordinates.end(),
                                                {0.1f * k, 0.3f - k, 0.7f * k});
                else if (systems[p] == coord_cylindrical)
                    geometry.coordinates.insert(geometry.coordinates.end(),
                                                {1.5f, 72.0f * k + 0.1f, 0.2f * k});
                else
                    geometry.coordinates.insert(geometry.coordinates.end(),
                                                {2.0f, 30.0f + 40.0f * k, 15.0f + 100.0f * k});
            }
        }
        // These entries count over the whole model: nodes 1 to 4 are part 1, 5 to 9 part 2 and 10
        // to 12 part 3, so 1 with 6 and 7 with 12 each span two parts.
        geometry.extra_lines = {-1, 6, -7, 12};
        // Corners also count from 1 over the whole model. The two planes have 3 + 4 = 7 corners,
        // the total that write() puts into the .pcl header as a literal.
        geometry.planes = {{0x00FF8000u, {1, 2, 3}}, {0x000000FFu, {5, 6, 7, 8}}};
        modes.node_count = 12;
        for (int q = 0; q < mode_count; ++q) {
            // Values such as 3.35 and 6.6 have no exact binary form, so a digit lost on the way
            // through the file would be noticed.
            modes.frequency.push_back(3.25 * (q + 1) + 0.1);
            modes.damping.push_back(0.01 + 0.001 * q);
            // The sine's argument takes k = 1 to 36 within a mode, so a mode is 36 values and mode
            // q starts at index 36 * q.
            for (int i = 0; i < 12; ++i)
                for (int d = 0; d < 3; ++d)
                    modes.shapes.push_back(std::sin(0.37f * static_cast<float>(q + 1) *
                                                    static_cast<float>(i * 3 + d + 1)));
        }
    }

    // The same numbers as native files in `folder`; returns the .mdp path.
    std::string write(const ScratchFolder& folder) const {
        // The main file holds the part count, one line of system, node count and line entry count
        // per part, the number of extra line entries, then the origins and last the axes.
        const std::size_t parts = geometry.parts.size();
        std::string xyz = std::to_string(parts) + "\n";
        for (const ArrayPart& p : geometry.parts)
            xyz += std::to_string(p.coord_type) + " " + std::to_string(p.node_count) + " " +
                   std::to_string(p.lines.size()) + "\n";
        xyz += std::to_string(geometry.extra_lines.size()) + "\n";
        for (const ArrayPart& p : geometry.parts)
            xyz += text_of(p.origin[0]) + " " + text_of(p.origin[1]) + " " + text_of(p.origin[2]) +
                   "\n";
        // The axes are stored by rows, so the index is 3 * r + c with r running fastest: part 1 is
        // written as turn, turn, 0, -turn, turn, 0, 0, 0, 1.
        for (const ArrayPart& p : geometry.parts)  // column by column
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r) xyz += text_of(p.axes[3 * r + c]) + "\n";
        folder.write("m.xyz", xyz);
        // Never reset between parts, because the coordinates are one array: part 2 starts at node
        // 4, index 12.
        std::size_t node = 0;
        for (std::size_t p = 0; p < parts; ++p) {
            std::string coordinates, lines;
            for (int i = 0; i < geometry.parts[p].node_count; ++i, ++node)
                for (int d = 0; d < 3; ++d)
                    coordinates += text_of(geometry.coordinates[3 * node + d]) + " ";
            for (int e : geometry.parts[p].lines) lines += std::to_string(e) + "\n";
            folder.write("m" + std::to_string(p + 1) + ".xyz", coordinates);
            folder.write("m" + std::to_string(p + 1) + ".lin", lines);
        }
        std::string extra;
        for (int e : geometry.extra_lines) extra += std::to_string(e) + "\n";
        // Lines between parts go into the line file numbered one past the last part, here m4.lin.
        folder.write("m" + std::to_string(parts + 1) + ".lin", extra);
        std::string planes = std::to_string(geometry.planes.size()) + "\n7";
        for (const ArrayPlane& plane : geometry.planes) {
            char color[16];
            // Hexadecimal without a prefix: 0x00FF8000 becomes ff8000.
            std::snprintf(color, sizeof color, "%x", plane.color);
            planes += "\n" + std::to_string(plane.corners.size()) + " " + color;
            for (int c : plane.corners) planes += " " + std::to_string(c);
        }
        folder.write("m.pcl", planes + "\n");
        // Mode and node counts first, then all frequencies, all damping values and the shapes in
        // the order they are held.
        std::string mdp = std::to_string(modes.mode_count()) + " 12\n";
        for (double f : modes.frequency) mdp += text_of(f) + " ";
        mdp += "\n";
        for (double d : modes.damping) mdp += text_of(d) + " ";
        mdp += "\n";
        for (float v : modes.shapes) mdp += text_of(v) + "\n";
        return folder.write("m.mdp", mdp);
    }
};

// Adds nothing to ViewHooks: the opening calls need a view, and these tests use the hooks' default
// behaviour.
struct QuietView : ViewHooks {};

// Compares count elements bit by bit, stricter than ==: 0.0 and -0.0 differ, while two NaNs with
// the same bits agree.
template <class T>
void expect_same(const T* a, const T* b, int count, const char* what) {
    // Stops before memcmp is given a null pointer. It leaves only this helper, so the calling test
    // goes on to its next comparison.
    ASSERT_TRUE(a != nullptr && b != nullptr) << what;
    EXPECT_EQ(std::memcmp(a, b, sizeof(T) * static_cast<std::size_t>(count)), 0) << what;
}

// Opens the numbers both ways and shows mode `current` in the animation.
void show(AnimationModel& model, int current, RecordingSink& sink) {
    // The model must already be open. The view, the mode and the window's half sizes are set
    // first, so that both models enter the load with the same settings.
    model.view_mode = view_animation;
    model.current_mode = current;
    model.ortho_half_width = 50.0f;
    model.ortho_half_height = 40.0f;
    // Without this, scales left by the load of one model could carry over into the load of the
    // other.
    test::reset_module_scales();
    load_mode_shapes(model, -1, {&sink, true});
}

// current counts from 1, so it runs from 1 to modes.
struct SlotCase {
    int modes;
    int current;
};

class ArrayModelMatchesFiles : public testing::TestWithParam<SlotCase> {};

// Opens one model from the files and one from the arrays, shows the same mode in both and compares
// structure, planes, node arrays, shape slots and exports.
TEST_P(ArrayModelMatchesFiles, AsTheNativeFilesOfTheSameNumbers) {
    const SlotCase c = GetParam();
    const Numbers numbers(c.modes);
    ScratchFolder folder;
    const std::string path = numbers.write(folder);
    HostNames host;
    host.english_ui = true;
    QuietView view;
    RecordingSink file_sink, array_sink;
    AnimationModel from_files, from_arrays;
    test::reset_module_scales();
    ASSERT_TRUE(
        open_chosen_file(from_files, path, host, nullptr, &file_sink, view, text::out_of_memory));
    test::reset_module_scales();
    // The path names no file this test writes; the numbers come from the arguments alone. The
    // modes are copied into a new shared object, so numbers itself stays unchanged.
    ASSERT_TRUE(open_array_model(from_arrays, "/nowhere/m.mdp", numbers.geometry,
                                 std::make_shared<ArrayModes>(numbers.modes), host, nullptr,
                                 &array_sink, view, text::out_of_memory));
    for (AnimationModel* m : {&from_files, &from_arrays})
        show(*m, c.current, m == &from_files ? file_sink : array_sink);
    // Equal message lists, together with an empty one for the arrays, mean that neither way
    // reported anything.
    EXPECT_EQ(file_sink.texts, array_sink.texts);
    EXPECT_TRUE(array_sink.texts.empty());
    const AnimationModel& a = from_files;
    const AnimationModel& b = from_arrays;
    // These two stop the test on failure, since the comparisons below read 12 nodes from raw
    // arrays that carry no length.
    ASSERT_EQ(a.node_count, 12);
    ASSERT_EQ(b.node_count, 12);
    EXPECT_EQ(a.part_count, b.part_count);
    EXPECT_EQ(a.part_coord_type, b.part_coord_type);
    EXPECT_EQ(a.part_node_count, b.part_node_count);
    EXPECT_EQ(a.part_line_count, b.part_line_count);
    EXPECT_EQ(a.part_origin_x, b.part_origin_x);
    EXPECT_EQ(a.part_origin_z, b.part_origin_z);
    EXPECT_EQ(a.part_matrix, b.part_matrix);
    EXPECT_EQ(a.line_entry_count, b.line_entry_count);
    EXPECT_EQ(a.line_table, b.line_table);
    EXPECT_EQ(a.display_style, b.display_style);
    EXPECT_EQ(a.plane_count, b.plane_count);
    EXPECT_EQ(a.plane_point_total, b.plane_point_total);
    expect_same(a.plane_points.get(), b.plane_points.get(), a.plane_point_total, "plane points");
    expect_same(a.plane_color.get(), b.plane_color.get(), a.plane_count, "plane colours");
    expect_same(a.plane_first.get(), b.plane_first.get(), a.plane_count, "plane starts");
    for (const auto member :
         {&AnimationModel::local_c1, &AnimationModel::local_c2, &AnimationModel::local_c3,
          &AnimationModel::node_x, &AnimationModel::node_y, &AnimationModel::node_z})
        expect_same((a.*member).get(), (b.*member).get(), 12, "node arrays");
    // Four slots of 12 nodes lie one after another in each array, so 48 values are compared,
    // including those of slots that repeat a mode.
    for (const auto member : {&AnimationModel::shape_x, &AnimationModel::shape_y,
                              &AnimationModel::shape_z, &AnimationModel::shape_sign})
        expect_same((a.*member).get(), (b.*member).get(), 4 * 12, "shape slots");
    EXPECT_EQ(a.mode_count, c.modes);
    EXPECT_EQ(b.mode_count, c.modes);
    EXPECT_EQ(a.current_mode, b.current_mode);
    EXPECT_EQ(a.mode_frequency, b.mode_frequency);
    EXPECT_EQ(a.mode_damping, b.mode_damping);
    EXPECT_EQ(a.scene_center, b.scene_center);
    EXPECT_EQ(a.slot_max_amplitude, b.slot_max_amplitude);
    EXPECT_EQ(a.view_mode, b.view_mode);
    // The exports see the same modes.
    std::vector<std::vector<float>> exported[2];
    // Each mode becomes one row of 25 floats: 12 x values, 12 z values and the frequency. They are
    // copied inside the callback, so nothing depends on how long its pointers stay valid.
    for (int k = 0; k < 2; ++k) {
        std::string message;
        ASSERT_TRUE(for_each_mode(
            k == 0 ? a : b, -1, true,
            [&](int, const ModeShapeForExport& m) {
                exported[k].emplace_back(m.x, m.x + 12);
                exported[k].back().insert(exported[k].back().end(), m.z, m.z + 12);
                exported[k].back().push_back(static_cast<float>(m.frequency));
            },
            message));
    }
    EXPECT_EQ(exported[0], exported[1]);
    // A count of c.modes shows that -1 visits every mode, not just the current one.
    EXPECT_EQ(exported[1].size(), static_cast<std::size_t>(c.modes));
}

// Fewer modes than slots (repeated), the first, one in the middle and the
// last (the slots wrap round to mode 1).
INSTANTIATE_TEST_SUITE_P(Slots, ArrayModelMatchesFiles,
                         testing::Values(SlotCase{2, 2}, SlotCase{6, 1}, SlotCase{6, 3},
                                         SlotCase{6, 6}));

// spoil is a plain function pointer, so the lambdas in the table cannot capture anything; each
// changes a fresh Numbers of three modes. name becomes part of the test's name and must be unique,
// with letters and digits only.
struct Refusal {
    const char* name;
    void (*spoil)(Numbers&);
};

class ArrayModelRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ArrayModelRefuses, WithAMessageAndNothingShown) {
    Numbers numbers(3);
    GetParam().spoil(numbers);
    HostNames host;
    // The text searched for below is English.
    host.english_ui = true;
    QuietView view;
    RecordingSink sink;
    AnimationModel model;
    EXPECT_FALSE(open_array_model(model, "/nowhere/m.mdp", numbers.geometry,
                                  std::make_shared<ArrayModes>(numbers.modes), host, nullptr, &sink,
                                  view, text::out_of_memory));
    // Exactly one message is expected, and the test must stop here otherwise, because texts[0] is
    // read next.
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_NE(sink.texts[0].find("cannot be opened"), std::string::npos) << sink.texts[0];
    // A refused opening leaves the model empty: no view, no node arrays and no hold on the modes
    // passed in.
    EXPECT_EQ(model.view_mode, view_nothing);
    EXPECT_FALSE(has_node_arrays(model));
    EXPECT_FALSE(model.array_modes);
}

// Limits follow from the 12 nodes. Entry 4 is refused in part 3, which has three nodes, although
// the model has a node 4; 13 is one past the last node, and corner 0 lies below the first.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ArrayModelRefuses,
    testing::Values(
        Refusal{"NoParts", [](Numbers& n) { n.geometry.parts.clear(); }},
        Refusal{"UnknownSystem", [](Numbers& n) { n.geometry.parts[1].coord_type = 4; }},
        Refusal{"LineOutsideItsPart", [](Numbers& n) { n.geometry.parts[2].lines.push_back(4); }},
        Refusal{"LineBetweenPartsOutside", [](Numbers& n) { n.geometry.extra_lines[1] = 13; }},
        Refusal{"PlaneCornerZero", [](Numbers& n) { n.geometry.planes[0].corners[0] = 0; }},
        Refusal{"CoordinateNaN",
                [](Numbers& n) {
                    // Index 4 is the second value of the second node.
                    n.geometry.coordinates[4] = std::numeric_limits<float>::quiet_NaN();
                }},
        Refusal{"AxisInfinite",
                [](Numbers& n) {
                    n.geometry.parts[0].axes[2] = std::numeric_limits<float>::infinity();
                }},
        Refusal{"CoordinatesShort", [](Numbers& n) { n.geometry.coordinates.pop_back(); }},
        Refusal{"ShapeShort", [](Numbers& n) { n.modes.shapes.pop_back(); }},
        Refusal{"ShapeNaN",
                [](Numbers& n) { n.modes.shapes[7] = std::numeric_limits<float>::quiet_NaN(); }},
        Refusal{"ModesOfOtherNodes", [](Numbers& n) { n.modes.node_count = 11; }},
        Refusal{"ImaginaryShort",
                [](Numbers& n) {
                    // 107 imaginary values stand against 108 real ones; the flags themselves are
                    // right, one for each of the three modes.
                    n.modes.imag.assign(n.modes.shapes.size() - 1, 0.5f);
                    n.modes.complex = {1, 0, 0};
                }},
        Refusal{"ImaginaryNaN",
                [](Numbers& n) {
                    n.modes.imag.assign(n.modes.shapes.size(), 0.5f);
                    // Index 40 is 36 + 4, inside mode 2, the one flagged complex on the next line.
                    n.modes.imag[40] = std::numeric_limits<float>::quiet_NaN();
                    n.modes.complex = {0, 1, 0};
                }},
        Refusal{"ComplexWithoutImaginary",
                [](Numbers& n) {
                    // Numbers never fills imag, so this flag points to values that do not exist.
                    n.modes.complex = {0, 0, 1};
                }},
        Refusal{"ComplexFlagsOfOtherModes",
                [](Numbers& n) {
                    n.modes.imag.assign(n.modes.shapes.size(), 0.5f);
                    // Two flags for three modes.
                    n.modes.complex = {1, 1};
                }},
        Refusal{"TooManyModes",
                [](Numbers& n) {
                    // All three arrays grow together, 36 shape values per mode, so that only the
                    // number of modes is wrong.
                    n.modes.frequency.assign(max_modes + 1, 1.0);
                    n.modes.damping.assign(max_modes + 1, 0.0);
                    n.modes.shapes.assign(static_cast<std::size_t>(max_modes + 1) * 36, 0.0f);
                }}),
    [](const testing::TestParamInfo<Refusal>& param_info) {
        return std::string(param_info.param.name);
    });

// One global Cartesian part whose modes 1 and 3 (of 3) are complex: the
// slots, the complex marks and the phase figures are those of the same
// model written as a universal file and opened, before and after the load.
TEST(ArrayModel, ComplexModesAreHeldAsTheirUniversalFileHoldsThem) {
    ArrayGeometry geometry;
    ArrayPart part;
    part.node_count = 6;
    part.lines = {-1, 2, 3, -4, 5, 6};
    geometry.parts.push_back(part);
    for (int i = 0; i < 6; ++i)
        geometry.coordinates.insert(geometry.coordinates.end(),
                                    {0.5f * static_cast<float>(i % 3), i < 3 ? 0.0f : 0.75f, 0.0f});
    // The nodes form two rows of three, x = 0, 0.5, 1 at y = 0 and again at y = 0.75. Corners 1,
    // 2, 5, 4 go round the first cell; 1, 2, 4, 5 would cross over.
    geometry.planes = {{0x000000FFu, {1, 2, 5, 4}}};
    ArrayModes modes;
    modes.node_count = 6;
    modes.frequency = {4.5, 9.25, 13.125};
    modes.damping = {0.01, 0.02, 0.03};
    modes.complex = {1, 0, 1};
    for (int q = 0; q < 3; ++q)
        for (int k = 0; k < 18; ++k) {
            const auto t = static_cast<float>(k + 1) * 0.41f * static_cast<float>(q + 1);
            modes.shapes.push_back(std::sin(t));
            // The cosine is no multiple of the real part, so the phase varies from value to value.
            // Mode 2 still gets its zeros, because imag must be as long as shapes.
            modes.imag.push_back(q == 1 ? 0.0f : 0.8f * std::cos(1.7f * t));
        }
    // A null result means the arrays are accepted.
    ASSERT_EQ(array_model_refusal(geometry, &modes), nullptr);
    // Done before the modes are copied into the shared object below, so that the copy carries the
    // measured figures.
    measure_array_modes(modes);
    EXPECT_LT(modes.collinearity[0], 0.99);
    // A mode with no imaginary part lies on one line in the complex plane, hence exactly 1.
    EXPECT_EQ(modes.collinearity[1], 1.0);

    HostNames host;
    host.english_ui = true;
    QuietView view;
    RecordingSink sink;
    AnimationModel from_arrays, from_file;
    test::reset_module_scales();
    ASSERT_TRUE(open_array_model(from_arrays, "/nowhere/m.unv", geometry,
                                 std::make_shared<ArrayModes>(modes), host, nullptr, &sink, view,
                                 text::out_of_memory));
    ScratchFolder folder;
    const std::string path = folder.path() + "/m.unv";
    std::string message;
    // Written before show() is called, so the file's shapes come from a model with no mode loaded
    // yet.
    ASSERT_EQ(uff::write_uff(from_arrays, path, -1, true, message), 1) << message;
    test::reset_module_scales();
    ASSERT_TRUE(open_chosen_file(from_file, path, host, nullptr, &sink, view, text::out_of_memory));
    // Marked from the opening on, before any mode is loaded.
    EXPECT_EQ(from_arrays.mode_complex, from_file.mode_complex);
    EXPECT_EQ(from_arrays.mode_complex[0], 1);
    EXPECT_EQ(from_arrays.mode_complex[1], 0);
    for (int current : {1, 2, 3}) {
        // show() resets the scales for each model, so the second load starts just as the first
        // did.
        for (AnimationModel* m : {&from_file, &from_arrays}) show(*m, current, sink);
        // front() is evaluated only if the check fails, when there is a message to read; both
        // models report to this one sink.
        EXPECT_TRUE(sink.texts.empty()) << sink.texts.front();
        const AnimationModel& a = from_file;
        const AnimationModel& b = from_arrays;
        EXPECT_EQ(a.slot_complex, b.slot_complex) << "mode " << current;
        EXPECT_EQ(a.mode_complex, b.mode_complex);
        for (int q = 0; q < 3; ++q) {
            // These numbers have been through a universal file, so they are compared within a
            // tolerance rather than bit by bit.
            EXPECT_NEAR(a.mode_phase_collinearity[q], b.mode_phase_collinearity[q], 1e-6);
            EXPECT_NEAR(a.mode_phase_deviation[q], b.mode_phase_deviation[q], 1e-4);
            EXPECT_NEAR(a.mode_frequency[q], b.mode_frequency[q], 1e-5);
        }
        for (const auto member :
             {&AnimationModel::shape_x, &AnimationModel::shape_y, &AnimationModel::shape_z,
              &AnimationModel::shape_imag_x, &AnimationModel::shape_imag_y,
              &AnimationModel::shape_imag_z, &AnimationModel::shape_sign})
            for (int k = 0; k < 4 * 6; ++k)
                EXPECT_NEAR((a.*member)[k], (b.*member)[k], 1e-5f) << "mode " << current;
        EXPECT_NEAR(a.slot_max_amplitude, b.slot_max_amplitude, 1e-5f);
    }
    // The exports see both parts of the complex modes.
    std::vector<int> complex_exported;
    ASSERT_TRUE(for_each_mode(
        from_arrays, -1, true,
        [&](int, const ModeShapeForExport& m) {
            complex_exported.push_back(m.complex ? 1 : 0);
            if (m.complex) {
                // A mode marked complex must also bring its imaginary values, or an exporter would
                // read through a null pointer.
                EXPECT_NE(m.iz, nullptr);
            }
        },
        message));
    EXPECT_EQ(complex_exported, (std::vector<int>{1, 0, 1}));
}

// The same model is opened twice, from arrays and then from a file. Both hold the same numbers, so
// counts could not tell the two apart; array_modes can, and if it stayed set, the first opening's
// modes would remain beside the file's.
TEST(ArrayModel, AFileOpenedAfterwardsDropsTheArrayModes) {
    const Numbers numbers(2);
    ScratchFolder folder;
    const std::string path = numbers.write(folder);
    HostNames host;
    QuietView view;
    AnimationModel model;
    ASSERT_TRUE(open_array_model(model, "/nowhere/a.mdp", numbers.geometry,
                                 std::make_shared<ArrayModes>(numbers.modes), host, nullptr,
                                 nullptr, view, text::out_of_memory));
    EXPECT_TRUE(model.array_modes);
    ASSERT_TRUE(open_chosen_file(model, path, host, nullptr, nullptr, view, text::out_of_memory));
    EXPECT_FALSE(model.array_modes);
}

}  // namespace
}  // namespace kinor
