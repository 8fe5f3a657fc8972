// Pictures of the paint read back from the view's surface: background,
// border, watermark, structure lines at the projected nodes, quadrant
// lines, colour-map colours, the translucent static copy, the stippled
// trace, the mode label and the nothing-loaded hint.
//
// Tolerances: the lines are drawn smoothed in the line styles, so a line
// pixel can carry a little less than the full colour; 40 per channel takes
// that in and still tells every test colour from the others.
#include <array>
#include <cmath>

#include "platform/message.h"
#include "render/scene_view_mode.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/view_arrangement.h"
#include "views/aniview/aniview.h"

namespace {

using namespace paint_test;

constexpr int line_tolerance = 40;
constexpr int exact = 2;  // flat colours: rounding of channel / 255 only

class PaintPicture : public PaintTest {
  protected:
    // The beam (lines only) in the structure view.
    void open_beam_structure() {
        ASSERT_NE(open("beam", "beam"), nullptr);
        main.execute_command(32775);
        paint();
        ASSERT_EQ(view->animation().view_mode, kinor::view_structure);
    }
    // The plate (lines and planes) in the structure view, display style 4.
    void open_plate_planes() {
        ASSERT_NE(open("plate", "plate"), nullptr);
        main.execute_command(32775);
        main.execute_command(32824);
        paint();
        ASSERT_EQ(view->animation().display_style, 4);
    }
    // Pixels neither background nor border nor text: the structure's own.
    int structure_pixels() const {
        return count(2, 20, width_ - 2, height_ - 2, [](const Pixel& p) {
            return !near(p, pixel_of(background), exact) &&
                   !near(p, pixel_of(border_color), line_tolerance);
        });
    }
};

TEST_F(PaintPicture, BackgroundBorderAndWatermark) {
    open_beam_structure();
    // The corners inside the border show the background.
    EXPECT_TRUE(near(at(3, height_ - 4), pixel_of(background), exact));
    EXPECT_TRUE(near(at(width_ - 4, 3 + 20), pixel_of(background), exact));
    // The border runs along all four edges, apart from where the beam's
    // lines reach them.
    for (const auto& [x0, y0, x1, y1] :
         {std::array{0, 0, 1, height_}, std::array{width_ - 1, 0, width_, height_},
          std::array{0, 0, width_, 1}, std::array{0, height_ - 1, width_, height_}})
        EXPECT_GE(count_near(x0, y0, x1, y1, pixel_of(border_color), line_tolerance),
                  (x1 - x0) * (y1 - y0) * 3 / 4)
            << x0 << "," << y0 << " to " << x1 << "," << y1;
    // "KORLA_ZEMA" in white just above the bottom edge, centred.
    const Pixel white{255, 255, 255};
    const int left = count_near(0, 1, width_ / 2, 16, white, line_tolerance);
    const int right = count_near(width_ / 2, 1, width_, 16, white, line_tolerance);
    EXPECT_GT(left, 10);
    EXPECT_GT(right, 10);
    EXPECT_LT(std::abs(left - right), (left + right) / 3);
    EXPECT_EQ(count_near(0, 16, width_, height_, white, line_tolerance), 0);
}

TEST_F(PaintPicture, LinesPassThroughTheProjectedNodes) {
    // No rotation from the panel: the model's x and y are the view's.
    app->values.saved_x_angle = app->values.saved_y_angle = app->values.saved_z_angle = 0;
    open_beam_structure();
    ASSERT_EQ(view->animation().rotation_x, 0.0);
    const auto& m = view->animation();
    int checked = 0;
    for (int i = 0; i < m.node_count; ++i) {
        const int px = pixel_x(m.frame_x[i]), py = pixel_y(m.frame_y[i]);
        if (px < 2 || py < 2 || px >= width_ - 2 || py >= height_ - 2) continue;
        ++checked;
        EXPECT_GT(count_near(px - 1, py - 1, px + 2, py + 2, pixel_of(line_color), line_tolerance),
                  0)
            << "node " << i + 1 << " at pixel " << px << ", " << py;
    }
    EXPECT_GT(checked, 4);
}

TEST_F(PaintPicture, BorderAndQuadrantLinesLieOnTheOutermostAndMiddlePixels) {
    // Lines along the view volume's own edges and axes fall on pixel
    // boundaries, where the rasteriser keeps some sides and drops others
    // depending on the size; each line must cover exactly its row or column.
    struct Size {
        int width, height;
    };
    const Size sizes[] = {{160, 120}, {161, 120}, {163, 121}, {120, 160}, {800, 600}, {803, 600}};
    struct Layout {
        unsigned command;
        bool quadrants;
    };
    const Layout layouts[] = {{32830, false}, {32802, true}, {32918, true}};
    // The beam shows lines only (drawn smoothed), the plate its planes.
    for (const char* name : {"beam", "plate"}) {
        ASSERT_NE(open(name, name), nullptr);
        // Small enough that the structure keeps clear of the frame lines.
        for (int k = 0; k < 20; ++k) main.execute_command(32810);
        const Pixel border = pixel_of(border_color), white{255, 255, 255};
        for (const Size size : sizes) {
            ASSERT_TRUE(resize_view(size.width, size.height));
            for (const Layout layout : layouts) {
                const std::string picture = std::string(name) + "_" + std::to_string(size.width) +
                                            "x" + std::to_string(size.height) + "_" +
                                            std::to_string(layout.command);
                SCOPED_TRACE(picture);
                main.execute_command(layout.command);
                paint();
                keep_picture(picture);
                ASSERT_EQ(width_, size.width);
                ASSERT_EQ(height_, size.height);
                const int w = width_, h = height_;
                // Every pixel of the outermost columns and rows is the border's,
                // apart from where a label's glyphs, drawn later, reach it...
                const auto line = [&](int x0, int y0, int x1, int y1) {
                    return count(x0, y0, x1, y1, [&](const Pixel& p) {
                        return near(p, border, line_tolerance) || near(p, white, line_tolerance);
                    });
                };
                EXPECT_EQ(line(0, 0, 1, h), h) << "left";
                EXPECT_EQ(line(w - 1, 0, w, h), h) << "right";
                EXPECT_EQ(line(0, 0, w, 1), w) << "bottom";
                EXPECT_EQ(line(0, h - 1, w, h), w) << "top";
                EXPECT_GT(count_near(0, h - 1, w, h, border, line_tolerance), w * 3 / 4);
                // ...and the line is one pixel wide: the next ones in show it only
                // where they meet a side or a quadrant line.
                const int crossings = layout.quadrants ? 3 : 2;
                EXPECT_LE(count_near(1, 0, 2, h, border, line_tolerance), crossings);
                EXPECT_LE(count_near(w - 2, 0, w - 1, h, border, line_tolerance), crossings);
                EXPECT_LE(count_near(0, 1, w, 2, border, line_tolerance), crossings);
                EXPECT_LE(count_near(0, h - 2, w, h - 1, border, line_tolerance), crossings);
                // The quadrant lines cover the middle column and row (the first
                // of the upper half when the count is even) and nothing beside.
                const int column = w / 2, row = h / 2;
                const int in_column = count_near(column, 0, column + 1, h, border, line_tolerance);
                const int in_row = count_near(0, row, w, row + 1, border, line_tolerance);
                if (layout.quadrants) {
                    EXPECT_EQ(line(column, 0, column + 1, h), h);
                    EXPECT_EQ(line(0, row, w, row + 1), w);
                    EXPECT_GT(in_column, h * 3 / 4);
                    EXPECT_GT(in_row, w * 3 / 4);
                    EXPECT_LE(count_near(column - 1, 0, column, h, border, line_tolerance), 3);
                    EXPECT_LE(count_near(column + 1, 0, column + 2, h, border, line_tolerance), 3);
                    EXPECT_LE(count_near(0, row - 1, w, row, border, line_tolerance), 3);
                    EXPECT_LE(count_near(0, row + 1, w, row + 2, border, line_tolerance), 3);
                } else {
                    EXPECT_LE(in_column, 2);
                    EXPECT_LE(in_row, 2);
                }
            }
        }
        frame->destroy_window();
        platform::collect_destroyed_objects();
    }
}

TEST_F(PaintPicture, QuadrantLinesInTheFourViewLayouts) {
    open_beam_structure();
    for (unsigned command : {32802u, 32918u}) {  // multi-mode, projections
        main.execute_command(command);
        paint();
        SCOPED_TRACE(command);
        const Pixel border = pixel_of(border_color);
        // Across the middle row and down the middle column, apart from where
        // the structure crosses them.
        EXPECT_GE(count_near(0, height_ / 2 - 1, width_, height_ / 2 + 1, border, line_tolerance),
                  width_ * 3 / 4);
        EXPECT_GE(count_near(width_ / 2 - 1, 0, width_ / 2 + 1, height_, border, line_tolerance),
                  height_ * 3 / 4);
    }
    main.execute_command(32830);  // the single view has none
    paint();
    EXPECT_LT(count_near(0, height_ / 2 - 1, width_, height_ / 2 + 1, pixel_of(border_color),
                         line_tolerance),
              width_ / 4);
}

TEST_F(PaintPicture, ColourMapAtRestIsGreenTwoWayAndBlueOneWay) {
    open_plate_planes();
    // At rest every vertex value is 0: green in the two-direction scale.
    const int all = structure_pixels();
    ASSERT_GT(all, width_ * height_ / 20);
    EXPECT_GT(count_near(0, 0, width_, height_, {0, 255, 0}, exact), all / 2);
    // One direction colours the rest from a phase of 0.001: blue.
    main.execute_command(32832);
    paint();
    EXPECT_GT(count_near(0, 0, width_, height_, {0, 0, 255}, 3), all / 2);
    EXPECT_EQ(count_near(0, 0, width_, height_, {0, 255, 0}, exact), 0);
}

TEST_F(PaintPicture, StaticCopyIsTranslucent) {
    // Seen from the side, so the swung planes leave the rest planes.
    app->values.saved_x_angle = 60;
    open_plate_planes();
    arrange(*view).amplitude_exponent = 30;  // 1.05^30: a swing of several pixels
    // Wherever the rest-shape copy lies in front, the picture becomes 0.35 of
    // its green over 0.65 of what was there; elsewhere nothing changes.
    // Tolerance 4: two roundings of a blend of bytes.
    int changed = 0, blended = 0;
    for (unsigned shape : {32797u, 32799u}) {  // positive and negative extremes
        main.execute_command(shape);
        arrange(*view).show_static_graph = 0;
        paint();
        const std::vector<std::uint8_t> before = rgba_;
        arrange(*view).show_static_graph = 1;
        paint();
        for (std::size_t i = 0; i + 3 < rgba_.size(); i += 4) {
            if (std::equal(&rgba_[i], &rgba_[i + 3], &before[i])) continue;
            ++changed;
            const Pixel expected{static_cast<int>(0.65 * before[i]),
                                 static_cast<int>(0.35 * 255 + 0.65 * before[i + 1]),
                                 static_cast<int>(0.65 * before[i + 2])};
            if (near({rgba_[i], rgba_[i + 1], rgba_[i + 2]}, expected, 4)) ++blended;
        }
    }
    EXPECT_GT(changed, 20);
    // Edge pixels of smoothed outlines may differ a little more.
    EXPECT_GE(blended, changed * 9 / 10);
}

TEST_F(PaintPicture, TraceIsStippled) {
    // On a black background the trajectories are white, the extremes red and cyan.
    app->values.colors[1] = 0;
    // The beam swings in its z direction: turned so that z is the view's y.
    app->values.saved_x_angle = 90;
    app->values.saved_y_angle = app->values.saved_z_angle = 0;
    ASSERT_NE(open("beam", "beam"), nullptr);
    main.execute_command(32796);
    arrange(*view).amplitude_exponent = 30;  // long trajectories
    paint();
    ASSERT_EQ(view->animation().view_mode, kinor::view_trace);
    auto& m = view->animation();
    // The trajectories' ends as the view shows them: the rotation about x
    // by 90 degrees takes z to the view's y.
    std::vector<float> px(m.node_count), py(m.node_count), pz(m.node_count);
    std::vector<float> nx(m.node_count), ny(m.node_count), nz(m.node_count);
    kinor::deform_into(m, +1.0, 0, px.data(), py.data(), pz.data());
    kinor::deform_into(m, -1.0, 0, nx.data(), ny.data(), nz.data());
    // Along every long trajectory: white on about one pixel in four (pattern
    // 0x1111), never on all of them.
    const Pixel white{255, 255, 255};
    int on = 0, samples = 0;
    for (int i = 0; i < m.node_count; ++i) {
        const float x0 = static_cast<float>(pixel_x(px[i])),
                    y0 = static_cast<float>(pixel_y(-pz[i]));
        const float x1 = static_cast<float>(pixel_x(nx[i])),
                    y1 = static_cast<float>(pixel_y(-nz[i]));
        const int steps = static_cast<int>(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)));
        if (steps < 8) continue;
        for (int s = 2; s < steps - 2; ++s) {
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * s / steps));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * s / steps));
            if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
            ++samples;
            if (count_near(x, y, x + 1, y + 1, white, 60) > 0) ++on;
        }
    }
    ASSERT_GT(samples, 20);
    EXPECT_GT(on, samples / 10);
    EXPECT_LT(on, samples * 6 / 10);
}

