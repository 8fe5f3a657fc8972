#include "engine/deform_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "model/complex_shapes.h"

namespace kinor {
namespace {

using std::numbers::pi;
constexpr double deg = pi / 180.0;

struct Node {
    float c1, c2, c3;  // local coordinates as stored
    float sx, sy, sz;  // global displacement in slot 0
};

struct Part {
    int type;
    std::vector<Node> nodes;
};

struct Vec {
    double x, y, z;
};

// A model of the given parts with identity matrices, zero origins, a zero
// centre and a nonzero largest slot displacement.
AnimationModel make_model(const std::vector<Part>& parts) {
    AnimationModel model;
    model.layout = layout_single;
    model.slot_max_amplitude = 1.0f;
    model.part_count = static_cast<int>(parts.size());
    int total = 0;
    for (const Part& part : parts) total += static_cast<int>(part.nodes.size());
    model.node_count = total;
    EXPECT_EQ(allocate_node_arrays(model), 1);
    int n = 0;
    for (std::size_t p = 0; p < parts.size(); ++p) {
        model.part_coord_type[p] = parts[p].type;
        model.part_node_count[p] = static_cast<int>(parts[p].nodes.size());
        for (int i = 0; i < 3; ++i) model.part_matrix[i][i][p] = 1.0f;
        for (const Node& node : parts[p].nodes) {
            model.local_c1[n] = node.c1;
            model.local_c2[n] = node.c2;
            model.local_c3[n] = node.c3;
            model.shape_x[n] = node.sx;
            model.shape_y[n] = node.sy;
            model.shape_z[n] = node.sz;
            ++n;
        }
    }
    return model;
}

struct Output {
    std::vector<float> x, y, z;
    explicit Output(int n, float fill = 0.0f) : x(n, fill), y(n, fill), z(n, fill) {}
    Vec at(int n) const { return {x[n], y[n], z[n]}; }
};

Output run(const AnimationModel& model, const ModuleScales& scales, double phase,
           double zoom_exponent = 0.0, double amplitude_exponent = 0.0, int slot_offset = 0) {
    Output out(model.node_count);
    deform_nodes(model, scales, zoom_exponent, amplitude_exponent, phase, slot_offset, out.x.data(),
                 out.y.data(), out.z.data());
    return out;
}

void expect_near(const Vec& actual, const Vec& expected, double tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct WorkedExample {
    const char* name;
    int type;
    Node node;
    float scene_scale;
    double phase;
    int layout;
    Vec expected;
};

TEST(DeformNodes, WorkedExamples) {
    const WorkedExample cases[] = {
        {"cartesian", coord_cartesian, {1, 0, 0, 0, 2, 0}, 2.0f, 0.5, 1, {2, 1, 0}},
        {"cylinder", coord_cylindrical, {1, 0, 0, 0, 0.5f, 0}, 1.0f, 1.0, 1, {0.98205, 0.56699, 0}},
        {"cylinder multi-mode",
         coord_cylindrical,
         {1, 0, 0, 0, 0.5f, 0},
         1.0f,
         1.0,
         2,
         {0.49103, 0.28349, 0}},
        {"cylinder radius 2",
         coord_cylindrical,
         {2, 0, 0, 0, 0.5f, 0},
         1.0f,
         1.0,
         1,
         {1.80557, 0.99899, 0}},
        {"sphere", coord_spherical, {1, 90, 0, 0, 0.5f, 0}, 1.0f, 1.0, 1, {1, 0.5, 0}},
    };
    for (const WorkedExample& c : cases) {
        SCOPED_TRACE(c.name);
        AnimationModel model = make_model({{c.type, {c.node}}});
        model.layout = c.layout;
        expect_near(run(model, {c.scene_scale, 1.0f}, c.phase).at(0), c.expected, 1e-5);
    }
}

// A model whose parts have turned, shifted systems, so that the rest
// position exercises every matrix element, the origin and the centre.
AnimationModel rotated_model() {
    AnimationModel model = make_model({
        {coord_cartesian, {{1.5f, -2, 0.5f, 3, -4, 2}, {0, 0, 0, -1, 1, 7}}},
        {coord_cylindrical, {{2, 30, 1, 0.4f, -3, 1}, {0, 45, -2, 2, 2, 2}}},
        {coord_spherical, {{3, 60, 200, 1, 2, 3}, {1, 0, 0, -2, 0.5f, 1}}},
    });
    // A turn about z by a different angle per part, then a tilt about x.
    const double angles[] = {20 * deg, -35 * deg, 70 * deg};
    for (int p = 0; p < 3; ++p) {
        const double c = std::cos(angles[p]), s = std::sin(angles[p]);
        const double r[3][3] = {{c, -s, 0}, {s * 0.6, c * 0.6, -0.8}, {s * 0.8, c * 0.8, 0.6}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) model.part_matrix[i][j][p] = static_cast<float>(r[i][j]);
        model.part_origin_x[p] = 1.0f + p;
        model.part_origin_y[p] = -2.0f * p;
        model.part_origin_z[p] = 0.5f;
    }
    model.first_center = {0.25f, -1.0f, 2.0f};
    return model;
}

// g * zoom * (O + R * c - C), with c the local position made Cartesian.
Vec rest_position(const AnimationModel& model, int part, int n, double g, double zoom) {
    const double c1 = model.local_c1[n], c2 = model.local_c2[n], c3 = model.local_c3[n];
    Vec c{c1, c2, c3};
    if (model.part_coord_type[part] == coord_cylindrical)
        c = {c1 * std::cos(c2 * deg), c1 * std::sin(c2 * deg), c3};
    if (model.part_coord_type[part] == coord_spherical)
        c = {c1 * std::sin(c2 * deg) * std::cos(c3 * deg),
             c1 * std::sin(c2 * deg) * std::sin(c3 * deg), c1 * std::cos(c2 * deg)};
    const auto& m = model.part_matrix;
    return {g * zoom *
                (model.part_origin_x[part] + m[0][0][part] * c.x + m[0][1][part] * c.y +
                 m[0][2][part] * c.z - model.first_center[0]),
            g * zoom *
                (model.part_origin_y[part] + m[1][0][part] * c.x + m[1][1][part] * c.y +
                 m[1][2][part] * c.z - model.first_center[1]),
            g * zoom *
                (model.part_origin_z[part] + m[2][0][part] * c.x + m[2][1][part] * c.y +
                 m[2][2][part] * c.z - model.first_center[2])};
}

TEST(DeformNodes, PhaseZeroGivesRestPositionsForEveryType) {
    const AnimationModel model = rotated_model();
    for (double zoom_exponent : {0.0, 3.0, -2.0}) {
        SCOPED_TRACE(zoom_exponent);
        const double zoom = std::pow(1.05, zoom_exponent);
        // The amplitude must not matter at phase 0.
        const Output out = run(model, {1.7f, 0.3f}, 0.0, zoom_exponent, 9.0);
        for (int n = 0; n < 6; ++n) {
            SCOPED_TRACE(n);
            expect_near(out.at(n), rest_position(model, n / 2, n, 1.7, zoom), 1e-5);
        }
    }
}

TEST(DeformNodes, MultiViewLayoutsHalveEveryCoordinate) {
    AnimationModel model = rotated_model();
    const ModuleScales scales{1.3f, 0.8f};
    const Output single = run(model, scales, 0.7, 1.0, 2.0);
    for (int layout : {layout_multi_mode, layout_projections}) {
        SCOPED_TRACE(layout);
        model.layout = layout;
        const Output halved = run(model, scales, 0.7, 1.0, 2.0);
        for (int n = 0; n < model.node_count; ++n) {
            EXPECT_FLOAT_EQ(halved.x[n], single.x[n] * 0.5f);
            EXPECT_FLOAT_EQ(halved.y[n], single.y[n] * 0.5f);
            EXPECT_FLOAT_EQ(halved.z[n], single.z[n] * 0.5f);
        }
    }
}

// Identity Cartesian part: out = g * (zoom * c + k * d - zoom * C) with
// k = phase * amp / scene_scale; zoom enlarges the geometry only.
TEST(DeformNodes, ZoomAndAmplitudeStepsScaleByOnePointZeroFive) {
    AnimationModel model = make_model({{coord_cartesian, {{1, 2, 3, 0.5f, -1, 2}}}});
    model.first_center = {0.5f, 0.5f, 0.5f};
    const double g = 4.0, phase = 0.6;
    for (double zoom_exponent : {0.0, 1.0, -1.0}) {
        for (double amplitude_exponent : {0.0, 1.0, -1.0}) {
            SCOPED_TRACE(zoom_exponent);
            SCOPED_TRACE(amplitude_exponent);
            const double zoom = std::pow(1.05, zoom_exponent);
            const double k = phase * std::pow(1.05, amplitude_exponent) / g;
            const Output out = run(model, {4.0f, 1.0f}, phase, zoom_exponent, amplitude_exponent);
            expect_near(out.at(0),
                        {g * (zoom * 1 + k * 0.5 - zoom * 0.5), g * (zoom * 2 - k - zoom * 0.5),
                         g * (zoom * 3 + k * 2 - zoom * 0.5)},
                        1e-5);
        }
    }
}

struct CylinderCase {
    const char* name;
    Node node;
    double phase;
    Vec expected;
};

TEST(DeformNodes, CylindricalSteps) {
    const double c30 = std::cos(30 * deg), s30 = std::sin(30 * deg);
    const double r45 = 1.5 * std::sqrt(0.5);
    const CylinderCase cases[] = {
        // Stored radius 0: the angle stays, the radius becomes k * (dx cos + dy sin).
        {"radius 0",
         {0, 30, 0, 0.3f, 0.4f, 0},
         1.0,
         {(0.3 * c30 + 0.4 * s30) * c30, (0.3 * c30 + 0.4 * s30) * s30, 0}},
        // ... and a radial step below the tolerance counts as none.
        {"radius 0, tiny radial step", {0, 0, 0, 5e-7f, 0, 0}, 1.0, {0, 0, 0}},
        // t = 2: a quarter turn exactly, half of it at phase 0.5; radius 1 + 0.5 * 1.
        {"t above 1", {1, 0, 0, 0, 2, 0}, 0.5, {r45, r45, 0}},
        {"t below -1", {1, 0, 0, 0, -2, 0}, 0.5, {r45, -r45, 0}},
        // At 90 degrees dx is tangential (t = -0.5) but dy is 0, so the angle
        // stays; the radial step 1 - cos 30 is still taken.
        {"no local y displacement", {1, 90, 0, 0.5f, 0, 0}, 1.0, {0, 2 - c30, 0}},
        // The axial coordinate moves straight.
        {"axial", {1, 0, 2, 0, 0, 0.5f}, 1.0, {1, 0, 2.5}},
    };
    for (const CylinderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const AnimationModel model = make_model({{coord_cylindrical, {c.node}}});
        const Output out = run(model, {1.0f, 1.0f}, c.phase);
        expect_near(out.at(0), c.expected, 1e-6);
        if (c.expected.x == 0 && c.expected.y == 0) {
            EXPECT_EQ(out.x[0], 0.0f);
            EXPECT_EQ(out.y[0], 0.0f);
        }
    }
}

TEST(DeformNodes, CylindricalAngleStepIsWeightedByStoredRadius) {
    // Both nodes have t = 0.5, so theta1 - theta0 = 30 degrees for both.
    const AnimationModel model =
        make_model({{coord_cylindrical, {{1, 0, 0, 0, 0.5f, 0}, {2, 0, 0, 0, 1, 0}}}});
    const Output out = run(model, {1.0f, 1.0f}, 0.5);
    EXPECT_NEAR(std::atan2(out.y[0], out.x[0]) / deg, 15.0, 1e-4);
    EXPECT_NEAR(std::atan2(out.y[1], out.x[1]) / deg, 30.0, 1e-4);
}

TEST(DeformNodes, StoredRadiusIsScaledByShapeScaleUnlessLastSlotWasZero) {
    AnimationModel model = make_model({{coord_cylindrical, {{1, 0, 0, 0, 0.5f, 0}}}});
    // shape_scale 2 makes the scaled radius 2: t = 0.25, as the radius-2 example
    // but with the angle weighted by the stored radius 1.
    const double angle = std::asin(0.25);
    const double r = 1 + (2 - 2 * std::cos(angle));
    expect_near(run(model, {1.0f, 2.0f}, 1.0).at(0), {r * std::cos(angle), r * std::sin(angle), 0},
                1e-5);
    model.slot_max_amplitude = 0.0f;  // f = 1 whatever shape_scale holds
    expect_near(run(model, {1.0f, 2.0f}, 1.0).at(0), {0.98205, 0.56699, 0}, 1e-5);
}

TEST(DeformNodes, SphericalAzimuthStaysOnTheStoredTurn) {
    // Nodes at the 0/360 seam or stored outside 0..360 move by their own small
    // step; taking the displaced azimuth in 0..2 pi alone would swing them
    // round the circle (-10 degrees with no displacement would pass 170).
    const AnimationModel model = make_model({{coord_spherical,
                                              {{1, 90, -10, 0, 0, 0},
                                               {1, 90, 350, 0, 0, 0},
                                               {1, 90, 0, 0, -0.2f, 0},
                                               {1, 90, 359, 0, 0.2f, 0},
                                               {1, 90, 400, 0, 0, 0}}}});
    const Output out = run(model, {1.0f, 1.0f}, 0.5);
    expect_near(out.at(0), {std::cos(-10 * deg), std::sin(-10 * deg), 0}, 1e-5);
    expect_near(out.at(1), {std::cos(350 * deg), std::sin(350 * deg), 0}, 1e-5);
    expect_near(out.at(4), {std::cos(40 * deg), std::sin(40 * deg), 0}, 1e-5);
    // Halfway towards atan2(-0.2, 1) = -11.31 degrees, not towards 348.69.
    const double down = 0.5 * std::atan2(-0.2, 1.0);
    EXPECT_NEAR(std::atan2(out.y[2], out.x[2]), down, 1e-4);
    EXPECT_GT(out.x[2], 0.9);
    // From 359 degrees pushed further round: past the seam, not back through 180.
    EXPECT_GT(out.x[3], 0.9);
}

TEST(DeformNodes, SphericalRadialAndPolarSteps) {
    // On the z axis, pushed along +x by 1 at radius 1: the polar angle goes
    // to 45 degrees and the radius to sqrt 2; at phase 0.5 halfway for both.
    const AnimationModel model = make_model({{coord_spherical, {{1, 0, 0, 1, 0, 0}}}});
    const double rho = 1 + 0.5 * (std::sqrt(2.0) - 1), theta = 22.5 * deg;
    expect_near(run(model, {1.0f, 1.0f}, 0.5).at(0),
                {rho * std::sin(theta), 0, rho * std::cos(theta)}, 1e-5);
}

TEST(DeformNodes, UnknownCoordinateTypeIsCartesian) {
    AnimationModel model = rotated_model();
    const Output cartesian = run(model, {1.5f, 1.0f}, 0.4);
    model.part_coord_type[0] = 7;
    const Output unknown = run(model, {1.5f, 1.0f}, 0.4);
    EXPECT_EQ(unknown.x, cartesian.x);
    EXPECT_EQ(unknown.y, cartesian.y);
    EXPECT_EQ(unknown.z, cartesian.z);
}

TEST(DeformNodes, ReadsTheGivenSlot) {
    AnimationModel model =
        make_model({{coord_cartesian, {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0}}}});
    // Slot 2 of node 1 sits at 2 * 2 + 1.
    model.shape_x[5] = 3.0f;
    const Output out = run(model, {1.0f, 1.0f}, 1.0, 0.0, 0.0, 2 * model.node_count);
    expect_near(out.at(0), {0, 0, 0}, 1e-6);
    expect_near(out.at(1), {4, 1, 1}, 1e-6);
}

TEST(DeformNodes, WritesOnlyNodesCoveredByParts) {
    AnimationModel model = make_model(
        {{coord_cartesian, {}}, {coord_cylindrical, {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}}}});
    model.node_count = 3;  // one node more than the parts cover
    ASSERT_EQ(allocate_node_arrays(model), 1);
    model.local_c1[0] = 1.0f;
    model.local_c1[1] = 2.0f;
    Output out(3, 99.0f);
    deform_nodes(model, {1.0f, 1.0f}, 0, 0, 0.5, 0, out.x.data(), out.y.data(), out.z.data());
    EXPECT_FLOAT_EQ(out.x[0], 1.0f);
    EXPECT_FLOAT_EQ(out.x[1], 2.0f);
    EXPECT_EQ(out.x[2], 99.0f);
}

TEST(DeformNodes, PartCountsBeyondTheNodeArraysStopAtTheirEnd) {
    AnimationModel model = make_model({{coord_cartesian, {{1, 0, 0, 0, 0, 0}}}});
    model.part_node_count[0] = 5;  // more than the one allocated node
    model.part_count = 2;
    model.part_node_count[1] = 5;
    const Output out = run(model, {1.0f, 1.0f}, 0.5);  // sized 1: ASan guards the end
    EXPECT_FLOAT_EQ(out.x[0], 1.0f);
}

// A slot offset comes from a slot index of kinor's own: one outside the
// shape arrays is a fault, which stops the program before it reads past them.
TEST(DeformNodes, SlotOffsetsOutsideTheShapeArraysAreAFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const AnimationModel model = make_model({{coord_cartesian, {{1, 0, 0, 0, 0, 0}}}});
    for (int offset : {-1, 4}) {
        Output out(1, 99.0f);
        EXPECT_DEATH(deform_nodes(model, {1.0f, 1.0f}, 0, 0, 1.0, offset, out.x.data(),
                                  out.y.data(), out.z.data()),
                     "kinor assertion failed: slot_inside")
            << offset;
    }
    Output out(1, 99.0f);
    deform_nodes(model, {1.0f, 1.0f}, 0, 0, 1.0, 3, out.x.data(), out.y.data(), out.z.data());
    EXPECT_NE(out.x[0], 99.0f) << "the fourth slot of one node is inside";
}

TEST(DeformNodes, UnnormalisedSceneGivesZerosNotNaN) {
    const AnimationModel model = rotated_model();
    const Output out = run(model, {0.0f, 0.0f}, 1.0);
    for (int n = 0; n < model.node_count; ++n) {
        EXPECT_EQ(out.x[n], 0.0f);
        EXPECT_EQ(out.y[n], 0.0f);
        EXPECT_EQ(out.z[n], 0.0f);
    }
}

}  // namespace
}  // namespace kinor

