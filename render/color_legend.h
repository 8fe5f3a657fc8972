// The colour legend of the colour-map styles: a bar of the map's colours at
// the right edge of the picture, what they mean (the displacement against
// the largest of the mode, signed by each node's dominant direction, or its
// magnitude on the one-direction scale) and the values at five ticks.
#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "model/animation_model.h"
#include "render/color_map.h"
#include "render/label_places.h"

namespace kinor {

// True when the picture colours planes or outlines by the colour map, the
// view shows a moving or extreme shape and the legend is switched on.
bool color_legend_shown(const AnimationModel& model);

struct LegendTick {
    float value = 0.0f;  // colour-map input, -1..+1
    int row = 0;         // pixel row of the tick, from the bottom
    std::string_view label;
};

// Where the legend stands in `area` (pixels of the picture, see
// label_area_pixels): the bar at its right edge (one pixel row per colour,
// its outline one pixel outside it), the ticks and the title, its sizes
// `scale` times those of a picture of scale 1. Empty (bar.empty()) in an
// area too small to hold it.
struct LegendLayout {
    PixelBox bar;
    std::array<LegendTick, 5> ticks{};
    std::string_view title;
    int title_baseline = 0;
};
LegendLayout color_legend_layout(const PixelBox& area, bool one_direction, int scale = 1);

// The colour-map input the legend shows at pixel row `row` of its bar: the
// value at the row's centre.
float legend_row_value(const LegendLayout& layout, int row, bool one_direction);

// Pixel units of the current viewport (y upwards from its bottom row) for
// as long as it lives, without depth test, lighting, smoothing or stipple;
// the matrices and the GL state it changes are restored after.
class LegendPixels {
  public:
    LegendPixels();
    ~LegendPixels();
    LegendPixels(const LegendPixels&) = delete;
    LegendPixels& operator=(const LegendPixels&) = delete;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_ = 0, height_ = 0;
};

// A legend's bar of any colour scale, in the pixel units of a live
// LegendPixels: its outline one pixel outside it in the text colour, each
// pixel row of it in the colour `row_color` gives for that row.
void draw_legend_bar(const PixelBox& bar, const std::function<Rgba(int)>& row_color,
                     const float text_color[3]);

// Draws the legend in pixel units (the matrices and the GL state it changes
// are restored), the texts in the text colour: at the right edge of the
// view, or of its top-right quadrant in the layouts of four, clear of the
// frame lines.
void draw_color_legend(const AnimationModel& model, const GlyphFont* font,
                       const float text_color[3]);

}  // namespace kinor