TEST_F(PaintPicture, ModeLabelOnlyWithTheParameterSwitch) {
    open_beam_structure();
    main.execute_command(32830);  // animation in the single view
    const Pixel white{255, 255, 255};
    // The label stands in the view's top-left corner, whole even at this size.
    kinor::module_state().show_mode_parameters = 0;
    paint();
    const int off = count_near(1, height_ - 16, width_ - 1, height_, white, line_tolerance);
    kinor::module_state().show_mode_parameters = 1;
    paint();
    const int on = count_near(1, height_ - 16, width_ - 1, height_, white, line_tolerance);
    kinor::module_state().show_mode_parameters = 0;
    EXPECT_EQ(off, 0);
    EXPECT_GT(on, 20);
    // "(1) 6.715Hz 1.248%" reaches past the middle; a bare number would not.
    EXPECT_GT(count_near(width_ / 2, height_ - 16, width_ - 1, height_, white, line_tolerance), 5);
}

TEST_F(PaintPicture, HintWithNothingLoaded) {
    ASSERT_NE(open("beam", ""), nullptr);
    ASSERT_EQ(view->animation().view_mode, kinor::view_nothing);
    paint();
    // A white rectangle with the black hint near its top-left corner.
    const Pixel white{255, 255, 255}, black{0, 0, 0};
    EXPECT_TRUE(near(at(width_ / 2, height_ / 2), white, exact));
    const int text = count_near(10, height_ - 28, width_, height_ - 10, black, 60);
    EXPECT_GT(text, 30);
    EXPECT_EQ(count_near(1, 1, width_ - 1, height_ - 30, black, 60), 0);
}

