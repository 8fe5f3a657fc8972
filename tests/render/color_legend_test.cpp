// The colour legend's place and values: where the bar stands in the view and
// its quadrant, which value each of its rows shows, and when it is drawn.
#include "render/color_legend.h"

#include <gtest/gtest.h>

#include <string>

namespace kinor {
namespace {

TEST(ColorLegend, StandsAtTheRightEdgeOfItsAreaWithFiveTicks) {
    const PixelBox area{1, 1, 799, 599};
    for (const bool one_direction : {false, true}) {
        SCOPED_TRACE(one_direction);
        const LegendLayout layout = color_legend_layout(area, one_direction);
        ASSERT_FALSE(layout.bar.empty());
        // Inside the area with its outline and clear of its right edge.
        EXPECT_GT(layout.bar.x0 - 1, area.x0);
        EXPECT_LT(layout.bar.x1 + 1, area.x1);
        EXPECT_GT(layout.bar.y0 - 1, area.y0);
        EXPECT_LT(layout.title_baseline, area.y1);
        EXPECT_GE(layout.title_baseline, layout.bar.y1 + 1);
        // Centred vertically.
        EXPECT_LE(std::abs((layout.bar.y0 - area.y0) - (area.y1 - layout.bar.y1)), 1);
        // Ticks from the bottom row to the top row, from the smallest value up.
        EXPECT_EQ(layout.ticks.front().row, layout.bar.y0);
        EXPECT_EQ(layout.ticks.back().row, layout.bar.y1 - 1);
        EXPECT_EQ(layout.ticks.front().value, one_direction ? 0.0f : -1.0f);
        EXPECT_EQ(layout.ticks[2].value, one_direction ? 0.5f : 0.0f);
        EXPECT_EQ(layout.ticks.back().value, 1.0f);
        EXPECT_EQ(std::string(layout.ticks.back().label), one_direction ? "100%" : "+100%");
        for (std::size_t t = 1; t < layout.ticks.size(); ++t)
            EXPECT_GT(layout.ticks[t].row, layout.ticks[t - 1].row);
    }
    // In a quadrant it keeps to the quadrant.
    const PixelBox quadrant{401, 301, 799, 599};
    const LegendLayout q = color_legend_layout(quadrant, false);
    ASSERT_FALSE(q.bar.empty());
    EXPECT_GT(q.bar.y0 - 1, quadrant.y0);
    EXPECT_LT(q.title_baseline, quadrant.y1);
    // An area too small to hold it has none.
    EXPECT_TRUE(color_legend_layout(PixelBox{0, 0, 100, 60}, false).bar.empty());
}

TEST(ColorLegend, EachRowShowsTheValueAtItsCentre) {
    const LegendLayout layout = color_legend_layout(PixelBox{0, 0, 800, 600}, false);
    const int rows = layout.bar.y1 - layout.bar.y0;
    ASSERT_GT(rows, 10);
    EXPECT_NEAR(legend_row_value(layout, layout.bar.y0, false), -1.0f + 1.0f / rows, 1e-6);
    EXPECT_NEAR(legend_row_value(layout, layout.bar.y1 - 1, false), 1.0f - 1.0f / rows, 1e-6);
    EXPECT_NEAR(legend_row_value(layout, layout.bar.y0, true), 0.5f / rows, 1e-6);
    float last = -2.0f;
    for (int row = layout.bar.y0; row < layout.bar.y1; ++row) {
        const float v = legend_row_value(layout, row, false);
        EXPECT_GT(v, last);
        last = v;
    }
    // Rows outside the bar show its ends.
    EXPECT_EQ(legend_row_value(layout, layout.bar.y1 + 50, false), 1.0f);
    EXPECT_EQ(legend_row_value(layout, layout.bar.y0 - 50, true), 0.0f);
}

TEST(ColorLegend, ShownForColourMappedStylesInTheShapeViewsWhenSwitchedOn) {
    struct Case {
        int style;
        int view_mode;
        bool on;
        bool shown;
    };
    const Case cases[] = {
        {4, view_animation, true, true},
        {1, view_positive_shape, true, true},
        {2, view_trace, true, true},
        {9, view_video, true, true},
        {7, view_negative_shape, true, true},
        {0, view_animation, true, false},  // lines only: no colour map
        {3, view_animation, true, false},  // planes in their own colours
        {6, view_animation, true, false},
        {4, view_structure, true, false},  // the rest shape has one colour
        {4, view_node_numbers, true, false},
        {4, view_nothing, true, false},
        {4, view_animation, false, false},  // switched off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + "/" + std::to_string(c.view_mode));
        AnimationModel model;
        model.display_style = c.style;
        model.view_mode = c.view_mode;
        model.show_color_legend = c.on;
        EXPECT_EQ(color_legend_shown(model), c.shown);
    }
}

}  // namespace
}  // namespace kinor
