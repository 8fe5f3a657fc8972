// The orientation through the whole window: a drag in the view turns the
// panel's angles and the next paint draws the structure turned by them; the
// continuous turn of the panel's sliders advances the angle paint by paint.
#include <array>
#include <cmath>
#include <numbers>

#include "platform/controls.h"
#include "platform/message.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/view_arrangement.h"
#include "views/aniview/aniview.h"
#include "views/panel/para_view.h"

namespace {

using namespace paint_test;

constexpr int line_tolerance = 40;  // smoothed lines, as in the other pictures
constexpr double degree = std::numbers::pi / 180.0;

// Where the single view shows a model point: the view turns it about z,
// then y, then x (the rotations are applied x first on the matrix stack),
// and projects it straight onto its x-y plane.
std::array<double, 2> turned(const std::array<double, 3>& p, double rx, double ry, double rz) {
    const double cz = std::cos(rz * degree), sz = std::sin(rz * degree);
    const double x1 = cz * p[0] - sz * p[1], y1 = sz * p[0] + cz * p[1], z1 = p[2];
    const double cy = std::cos(ry * degree), sy = std::sin(ry * degree);
    const double x2 = cy * x1 + sy * z1, y2 = y1, z2 = -sy * x1 + cy * z1;
    const double cx = std::cos(rx * degree), sx = std::sin(rx * degree);
    return {x2, cx * y2 - sx * z2};
}

class PaintTurn : public PaintTest {
  protected:
    kinor::CParaView& panel() const { return *view->panel(); }
    void drag(int dx, int dy) {
        const auto send = [this](unsigned message, int x, int y) {
            view->send_message(message, 0, platform::pack_point(x, y));
        };
        send(platform::msg::left_button_down, 40, 40);
        send(platform::msg::mouse_move, 40 + dx, 40 + dy);
        send(platform::msg::left_button_up, 40 + dx, 40 + dy);
    }
};

TEST_F(PaintTurn, AfterADragTheStructureIsDrawnTurnedByThePanelsAngles) {
    app->values.saved_x_angle = app->values.saved_y_angle = app->values.saved_z_angle = 0;
    ASSERT_NE(open("beam", "beam"), nullptr);
    ASSERT_NE(view->panel(), nullptr);
    paint();
    ASSERT_EQ(view->animation().view_mode, kinor::view_structure);

    drag(25, 35);  // turns about the view's y and x axes at once
    paint();
    const auto& m = view->animation();
    // The paint drew with the angles the drag left in the panel.
    EXPECT_EQ(m.rotation_x, panel().x_angle);
    EXPECT_EQ(m.rotation_y, panel().y_angle);
    EXPECT_EQ(m.rotation_z, panel().z_angle);
    ASSERT_NE(m.rotation_x, 0.0);
    ASSERT_NE(m.rotation_y, 0.0);

    // Every node that lies inside the picture has line pixels within one
    // pixel of where the turned model puts it; and enough nodes sit far
    // from where the unturned model would put them for the check to tell
    // (those near the beam's middle move little).
    int checked = 0, moved = 0;
    for (int i = 0; i < m.node_count; ++i) {
        const std::array<double, 3> p{m.frame_x[i], m.frame_y[i], m.frame_z[i]};
        const std::array<double, 2> q = turned(p, m.rotation_x, m.rotation_y, m.rotation_z);
        const int px = pixel_x(static_cast<float>(q[0])), py = pixel_y(static_cast<float>(q[1]));
        if (px < 2 || py < 20 || px >= width_ - 2 || py >= height_ - 2) continue;
        ++checked;
        EXPECT_GT(count_near(px - 1, py - 1, px + 2, py + 2, pixel_of(line_color), line_tolerance),
                  0)
            << "node " << i + 1 << " at pixel " << px << ", " << py;
        const int ux = pixel_x(m.frame_x[i]), uy = pixel_y(m.frame_y[i]);
        if (std::abs(ux - px) + std::abs(uy - py) > 6) ++moved;
    }
    EXPECT_GT(checked, 20);
    EXPECT_GT(moved, checked / 3);
}

TEST_F(PaintTurn, ForwardXTurnAtSpeed15AddsOneDegreePerPaintInTheAnimation) {
    app->values.saved_x_angle = 358;
    app->values.saved_y_angle = 10;
    app->values.saved_z_angle = 20;
    ASSERT_NE(open("beam", "beam"), nullptr);
    ASSERT_NE(view->panel(), nullptr);
    auto* slider = panel().control<platform::TrackbarControl>(17031);
    ASSERT_NE(slider, nullptr);

    // Outside the animation the slider setting turns nothing.
    slider->user_release_at(2);
    ASSERT_EQ(panel().x_turn, 2);
    paint();
    EXPECT_EQ(view->animation().rotation_x, 358.0);

    main.execute_command(32830);  // animation in the single view
    ASSERT_EQ(view->animation().frames_per_half_swing, 15);
    const double expected_x[] = {359, 360, 1, 2};  // 361 wraps to 1
    for (double x : expected_x) {
        paint();
        ASSERT_EQ(view->animation().view_mode, kinor::view_animation);
        EXPECT_EQ(view->animation().rotation_x, x);
        EXPECT_EQ(panel().x_angle, static_cast<int>(x));
        EXPECT_EQ(view->animation().rotation_y, 10.0);
        EXPECT_EQ(view->animation().rotation_z, 20.0);
    }
    // Only the angle fields turn: the edit box and the host's angle stay.
    EXPECT_EQ(panel().control<platform::EditControl>(1008)->text(), "358");
    EXPECT_EQ(app->values.published_x_angle, 358);

    // Back to still: the angle stays where the turn left it.
    slider->user_release_at(1);
    paint();
    paint();
    EXPECT_EQ(view->animation().rotation_x, 358.0) << "a slider release reads the edit boxes again";
}

}  // namespace