namespace kinor {
namespace {

// Round parts are worked in blocks of nodes; a node must come out the same
// wherever it falls in a block, including the ragged last block.
TEST(DeformNodes, LargePartsMatchNodeByNode) {
    for (int type : {coord_cylindrical, coord_spherical}) {
        SCOPED_TRACE(type);
        std::vector<Node> nodes;
        for (int i = 0; i < 301; ++i)
            nodes.push_back({1.0f + (i % 7), static_cast<float>(i * 1.3 - 200),
                             static_cast<float>(i * 0.7 - 30), 0.3f * ((i % 5) - 2),
                             0.2f * ((i % 3) - 1), 0.1f * (i % 4)});
        const AnimationModel model = make_model({{coord_cartesian, {nodes[0]}}, {type, nodes}});
        const ModuleScales scales{1.5f, 0.7f};
        const Output all = run(model, scales, 0.6);
        for (int i = 0; i < 301; ++i) {
            const AnimationModel single = make_model({{type, {nodes[i]}}});
            const Output one = run(single, scales, 0.6);
            EXPECT_FLOAT_EQ(all.x[i + 1], one.x[0]) << i;
            EXPECT_FLOAT_EQ(all.y[i + 1], one.y[0]) << i;
            EXPECT_FLOAT_EQ(all.z[i + 1], one.z[0]) << i;
        }
    }
}

// Parts large enough to be deformed in pieces on several threads give every
// node exactly what it gets alone, at the pieces' seams too.
TEST(DeformNodes, PartsSpreadOverTheCoresMatchNodeByNode) {
    constexpr int count = 50000;
    for (int type : {coord_cartesian, coord_cylindrical, coord_spherical}) {
        SCOPED_TRACE(type);
        std::vector<Node> nodes;
        nodes.reserve(count);
        for (int i = 0; i < count; ++i)
            nodes.push_back({2.0f + (i % 11), static_cast<float>((i % 719) * 0.5 - 180),
                             static_cast<float>((i % 541) * 0.66 - 180), 0.3f * ((i % 5) - 2),
                             0.2f * ((i % 3) - 1), 0.1f * (i % 4)});
        const AnimationModel model = make_model({{type, nodes}});
        const ModuleScales scales{1.5f, 0.7f};
        const Output all = run(model, scales, 0.6, 2.0, 1.0);
        std::vector<int> checked;
        for (int i = 0; i < count; i += 997) checked.push_back(i);
        for (int seam = 16384; seam < count; seam += 16384)
            for (int d = -2; d <= 2; ++d) checked.push_back(seam + d);
        checked.push_back(count - 1);
        for (int i : checked) {
            const Output one = run(make_model({{type, {nodes[i]}}}), scales, 0.6, 2.0, 1.0);
            EXPECT_EQ(all.x[i], one.x[0]) << i;
            EXPECT_EQ(all.y[i], one.y[0]) << i;
            EXPECT_EQ(all.z[i], one.z[0]) << i;
        }
    }
}

}  // namespace
}  // namespace kinor

