// The viewing directions, fit all and the zoom about the pointer as numbers:
// each direction turns the structure so that the named side faces the
// viewer, a fit fills the view and centres the structure, and a zoom about a
// point keeps that point where it was.
#include "engine/view_presets.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "interface/command_ids.h"

namespace kinor {
namespace {

using Vec = std::array<double, 3>;

// A node turned as the view turns it: x, then y, then z (glRotate order,
// so z acts first on the node).
Vec turned(const std::array<int, 3>& angles, Vec v) {
    constexpr double radians = std::numbers::pi / 180.0;
    const auto about = [](Vec p, int axis, double a) {
        const double c = std::cos(a), s = std::sin(a);
        const int i = (axis + 1) % 3, j = (axis + 2) % 3;
        Vec out = p;
        out[i] = c * p[i] - s * p[j];
        out[j] = s * p[i] + c * p[j];
        return out;
    };
    v = about(v, 2, angles[2] * radians);
    v = about(v, 1, angles[1] * radians);
    return about(v, 0, angles[0] * radians);
}

void expect_near(const Vec& actual, const Vec& expected, double tolerance) {
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(actual[k], expected[k], tolerance) << "component " << k;
}

TEST(ViewPresets, EachDirectionTurnsItsSideTowardsTheViewerWithZUp) {
    struct Case {
        unsigned command;
        Vec towards_viewer;  // in model axes
        Vec up;              // in model axes: shown upwards
    };
    const double third = 1.0 / std::sqrt(3.0);
    const Case cases[] = {
        {cmd::view_front, {0, -1, 0}, {0, 0, 1}},
        {cmd::view_back, {0, 1, 0}, {0, 0, 1}},
        {cmd::view_left, {-1, 0, 0}, {0, 0, 1}},
        {cmd::view_right, {1, 0, 0}, {0, 0, 1}},
        {cmd::view_top, {0, 0, 1}, {0, 1, 0}},
        {cmd::view_bottom, {0, 0, -1}, {0, -1, 0}},
        {cmd::view_isometric, {third, -third, third}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const auto angles = view_preset_angles(c.command);
        ASSERT_TRUE(angles.has_value());
        for (int a : *angles) {
            EXPECT_GE(a, 0);
            EXPECT_LT(a, 360);
        }
        // The isometric angles are whole degrees: within a degree.
        const double tolerance = c.command == cmd::view_isometric ? 0.02 : 1e-12;
        expect_near(turned(*angles, c.towards_viewer), {0, 0, 1}, tolerance);
        if (c.command != cmd::view_isometric) {
            expect_near(turned(*angles, c.up), {0, 1, 0}, tolerance);
        } else {
            // z stays upright on screen: no sideways lean.
            const Vec up = turned(*angles, c.up);
            EXPECT_NEAR(up[0], 0.0, 1e-12);
            EXPECT_GT(up[1], 0.8);
        }
    }
    EXPECT_FALSE(view_preset_angles(cmd::fit_all).has_value());
    EXPECT_FALSE(view_preset_angles(0).has_value());
}

TEST(FitView, FillsTheTighterAxisAndCentresTheBox) {
    // A box 4 wide and 1 high around (3, -2), seen at zoom exponent 2, in a
    // volume of half extents 10 x 5: the width is the tighter axis.
    const std::vector<float> x = {1.0f, 5.0f, 3.0f}, y = {-2.5f, -1.5f, -2.0f};
    const ViewFit fit = fit_view(x, y, 2.0, 10.0f, 5.0f);
    const double ratio = std::pow(zoom_step_ratio(), fit.zoom_exponent - 2.0);
    EXPECT_NEAR(4.0 * ratio, fit_fill * 20.0, 1e-9);
    // The box's centre lands on the view's centre after the zoom and pan.
    EXPECT_NEAR(3.0 * ratio + fit.pan_x, 0.0, 1e-9);
    EXPECT_NEAR(-2.0 * ratio + fit.pan_y, 0.0, 1e-9);

    // A tall box is fitted by its height.
    const std::vector<float> tall_x = {0.0f, 1.0f}, tall_y = {-4.0f, 4.0f};
    const ViewFit tall = fit_view(tall_x, tall_y, 0.0, 10.0f, 5.0f);
    EXPECT_NEAR(8.0 * std::pow(zoom_step_ratio(), tall.zoom_exponent), fit_fill * 10.0, 1e-9);
}

TEST(FitView, PassesOverPointsThatAreNotFiniteAndFallsBackWithoutABox) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> x = {nan, -1.0f, 1.0f, inf}, y = {0.0f, -1.0f, 1.0f, 0.0f};
    const ViewFit fit = fit_view(x, y, 0.0, 1.0f, 1.0f);
    EXPECT_NEAR(2.0 * std::pow(zoom_step_ratio(), fit.zoom_exponent), fit_fill * 2.0, 1e-9);
    EXPECT_NEAR(fit.pan_x, 0.0, 1e-12);

    struct Case {
        std::vector<float> x, y;
    };
    const Case none[] = {{{}, {}}, {{nan}, {nan}}, {{2.0f, 2.0f}, {3.0f, 3.0f}}};
    for (const Case& c : none) {
        const ViewFit f = fit_view(c.x, c.y, 7.0, 1.0f, 1.0f);
        EXPECT_EQ(f.zoom_exponent, 0.0);
        EXPECT_EQ(f.pan_x, 0.0);
        EXPECT_EQ(f.pan_y, 0.0);
    }
    // A line of points along one axis is fitted by that axis alone.
    const std::vector<float> flat_x = {-1.0f, 1.0f}, flat_y = {0.5f, 0.5f};
    const ViewFit flat = fit_view(flat_x, flat_y, 0.0, 2.0f, 1.0f);
    const double ratio = std::pow(zoom_step_ratio(), flat.zoom_exponent);
    EXPECT_NEAR(2.0 * ratio, fit_fill * 4.0, 1e-9);
    EXPECT_NEAR(0.5 * ratio + flat.pan_y, 0.0, 1e-9);
}

TEST(ZoomAboutPointer, KeepsThePointUnderThePointerInPlace) {
    const double pan_x = 3.0, pan_y = -1.0, ratio = 1.05 * 1.05;
    for (const auto& point : {std::array<double, 2>{0.0, 0.0}, std::array<double, 2>{7.5, 2.0},
                              std::array<double, 2>{-4.0, -6.0}}) {
        // The structure's point under the pointer before the zoom...
        const double qx = point[0] - pan_x, qy = point[1] - pan_y;
        const auto pan = pan_zoomed_about(pan_x, pan_y, point[0], point[1], ratio);
        // ...is there after it, the zoom scaling about the view's centre.
        EXPECT_NEAR(qx * ratio + pan[0], point[0], 1e-12);
        EXPECT_NEAR(qy * ratio + pan[1], point[1], 1e-12);
    }
}

TEST(ZoomAboutPointer, WindowPixelsMapToTheViewVolume) {
    // 800 x 600 pixels showing +-4 x +-3: pixel centres, y upwards.
    const auto top_left = window_to_view_volume(0, 0, 800, 600, 4.0f, 3.0f);
    EXPECT_NEAR(top_left[0], -4.0 + 0.005, 1e-12);
    EXPECT_NEAR(top_left[1], 3.0 - 0.005, 1e-12);
    const auto centre = window_to_view_volume(400, 300, 800, 600, 4.0f, 3.0f);
    EXPECT_NEAR(centre[0], 0.005, 1e-12);
    EXPECT_NEAR(centre[1], -0.005, 1e-12);
    // A window of no size counts as one pixel.
    const auto none = window_to_view_volume(0, 0, 0, 0, 1.0f, 1.0f);
    EXPECT_TRUE(std::isfinite(none[0]) && std::isfinite(none[1]));
}

}  // namespace
}  // namespace kinor