TEST_F(PaintPicture, SurfaceHandlers) {
    ASSERT_NE(open("beam", "beam"), nullptr);
    // The initial update left the one delayed repaint.
    EXPECT_EQ(backend->timer_period(view->id(), 5), 200u);
    EXPECT_TRUE(view->style() & platform::style_clip_children);
    EXPECT_TRUE(view->style() & platform::style_clip_siblings);
    // With a context the view keeps the background from being erased.
    EXPECT_EQ(view->send_message(platform::msg::erase_background), 1);
    // The view volume follows the size: the shorter side spans -100..100.
    EXPECT_FLOAT_EQ(view->animation().ortho_half_height, 100.0f);
    EXPECT_FLOAT_EQ(view->animation().ortho_half_width, 100.0f * kWidth / kHeight);
    // A resize while animating stops timer 1 and leaves the restart to the next paint.
    main.execute_command(32830);
    backend->pump();
    ASSERT_TRUE(has_swing_timer(*view));
    ASSERT_TRUE(resize_view(kHeight, kWidth));
    EXPECT_FALSE(has_swing_timer(*view));
    EXPECT_EQ(view->animation().timer_running, 0);
    EXPECT_FLOAT_EQ(view->animation().ortho_half_width, 100.0f);
    paint();
    EXPECT_TRUE(has_swing_timer(*view));
    EXPECT_EQ(view->animation().timer_running, 1);
}

}  // namespace
