// Pictures of complex mode shapes: the trace view draws each node's closed
// path over one period instead of the line between the two extremes.
#include <cmath>
#include <vector>

#include "engine/complex_motion.h"
#include "model/complex_shapes.h"
#include "render/scene_view_mode.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/view_arrangement.h"
#include "views/aniview/aniview.h"

namespace {

using namespace paint_test;

class PaintComplex : public PaintTest {
  protected:
    // The beam's trace on a black background, turned so that its bending
    // direction z is the view's y and x stays x.
    void open_beam_trace() {
        app->values.colors[1] = 0;
        app->values.saved_x_angle = 90;
        app->values.saved_y_angle = app->values.saved_z_angle = 0;
        ASSERT_NE(open("beam", "beam"), nullptr);
        main.execute_command(32796);
        arrange(*view).amplitude_exponent = 30;
        ASSERT_EQ(view->animation().view_mode, kinor::view_trace);
    }
    // Slot 0 becomes complex: the bending amplitude along the beam (x) as
    // the real part and across it (z) as the imaginary part, so every node
    // circles in x-z, while the real part alone moves along the beam's axis.
    void make_slot_complex() {
        auto& m = arrange(*view);
        ASSERT_EQ(kinor::begin_complex_slot(m, 0), 1);
        for (int i = 0; i < m.node_count; ++i) {
            m.shape_x[i] = m.shape_imag_z[i] = m.shape_z[i];
            m.shape_y[i] = m.shape_z[i] = 0.0f;
        }
        m.mode_complex[static_cast<std::size_t>(m.current_mode - 1)] = 1;
    }
    // The pixels of the path points j = 8, 24, 40, 56 (theta = -3/4 pi,
    // -1/4 pi, 1/4 pi, 3/4 pi: away from both extremes) of the nodes that
    // circle far, from the slot as it stands.
    struct Point {
        int x, y;
    };
    std::vector<Point> path_points() {
        auto& m = arrange(*view);
        const int n = m.node_count;
        std::vector<float> rx(n), ry(n), rz(n), px(n), py(n), pz(n);
        kinor::deform_into(m, kinor::rest_factor, 0, rx.data(), ry.data(), rz.data());
        std::vector<Point> points;
        for (int j = 8; j < kinor::trace_path_segments; j += 16) {
            kinor::deform_into(m, kinor::trace_path_factor(j), 0, px.data(), py.data(), pz.data());
            for (int i = 0; i < n; ++i) {
                const int x = pixel_x(px[i]), y = pixel_y(-pz[i]);
                const int radius = std::abs(y - pixel_y(-rz[i])) + std::abs(x - pixel_x(rx[i]));
                if (radius < 6 || x < 1 || y < 1 || x >= width_ - 1 || y >= height_ - 1) continue;
                points.push_back({x, y});
            }
        }
        return points;
    }
    // How many of the points have a lit pixel within one pixel.
    int lit(const std::vector<Point>& points) const {
        int on = 0;
        for (const Point& p : points)
            if (count(p.x - 1, p.y - 1, p.x + 2, p.y + 2, [](const Pixel& c) {
                    return c.red > 100 && c.green > 100 && c.blue > 100;
                }) > 0)
                ++on;
        return on;
    }
};

TEST_F(PaintComplex, TraceOfAComplexModeDrawsTheNodesPaths) {
    open_beam_trace();
    make_slot_complex();
    paint();
    const std::vector<Point> points = path_points();
    ASSERT_GT(points.size(), 20u);
    EXPECT_GE(lit(points), static_cast<int>(points.size()) * 8 / 10);
    // The same slot taken as real swings along the axis only: the path
    // points off it stay dark.
    arrange(*view).slot_complex[0] = 0;
    paint();
    EXPECT_LE(lit(points), static_cast<int>(points.size()) * 3 / 10);
}

}  // namespace