namespace kinor {
namespace {

struct Call {
    ModuleScales scales{1.5f, 0.7f};
    double zoom_exponent = 1.0;
    double amplitude_exponent = 2.0;
};

// The round parts' rest state is kept in the model between calls. After each
// kind of change, a model that deformed before must give bit for bit what a
// model that never deformed gives, for the rest frame (the cached positions)
// and a moving one (the cached angles).
TEST(DeformNodes, CachedRestStateFollowsEveryChange) {
    struct Change {
        const char* name;
        void (*apply)(AnimationModel&, Call&);
    };
    const Change changes[] = {
        {"zoom", [](AnimationModel&, Call& c) { c.zoom_exponent = 4.0; }},
        {"multi-mode layout", [](AnimationModel& m, Call&) { m.layout = layout_multi_mode; }},
        {"three projections", [](AnimationModel& m, Call&) { m.layout = layout_projections; }},
        {"scene scale", [](AnimationModel&, Call& c) { c.scales.scene_scale = 2.5f; }},
        {"first centre",
         [](AnimationModel& m, Call&) {
             m.first_center = {1.0f, 2.0f, -3.0f};
         }},
        {"part origin", [](AnimationModel& m, Call&) { m.part_origin_y[1] += 2.0f; }},
        {"part axes",
         [](AnimationModel& m, Call&) {
             for (int column = 0; column < 3; ++column)
                 std::swap(m.part_matrix[0][column][2], m.part_matrix[1][column][2]);
         }},
        {"part type", [](AnimationModel& m, Call&) { m.part_coord_type[1] = coord_spherical; }},
        {"part node counts",
         [](AnimationModel& m, Call&) {
             m.part_node_count[1] = 1;  // node 3 moves into the spherical part
             m.part_node_count[2] = 3;
         }},
        {"coordinates rewritten in place",
         [](AnimationModel& m, Call&) {
             for (int n = 2; n < m.node_count; ++n) {
                 m.local_c1[n] += 0.5f;
                 m.local_c2[n] += 25.0f;
                 m.local_c3[n] -= 40.0f;
             }
             invalidate_rest_cache(m);
         }},
        {"new geometry in new arrays",
         [](AnimationModel& m, Call&) {
             ASSERT_EQ(allocate_node_arrays(m), 1);
             for (int n = 0; n < m.node_count; ++n) {
                 m.local_c1[n] = 1.0f + n;
                 m.local_c2[n] = 17.0f * n;
                 m.local_c3[n] = 30.0f - 11.0f * n;
                 m.shape_x[n] = 0.1f * n;
                 m.shape_y[n] = -0.2f;
                 m.shape_z[n] = 0.3f;
             }
         }},
    };
    for (const Change& change : changes) {
        for (double phase : {0.0, 0.6}) {
            SCOPED_TRACE(change.name);
            SCOPED_TRACE(phase);
            Call call;
            AnimationModel cached = rotated_model();
            run(cached, call.scales, phase, call.zoom_exponent, call.amplitude_exponent);
            change.apply(cached, call);
            const Output after =
                run(cached, call.scales, phase, call.zoom_exponent, call.amplitude_exponent);

            Call fresh_call;
            AnimationModel fresh = rotated_model();
            change.apply(fresh, fresh_call);
            const Output expected = run(fresh, fresh_call.scales, phase, fresh_call.zoom_exponent,
                                        fresh_call.amplitude_exponent);
            EXPECT_EQ(after.x, expected.x);
            EXPECT_EQ(after.y, expected.y);
            EXPECT_EQ(after.z, expected.z);
        }
    }
}

// A complex slot's displacement Re(phi z) = Re(phi) c - Im(phi) s is worked
// out inside the loops of every part type: the same as deforming that
// displacement given directly, and at z = 1 the real part bit for bit.
TEST(DeformNodes, ComplexSlotMovesByTheRealPartOfPhiZ) {
    AnimationModel model = rotated_model();
    const int slot = 1, n = model.node_count;
    ASSERT_EQ(begin_complex_slot(model, slot), 1);
    for (int i = 0; i < n; ++i) {
        model.shape_x[slot * n + i] = 0.3f - 0.1f * i;
        model.shape_y[slot * n + i] = 0.2f * i;
        model.shape_z[slot * n + i] = -0.5f;
        model.shape_imag_x[slot * n + i] = 0.7f;
        model.shape_imag_y[slot * n + i] = -0.4f * i;
        model.shape_imag_z[slot * n + i] = 0.25f * (i % 3);
    }
    const ModuleScales scales{1.5f, 0.7f};
    for (double theta : {0.0, 0.8, pi / 2, 2.5, -1.9}) {
        SCOPED_TRACE(theta);
        const double c = theta == 0.0 ? 1.0 : std::cos(theta);
        const double s = theta == 0.0 ? 0.0 : std::sin(theta);
        Output complex(n);
        deform_complex_nodes(model, scales, 1.0, 2.0, c, s, slot * n, complex.x.data(),
                             complex.y.data(), complex.z.data());
        std::vector<float> sx(n), sy(n), sz(n);
        for (int i = 0; i < n; ++i) {
            const int k = slot * n + i;
            sx[i] = static_cast<float>(model.shape_x[k] * c - model.shape_imag_x[k] * s);
            sy[i] = static_cast<float>(model.shape_y[k] * c - model.shape_imag_y[k] * s);
            sz[i] = static_cast<float>(model.shape_z[k] * c - model.shape_imag_z[k] * s);
        }
        Output direct(n);
        deform_nodes_by(model, scales, 1.0, 2.0, 1.0, sx.data(), sy.data(), sz.data(),
                        direct.x.data(), direct.y.data(), direct.z.data());
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE(i);
            expect_near(complex.at(i), direct.at(i), 1e-5);
            if (theta == 0.0) {
                EXPECT_EQ(complex.x[i], direct.x[i]);
                EXPECT_EQ(complex.y[i], direct.y[i]);
                EXPECT_EQ(complex.z[i], direct.z[i]);
            }
        }
    }
    // A real slot is no complex one: nothing is written.
    Output untouched(n, 99.0f);
    deform_complex_nodes(model, scales, 1.0, 2.0, 0.5, 0.5, 0, untouched.x.data(),
                         untouched.y.data(), untouched.z.data());
    EXPECT_EQ(untouched.x, std::vector<float>(n, 99.0f));
}

}  // namespace
}  // namespace kinor
