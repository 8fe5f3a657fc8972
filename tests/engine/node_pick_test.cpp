// Picking a node: where a node lands in the window under a sub-view's
// transform, the nearest drawn node within the radius, and what the status
// bar says of it (label, part, global place, displacement).
#include "engine/node_pick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kinor {
namespace {

// glOrtho(-hw, hw, -hh, hh, -10, 10) over a viewport of w x h, no model-view turn.
PickTransform ortho(double hw, double hh, int w, int h, double pan_x = 0.0) {
    PickTransform t;
    t.modelview = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, pan_x, 0, 0, 1};
    t.projection = {1.0 / hw, 0, 0, 0, 0, 1.0 / hh, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};
    t.viewport = {0, 0, w, h};
    return t;
}

// Three nodes in one Cartesian part at (0,0), (1,0) and (0,1), part origin
// moved by (10, 20, 30).
struct ThreeNodes {
    AnimationModel model;
    ThreeNodes() {
        model.node_count = 3;
        EXPECT_EQ(allocate_node_arrays(model), 1);
        model.part_count = 1;
        model.part_node_count[0] = 3;
        model.part_coord_type[0] = coord_cartesian;
        model.part_origin_x[0] = 10.0f;
        model.part_origin_y[0] = 20.0f;
        model.part_origin_z[0] = 30.0f;
        for (int r = 0; r < 3; ++r) model.part_matrix[r][r][0] = 1.0f;
        model.part_node_begin = 0;
        model.part_node_end = 3;
        const float xs[3] = {0, 1, 0}, ys[3] = {0, 0, 1};
        for (int i = 0; i < 3; ++i) {
            model.local_c1[i] = model.frame_x[i] = xs[i];
            model.local_c2[i] = model.frame_y[i] = ys[i];
            model.local_c3[i] = model.frame_z[i] = 0.0f;
        }
    }
};

TEST(NodePick, ProjectsToWindowPixelsCountedFromTheTop) {
    const PickTransform t = ortho(2.0, 1.0, 400, 200);
    const auto centre = project_to_window(t, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(centre);
    EXPECT_NEAR((*centre)[0], 200.0, 1e-9);
    EXPECT_NEAR((*centre)[1], 100.0, 1e-9);
    // +y is up in the volume, down in window rows.
    const auto upper_right = project_to_window(t, 2.0f, 1.0f, 0.0f);
    ASSERT_TRUE(upper_right);
    EXPECT_NEAR((*upper_right)[0], 400.0, 1e-9);
    EXPECT_NEAR((*upper_right)[1], 0.0, 1e-9);
    // The pan of the model-view matrix moves the point.
    const auto panned = project_to_window(ortho(2.0, 1.0, 400, 200, 1.0), 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR((*panned)[0], 300.0, 1e-9);
    // A degenerate projection gives nothing rather than an infinite pixel.
    PickTransform none = t;
    none.projection[15] = 0.0;
    EXPECT_FALSE(project_to_window(none, 0.0f, 0.0f, 0.0f));
}

TEST(NodePick, FindsTheNearestDrawnNodeWithinTheRadius) {
    ThreeNodes nodes;
    AnimationModel& m = nodes.model;
    // One unit is 100 pixels: node 1 at (200, 100), node 2 at (300, 100),
    // node 3 at (200, 0).
    const PickTransform t = ortho(2.0, 1.0, 400, 200);
    struct Case {
        int px, py;
        int expected;  // -1: none
    };
    const Case cases[] = {
        {199, 99, 0}, {296, 103, 1}, {205, 2, 2}, {250, 100, -1}, {199, 99 + 9, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
        const auto found =
            nearest_node(m, t, m.frame_x.get(), m.frame_y.get(), m.frame_z.get(), c.px, c.py);
        if (c.expected < 0) {
            EXPECT_FALSE(found);
        } else {
            ASSERT_TRUE(found);
            EXPECT_EQ(found->index, c.expected);
            EXPECT_LE(found->distance, pick_radius);
        }
    }
    // A node of a part not displayed is not picked.
    m.part_node_begin = 1;
    const auto outside =
        nearest_node(m, t, m.frame_x.get(), m.frame_y.get(), m.frame_z.get(), 199, 99);
    EXPECT_FALSE(outside);
    EXPECT_FALSE(nearest_node(m, t, nullptr, nullptr, nullptr, 199, 99));
}

TEST(NodePick, ReportsLabelPartPlaceAndDisplacement) {
    ThreeNodes nodes;
    AnimationModel& m = nodes.model;
    m.node_labels = {101, 102, 103};
    // Before any mode: the place alone, in global coordinates.
    EXPECT_EQ(pick_report(m, 1, 0, 1, true), "Node 102, part 1: x 11, y 20, z 30");
    // Node 2 of slot 0 moves by (3, 0, -4): 5 is the largest a slot holds.
    m.mode_count = 2;
    m.shape_x[1] = 3.0f;
    m.shape_z[1] = -4.0f;
    EXPECT_EQ(pick_report(m, 1, 0, 2, true),
              "Node 102, part 1: x 11, y 20, z 30; mode 2: |d| 100.0 % of the largest "
              "(d1 60.0, d2 0.0, d3 -80.0 %)");
    // The Chinese text names the same numbers.
    const std::string chinese = pick_report(m, 1, 0, 2, false);
    EXPECT_NE(chinese.find("节点 102"), std::string::npos) << chinese;
    EXPECT_NE(chinese.find("100.0"), std::string::npos) << chinese;

    // A complex slot: phases of each component.
    ASSERT_EQ(allocate_imaginary_arrays(m), 1);
    m.slot_complex[0] = 1;
    m.shape_x[2] = 0.0f;
    m.shape_imag_x[2] = 2.5f;  // +90 degrees
    m.shape_y[2] = -2.5f;      // 180 degrees
    const std::string complex = pick_report(m, 2, 0, 1, true);
    EXPECT_NE(complex.find("mode 1 (complex): |d| 70.7 % of the largest, phase x 90.0, y 180.0"),
              std::string::npos)
        << complex;
    // Native nodes are numbered 1..n.
    m.node_labels.clear();
    EXPECT_EQ(pick_report(m, 0, 0, 1, true).rfind("Node 1, part 1: x 10, y 20, z 30", 0), 0u);
}

}  // namespace
}  // namespace kinor
