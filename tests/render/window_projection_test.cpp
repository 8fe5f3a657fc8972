// Window positions worked out on the CPU, and the triangles they show can
// light no pixel: only those whose box, widened by GL's rounding, holds no
// pixel centre; every doubtful case is kept.
#include "render/window_projection.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace kinor {
namespace {

using Matrix = std::array<float, 16>;

Matrix identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// glOrtho(left, right, bottom, top, -1, 1), column-major.
Matrix ortho(float left, float right, float bottom, float top) {
    Matrix m = identity();
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    m[10] = -1.0f;
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    return m;
}

// Model units are window pixels in a 200 x 100 view.
WindowProjection pixel_projection(const Matrix& modelview = identity()) {
    const auto p =
        WindowProjection::from_matrices(modelview, ortho(0, 200, 0, 100), {0, 0, 200, 100});
    EXPECT_TRUE(p.has_value());
    return p.value_or(WindowProjection{});
}

ProjectedNodes project(const WindowProjection& p, const std::vector<std::array<float, 3>>& points) {
    std::vector<float> xs, ys, zs;
    for (const auto& q : points) {
        xs.push_back(q[0]);
        ys.push_back(q[1]);
        zs.push_back(q[2]);
    }
    ProjectedNodes nodes;
    nodes.project(p, xs.data(), ys.data(), zs.data(), static_cast<int>(points.size()));
    return nodes;
}

TEST(WindowProjection, MapsModelPointsAsGlDoes) {
    // A 64 x 48 viewport at (10, 20) showing x in [-2, 2] and y in [-1, 1],
    // the model turned a quarter about z and moved by (0.5, 0.25).
    Matrix turned = identity();
    turned[0] = 0;
    turned[1] = 1;
    turned[4] = -1;
    turned[5] = 0;
    turned[12] = 0.5f;
    turned[13] = 0.25f;
    const auto p = WindowProjection::from_matrices(turned, ortho(-2, 2, -1, 1), {10, 20, 64, 48});
    ASSERT_TRUE(p.has_value());
    const ProjectedNodes nodes = project(*p, {{0, 0, 0}, {1, 0, 5}, {0, 0.5f, -3}});
    // (0, 0) -> (0.5, 0.25) in the view; (1, 0) -> (0.5, 1.25); (0, 0.5) -> (0, 0.25).
    const std::array<std::array<double, 2>, 3> expected{{{10 + 32 * 1.25, 20 + 24 * 1.25},
                                                         {10 + 32 * 1.25, 20 + 24 * 2.25},
                                                         {10 + 32 * 1.0, 20 + 24 * 1.25}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(nodes.x[i], expected[i][0], 1e-4) << i;
        EXPECT_NEAR(nodes.y[i], expected[i][1], 1e-4) << i;
        EXPECT_GT(nodes.slack[i], 0.0f) << i;
        EXPECT_LT(nodes.slack[i], 0.05f) << i;
    }
}

TEST(WindowProjection, EstimatesTheWindowAreaFromEveryNthPoint) {
    const WindowProjection p = pixel_projection();
    // Every second point spans 30 x 20 pixels; the points between, and one
    // far outside the window, are not looked at or left out.
    const std::vector<float> xs{10, 500, 40, -7, 25, 3e6f}, ys{5, -90, 25, 80, 15, 0}, zs(6, 0.0f);
    EXPECT_NEAR(p.sampled_box_area(xs.data(), ys.data(), zs.data(), 5, 2), 30.0 * 20.0, 1e-3);
    EXPECT_DOUBLE_EQ(p.sampled_box_area(xs.data(), ys.data(), zs.data(), 6, 5), 0.0);
    EXPECT_DOUBLE_EQ(p.sampled_box_area(xs.data(), ys.data(), zs.data(), 0, 1), 0.0);
}

TEST(WindowProjection, RefusesAPerspectiveMapping) {
    Matrix frustum = ortho(-1, 1, -1, 1);
    frustum[11] = -1.0f;  // w = -z
    frustum[15] = 0.0f;
    EXPECT_FALSE(WindowProjection::from_matrices(identity(), frustum, {0, 0, 64, 64}));
    Matrix odd_modelview = identity();
    odd_modelview[3] = 0.5f;
    EXPECT_FALSE(
        WindowProjection::from_matrices(odd_modelview, ortho(-1, 1, -1, 1), {0, 0, 64, 64}));
}

struct TriangleCase {
    const char* what;
    std::array<std::array<float, 3>, 3> corners;  // window pixels
    bool misses;
};

TEST(TriangleMissesPixelCentres, OnlyWhenNoCentreCanBeInside) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const TriangleCase cases[] = {
        {"inside one pixel, off its centre",
         {{{10.1f, 10.1f, 0}, {10.4f, 10.1f, 0}, {10.1f, 10.4f, 0}}},
         true},
        {"around a centre", {{{10.2f, 10.2f, 0}, {10.9f, 10.3f, 0}, {10.4f, 10.9f, 0}}}, false},
        {"tall and thin between two columns of centres",
         {{{10.6f, 2.0f, 0}, {11.4f, 2.0f, 0}, {11.0f, 90.0f, 0}}},
         true},
        {"wide and flat between two rows of centres",
         {{{3.0f, 20.55f, 7}, {150.0f, 20.6f, -7}, {80.0f, 21.45f, 0}}},
         true},
        {"between centres below and left of the origin",
         {{{-3.4f, -3.4f, 0}, {-3.1f, -3.4f, 0}, {-3.4f, -3.1f, 0}}},
         true},
        {"a hair short of a centre: within GL's rounding",
         {{{10.1f, 10.1f, 0}, {10.495f, 10.1f, 0}, {10.1f, 10.9f, 0}}},
         false},
        {"large, over many centres", {{{0, 0, 0}, {100, 0, 0}, {0, 50, 0}}}, false},
        {"a corner far outside the window",
         {{{10.1f, 10.1f, 0}, {1e6f, 10.2f, 0}, {10.1f, 10.3f, 0}}},
         false},
        {"a corner that is not a number",
         {{{10.1f, 10.1f, 0}, {nan, 10.2f, 0}, {10.1f, 10.3f, 0}}},
         false},
    };
    const WindowProjection p = pixel_projection();
    for (const TriangleCase& c : cases) {
        const ProjectedNodes nodes = project(p, {c.corners.begin(), c.corners.end()});
        EXPECT_EQ(triangle_misses_pixel_centres(nodes, 0, 1, 2), c.misses) << c.what;
        EXPECT_EQ(triangle_misses_pixel_centres(nodes, 2, 0, 1), c.misses) << c.what << " (turned)";
    }
}

TEST(TriangleMissesPixelCentres, KeepsTrianglesFarFromTheOriginMovedBack) {
    // Nodes a million units out, moved back into the view: in single
    // precision GL cannot place them within a pixel, so nothing is left out.
    Matrix moved_back = identity();
    moved_back[12] = -1e6f;
    const WindowProjection p = pixel_projection(moved_back);
    const ProjectedNodes nodes =
        project(p, {{1e6f + 10.1f, 10.1f, 0}, {1e6f + 10.4f, 10.1f, 0}, {1e6f + 10.1f, 10.4f, 0}});
    EXPECT_FALSE(triangle_misses_pixel_centres(nodes, 0, 1, 2));
}

}  // namespace
}  // namespace kinor
