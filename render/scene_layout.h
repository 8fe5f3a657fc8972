// The frame of the picture and its sub-views: border, watermark, quadrant
// lines, and for each sub-view of a layout its label and its transform.
#pragma once

#include <string_view>

#include "model/animation_model.h"

namespace kinor {

struct GlyphFont;

// What the paint needs to place sub-views and their labels.
struct SceneText {
    const GlyphFont* font = nullptr;
    const float* text_color = nullptr;  // 3 components
    bool show_mode_parameters = false;
    // The labels of the two sub-views of the side-by-side and overlaid
    // layouts (the overlaid one shows both in its corner).
    std::string_view pair_labels[2] = {};
};

// Colour of the second mode's lines in the overlaid layout: cyan, away from
// the colour map's reds, greens and blues and from black and white.
inline constexpr float overlay_line_color[3] = {0.0f, 0.85f, 1.0f};

// Sub-views a layout draws: 4 in the multi-mode and projection layouts, 2
// in the side-by-side and overlaid layouts, else 1.
int sub_view_count(int layout);
// The shape slot sub-view t colours and deforms with.
int sub_view_slot(int layout, int t);

// Where the frame lines of a picture of width x height pixels lie, in
// view-volume units: the border on the centres of the outermost pixel
// columns and rows, the quadrant lines on the centres of the middle column
// and row. Lines on the volume's own edges or on its axes would fall on
// pixel boundaries, where rasterisation may drop them.
struct FrameLines {
    float left, right, bottom, top;
    float middle_x, middle_y;
};
FrameLines frame_lines(float half_width, float half_height, int width, int height);

// The border around the picture (colors entry 3), on its outermost pixels.
void draw_border(const AnimationModel& model);
// "KORLA_ZEMA" in the text colour, centred just above the bottom edge: of
// the whole view, or of the bottom-right quadrant in the layouts with four.
void draw_watermark(const AnimationModel& model, const SceneText& text);
// The two lines that divide the view into quadrants (colors entry 3), on
// the middle pixel column and row.
void draw_quadrant_lines(const AnimationModel& model);
// The panel's rotations about x, then y, then z.
void apply_rotations(const AnimationModel& model);

// Draws the label of sub-view t in the top-left corner of its quadrant (of
// the view in the single layout), placed by pixels, and multiplies its transform onto the
// model-view matrix (including the rotations where the sub-view follows
// them). Sub-view 0 of the multi-mode and projection layouts also gets the
// quadrant lines, drawn between its label and its transform.
void set_up_sub_view(const AnimationModel& model, int t, const SceneText& text);

}  // namespace kinor
