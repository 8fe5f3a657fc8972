#include "render/label_places.h"

#include <algorithm>

namespace kinor {
namespace {

// Moves a centred text's ink back inside the clip box where it can: one that
// does not fit keeps its left side inside and the clip cuts the rest.
int keep_inside(int start, int ink_low, int ink_high, int low, int high) {
    start = std::min(start, high - ink_high);
    return std::max(start, low - ink_low);
}

PixelBox shrunk_by_one(const PixelBox& area) {
    return {area.x0 + 1, area.y0 + 1, area.x1 - 1, area.y1 - 1};
}

}  // namespace

PixelBox label_area_pixels(LabelArea area, int width, int height) {
    const int middle_x = middle_pixel(width), middle_y = middle_pixel(height);
    PixelBox box{1, 1, width - 1, height - 1};
    switch (area) {
        case LabelArea::whole:
            break;
        case LabelArea::top_left:
            box = {1, middle_y + 1, middle_x, height - 1};
            break;
        case LabelArea::top_right:
            box = {middle_x + 1, middle_y + 1, width - 1, height - 1};
            break;
        case LabelArea::bottom_left:
            box = {1, 1, middle_x, middle_y};
            break;
        case LabelArea::bottom_right:
            box = {middle_x + 1, 1, width - 1, middle_y};
            break;
    }
    if (box.empty()) return {};
    return box;
}

LabelPlace place_top_left(const PixelBox& area, const TextInk& ink, int ascent) {
    LabelPlace place;
    place.clip = shrunk_by_one(area);
    const int top = std::max(ascent, ink.top);
    // A label too wide for its area keeps its start and is cut on the right,
    // so it does not shift as the view narrows.
    place.pen_x = area.x0 + label_left_gap - ink.left;
    place.baseline = area.y1 - label_top_gap - top;
    place.baseline = std::max(place.baseline, place.clip.y0 - ink.bottom);
    return place;
}

LabelPlace place_bottom_centre(const PixelBox& area, const TextInk& ink, int descent) {
    LabelPlace place;
    place.clip = shrunk_by_one(area);
    const int centre = (area.x0 + area.x1) / 2;
    place.pen_x = keep_inside(centre - (ink.left + ink.right) / 2, ink.left, ink.right,
                              place.clip.x0, place.clip.x1);
    const int bottom = std::min(-descent, ink.bottom);
    place.baseline = area.y0 + label_bottom_gap - bottom;
    place.baseline = std::min(place.baseline, place.clip.y1 - ink.top);
    return place;
}

}  // namespace kinor
