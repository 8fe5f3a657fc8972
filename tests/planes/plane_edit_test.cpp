// Set, Delete and the shown points of the plane dialog over a plain model.
#include "ui/plane_edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace kinor {
namespace {

struct Plane {
    std::vector<int> points;
    std::uint32_t color = 0x00FF00;
};

// A model of `nodes` nodes whose plane set was prepared by the dialog and
// then given `planes` through Set.
AnimationModel model_with(int nodes, const std::vector<Plane>& planes = {}) {
    AnimationModel model;
    model.node_count = nodes;
    EXPECT_TRUE(prepare_plane_arrays(model));
    for (const Plane& plane : planes) {
        PlaneEditPoints typed{};
        std::copy(plane.points.begin(), plane.points.end(), typed.begin());
        EXPECT_EQ(
            set_plane(model, model.plane_count + 1, model.plane_count + 1, typed, plane.color),
            PlaneEditResult::done);
    }
    return model;
}

std::vector<int> points_of(const AnimationModel& model, int plane_number) {
    const std::span<const int> points = stored_plane_points(model, plane_number);
    return {points.begin(), points.end()};
}

std::vector<int> firsts(const AnimationModel& model) {
    return {model.plane_first.get(), model.plane_first.get() + model.plane_count};
}

PlaneEditPoints typed(std::initializer_list<int> values) {
    PlaneEditPoints points{};
    std::copy(values.begin(), values.end(), points.begin());
    return points;
}

TEST(PlaneArrays, DialogSizesByNodeCount) {
    struct Case {
        int nodes, points, planes;
    };
    const Case cases[] = {
        {1, 6, 1},       {12, 72, 18},          {99, 594, 148},
        {100, 500, 100}, {10000, 50000, 10000}, {10001, 40004, 10001},
    };
    for (const Case& c : cases) {
        AnimationModel model;
        model.node_count = c.nodes;
        ASSERT_TRUE(prepare_plane_arrays(model)) << c.nodes;
        EXPECT_EQ(model.plane_points_capacity, c.points) << c.nodes;
        EXPECT_EQ(model.plane_capacity, c.planes) << c.nodes;
        EXPECT_EQ(model.planes_loaded, 1);
        EXPECT_EQ(model.plane_count, 0);
        EXPECT_EQ(model.plane_point_total, 0);
        EXPECT_EQ(model.plane_points[c.points - 1], 0);
    }
}

TEST(PlaneArrays, ModelWithoutNodesGetsNone) {
    AnimationModel model;
    EXPECT_FALSE(prepare_plane_arrays(model));
    EXPECT_EQ(model.planes_loaded, 0);
    EXPECT_FALSE(model.plane_points);
}

TEST(PlaneArrays, LoadedSetIsKeptAndMadeConsistent) {
    // As a plane file read short leaves it: three planes announced, the
    // third never filled in, a header total that does not match.
    AnimationModel model;
    model.node_count = 20;
    model.plane_points_capacity = 40;
    model.plane_capacity = 10;
    model.plane_points = zeroed_array<int>(40);
    model.plane_point_count = zeroed_array<int>(10);
    model.plane_color = zeroed_array<int>(10);
    model.plane_first = zeroed_array<int>(10);
    model.planes_loaded = 1;
    model.plane_count = 3;
    model.plane_point_total = 99;
    model.plane_point_count[0] = 3;
    model.plane_point_count[1] = 4;
    model.plane_first[1] = 3;
    for (int i = 0; i < 7; ++i) model.plane_points[i] = i + 1;

    ASSERT_TRUE(prepare_plane_arrays(model));
    EXPECT_EQ(model.plane_points_capacity, 40);  // the reader's arrays stay
    EXPECT_EQ(model.plane_point_total, 7);
    EXPECT_EQ(firsts(model), (std::vector<int>{0, 3, 7}));
    EXPECT_EQ(points_of(model, 2), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_TRUE(points_of(model, 3).empty());
}

TEST(PlaneEditText, DecimalValues) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"", 0},
        {"12", 12},
        {" 7 ", 7},
        {"-3", -3},
        {"+4", 4},
        {"abc", 0},
        {"12abc", 0},
        {"-", 0},
        {"1 2", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(edit_text_value(c.text), c.value) << '"' << c.text << '"';
}

TEST(PlaneEditText, PlaneNumberHeldToTheOfferedRange) {
    struct Case {
        const char* text;
        int limit, number;
    };
    const Case cases[] = {
        {"0", 4, 1}, {"-2", 4, 1}, {"x", 4, 1}, {"3", 4, 3}, {"4", 4, 4}, {"9", 4, 4}, {"1", 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plane_number_from_text(c.text, c.limit), c.number) << c.text;
}

TEST(PlaneShow, ExistingPlaneAndNewPlanePosition) {
    const AnimationModel model = model_with(12, {{{1, 2, 3, 4}}});
    EXPECT_EQ(points_for_plane(model, 1, 2, 1), typed({1, 2, 3, 4}));
    // The new-plane position prefills from the previous plane.
    EXPECT_EQ(points_for_plane(model, 2, 2, 1), typed({2, 3, 4, 5}));
    // Past the last node the edit stays empty.
    EXPECT_EQ(points_for_plane(model, 2, 2, 10), typed({11, 12, 0, 0}));
    // The first plane of an empty set has nothing to start from.
    EXPECT_EQ(points_for_plane(model_with(12), 1, 1, 1), PlaneEditPoints{});
}

TEST(PlaneShow, LongPlaneShowsItsFirstTwelve) {
    AnimationModel model = model_with(30);
    const int count = 15;
    model.plane_count = 1;
    model.plane_point_count[0] = count;
    for (int i = 0; i < count; ++i) model.plane_points[i] = i + 1;
    make_plane_set_consistent(model);
    EXPECT_EQ(points_for_plane(model, 1, 2, 0), typed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(points_for_plane(model, 2, 2, 0), typed({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(PlaneSet, FirstPlaneFromEmptySet) {
    AnimationModel model = model_with(12);
    ASSERT_EQ(set_plane(model, 1, 1, typed({1, 2, 3, 4}), 0x0000FF), PlaneEditResult::done);
    EXPECT_EQ(model.plane_count, 1);
    EXPECT_EQ(model.plane_point_total, 4);
    EXPECT_EQ(model.plane_color[0], 0x0000FF);
    EXPECT_EQ(points_of(model, 1), (std::vector<int>{1, 2, 3, 4}));
}

TEST(PlaneSet, PointsThatNameNoNodeAreSkipped) {
    AnimationModel model = model_with(100);
    ASSERT_EQ(set_plane(model, 1, 1, typed({5, 0, 0, 7, 500, 9, -4}), 0), PlaneEditResult::done);
    EXPECT_EQ(points_of(model, 1), (std::vector<int>{5, 7, 9}));
    EXPECT_EQ(model.plane_point_total, 3);
}

TEST(PlaneSet, FewerThanThreePointsChangeNothing) {
    AnimationModel model = model_with(12, {{{1, 2, 3}}});
    EXPECT_EQ(set_plane(model, 1, 2, typed({4, 13, 0, 5}), 0), PlaneEditResult::too_few_points);
    EXPECT_EQ(set_plane(model, 2, 2, typed({}), 0), PlaneEditResult::too_few_points);
    EXPECT_EQ(model.plane_count, 1);
    EXPECT_EQ(points_of(model, 1), (std::vector<int>{1, 2, 3}));
}

TEST(PlaneSet, ReplacingMovesTheFollowingPlanes) {
    // Planes of 4, 3 and 5 points; one of them replaced.
    struct Case {
        const char* name;
        int plane;
        PlaneEditPoints replacement;
        std::vector<int> first;
        std::vector<std::vector<int>> points;
    };
    const Case cases[] = {
        {"longer",
         2,
         typed({20, 21, 22, 23, 24, 25}),
         {0, 4, 10},
         {{1, 2, 3, 4}, {20, 21, 22, 23, 24, 25}, {8, 9, 10, 11, 12}}},
        {"shorter",
         1,
         typed({0, 20, 0, 21, 22}),
         {0, 3, 6},
         {{20, 21, 22}, {5, 6, 7}, {8, 9, 10, 11, 12}}},
        {"same length",
         2,
         typed({20, 21, 22}),
         {0, 4, 7},
         {{1, 2, 3, 4}, {20, 21, 22}, {8, 9, 10, 11, 12}}},
        {"last",
         3,
         typed({20, 21, 22, 23, 24, 25, 26}),
         {0, 4, 7},
         {{1, 2, 3, 4}, {5, 6, 7}, {20, 21, 22, 23, 24, 25, 26}}},
    };
    for (const Case& c : cases) {
        AnimationModel model =
            model_with(30, {{{1, 2, 3, 4}, 1}, {{5, 6, 7}, 2}, {{8, 9, 10, 11, 12}, 3}});
        ASSERT_EQ(set_plane(model, c.plane, 4, c.replacement, 0xABCDEF), PlaneEditResult::done)
            << c.name;
        EXPECT_EQ(model.plane_count, 3) << c.name;
        EXPECT_EQ(firsts(model), c.first) << c.name;
        int total = 0;
        for (int j = 0; j < 3; ++j) {
            EXPECT_EQ(points_of(model, j + 1), c.points[j]) << c.name << " plane " << j + 1;
            EXPECT_EQ(model.plane_color[j], j + 1 == c.plane ? 0xABCDEF : j + 1) << c.name;
            total += static_cast<int>(c.points[j].size());
        }
        EXPECT_EQ(model.plane_point_total, total) << c.name;
    }
}

TEST(PlaneDelete, FollowingPlanesMoveDown) {
    AnimationModel model =
        model_with(30, {{{1, 2, 3, 4}, 1}, {{5, 6, 7}, 2}, {{8, 9, 10, 11, 12}, 3}});
    ASSERT_EQ(delete_plane(model, 1), PlaneEditResult::done);
    EXPECT_EQ(model.plane_count, 2);
    EXPECT_EQ(model.plane_point_total, 8);
    EXPECT_EQ(firsts(model), (std::vector<int>{0, 3}));
    EXPECT_EQ(points_of(model, 1), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(points_of(model, 2), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(model.plane_color[0], 2);
    EXPECT_EQ(model.plane_color[1], 3);

    ASSERT_EQ(delete_plane(model, 2), PlaneEditResult::done);  // the last one
    EXPECT_EQ(model.plane_point_total, 3);
    ASSERT_EQ(delete_plane(model, 1), PlaneEditResult::done);
    EXPECT_EQ(model.plane_count, 0);
    EXPECT_EQ(model.plane_point_total, 0);
}

TEST(PlaneDelete, NumbersThatNameNoPlaneChangeNothing) {
    AnimationModel model = model_with(12, {{{1, 2, 3}}});
    for (int n : {0, -1, 2, 50}) EXPECT_EQ(delete_plane(model, n), PlaneEditResult::no_plane) << n;
    EXPECT_EQ(model.plane_count, 1);
    AnimationModel without_planes;
    EXPECT_EQ(delete_plane(without_planes, 1), PlaneEditResult::no_plane);
}

TEST(PlaneSet, FullArraysGrowKeepingEveryPlane) {
    // Two nodes: room for 3 planes and 12 points at first.
    AnimationModel model = model_with(2);
    ASSERT_EQ(model.plane_capacity, 3);
    ASSERT_EQ(model.plane_points_capacity, 12);
    const PlaneEditPoints five = typed({1, 2, 1, 2, 1});
    // Ten planes of five points: past both first capacities.
    for (int p = 1; p <= 10; ++p)
        ASSERT_EQ(set_plane(model, p, p, five, static_cast<std::uint32_t>(p)),
                  PlaneEditResult::done)
            << p;
    EXPECT_EQ(model.plane_count, 10);
    EXPECT_EQ(model.plane_point_total, 50);
    EXPECT_GE(model.plane_capacity, 10);
    EXPECT_GE(model.plane_points_capacity, 50);
    // Growing plane 1 to eight points moves the nine after it, intact.
    ASSERT_EQ(set_plane(model, 1, 11, typed({2, 2, 2, 2, 2, 2, 2, 2}), 0), PlaneEditResult::done);
    EXPECT_EQ(model.plane_point_total, 53);
    for (int p = 2; p <= 10; ++p) {
        EXPECT_EQ(model.plane_first[p - 1], 8 + 5 * (p - 2)) << p;
        EXPECT_EQ(model.plane_color[p - 1], p) << p;
        const std::span<const int> points = stored_plane_points(model, p);
        EXPECT_TRUE(std::equal(points.begin(), points.end(), five.begin())) << p;
    }
}

TEST(PlaneArrays, SizesBeyondTheLimitAreRefusedAndChangeNothing) {
    AnimationModel model = model_with(12, {{{1, 2, 3}}});
    const int* points = model.plane_points.get();
    EXPECT_EQ(reserve_plane_arrays(model, max_plane_entries + 1LL, 1), 0);
    EXPECT_EQ(reserve_plane_arrays(model, 3, max_plane_entries + 1LL), 0);
    EXPECT_EQ(reserve_plane_arrays(model, -1, 1), 0);
    EXPECT_EQ(model.plane_points.get(), points);
    EXPECT_EQ(model.plane_count, 1);
    EXPECT_EQ(stored_plane_points(model, 1).size(), 3u);
    // Room that is there already keeps the arrays where they are.
    EXPECT_EQ(reserve_plane_arrays(model, 3, 1), 1);
    EXPECT_EQ(model.plane_points.get(), points);
    EXPECT_EQ(allocate_plane_arrays(model, max_plane_entries + 1LL, 1), 0);
    EXPECT_FALSE(model.plane_points);
}

TEST(PlaneSet, NumbersOutsideTheOfferedRangeAreRefused) {
    AnimationModel model = model_with(12, {{{1, 2, 3}}});
    EXPECT_EQ(set_plane(model, 0, 2, typed({1, 2, 3}), 0), PlaneEditResult::no_plane);
    EXPECT_EQ(set_plane(model, 3, 3, typed({1, 2, 3}), 0),
              PlaneEditResult::no_plane);  // stale limit
    EXPECT_EQ(model.plane_count, 1);
}

}  // namespace
}  // namespace kinor
