#include <gtest/gtest.h>

#include "model/animation_model.h"

namespace kinor {
namespace {

TEST(NodeArrays, AllocatedZeroFilledWithSlotArraysFourTimesLonger) {
    AnimationModel model;
    model.node_count = 7;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    EXPECT_TRUE(has_node_arrays(model));
    EXPECT_EQ(model.allocated_node_count, 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(model.local_c1[i], 0.0f);
        EXPECT_EQ(model.node_z[i], 0.0f);
        EXPECT_EQ(model.extreme_z[i], 0.0f);
    }
    for (int i = 0; i < 28; ++i) {
        EXPECT_EQ(model.shape_x[i], 0.0f);
        EXPECT_EQ(model.shape_sign[i], 0.0f);
    }
}

TEST(NodeArrays, ReleaseIsSafeAtEveryStage) {
    AnimationModel fresh;
    release_node_arrays(fresh);  // before anything was allocated
    release_node_arrays(fresh);
    EXPECT_FALSE(has_node_arrays(fresh));

    AnimationModel model;
    model.node_count = 3;
    ASSERT_EQ(allocate_node_arrays(model), 1);
    model.plane_points = zeroed_array<int>(4);
    model.plane_point_count = zeroed_array<int>(2);
    model.planes_loaded = 1;
    release_node_arrays(model);
    EXPECT_FALSE(model.node_x);
    EXPECT_FALSE(model.shape_sign);
    EXPECT_FALSE(model.plane_points);
    EXPECT_EQ(model.planes_loaded, 0);
    EXPECT_EQ(model.allocated_node_count, 0);
    release_node_arrays(model);  // a second release does nothing
}

TEST(NodeArrays, PlaneArraysKeptWhenNotMarkedLoaded) {
    // The plane command may own arrays of its own sizes before a plane set
    // is marked loaded; only a loaded set goes with the node arrays.
    AnimationModel model;
    model.plane_points = zeroed_array<int>(4);
    release_node_arrays(model);
    EXPECT_TRUE(model.plane_points);
}

TEST(NodeArrays, PlaneCapacitiesFollowTheNodeCount) {
    struct Case {
        int nodes, points, planes;
    };
    const Case cases[] = {
        {0, 0, 0},
        {1, 24, 4},
        {99, 2376, 4 * 148},
        {100, 2000, 400},
        {10000, 200000, 40000},
        {10001, 160016, 40004},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(plane_points_capacity_for(c.nodes), c.points) << c.nodes;
        EXPECT_EQ(plane_capacity_for(c.nodes), c.planes) << c.nodes;
    }
}

}  // namespace
}  // namespace kinor
