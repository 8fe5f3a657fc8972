// Where the texts of the picture stand, in pixels. The glyphs keep their
// size in pixels while the view volume scales with the view, so a label
// placed in view units runs into the frame lines of a small view; placed by
// pixels from the lines, each label stays whole inside its quadrant at any
// size the quadrant can hold it.
#pragma once

#include "render/bitmap_text.h"

namespace kinor {

// The pixels [x0, x1) x [y0, y1), rows counted from the bottom.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool operator==(const PixelBox&) const = default;
};

// The column (row) of a quadrant line among `count` columns (rows): the
// middle one of an odd count, the first of the upper half of an even one.
inline int middle_pixel(int count) { return count / 2; }

// The part of the picture a label belongs to: the whole view inside the
// border, or one quadrant inside the border and the quadrant lines.
enum class LabelArea { whole, top_left, top_right, bottom_left, bottom_right };

// The pixels of `area` in a picture of width x height, the frame lines
// left out (the border on the outermost columns and rows, the quadrant
// lines on the middle ones). Empty when the picture is too small to have any.
PixelBox label_area_pixels(LabelArea area, int width, int height);

// Background pixels kept between a frame line and a label's ink.
inline constexpr int label_left_gap = 4;
inline constexpr int label_top_gap = 3;
inline constexpr int label_bottom_gap = 2;

// A label's pen start and baseline, and the box its pixels are kept in:
// the area less one pixel on each side, so even a label too long for its
// area never touches a frame line.
struct LabelPlace {
    int pen_x = 0, baseline = 0;
    PixelBox clip;
};

// A label in the top-left corner of the area: its ink label_left_gap
// columns right of the area's left edge, the font's line height (ascent, or
// the text's own ink if taller) label_top_gap rows below its top edge. A
// label too wide or too tall for its area is cut on the right or the top.
LabelPlace place_top_left(const PixelBox& area, const TextInk& ink, int ascent);

// A label centred at the bottom of the area, its ink (or the font's
// descent, if deeper) label_bottom_gap rows above the area's bottom edge.
LabelPlace place_bottom_centre(const PixelBox& area, const TextInk& ink, int descent);

}  // namespace kinor
