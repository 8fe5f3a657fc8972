#include "render/scene_layout.h"

#include <GL/gl.h>

#include <string_view>

#include "render/bitmap_text.h"
#include "render/label_places.h"
#include "render/scene_labels.h"
#include "render/structure_drawing.h"
#include "resources/text_scene.h"

namespace kinor {
namespace {

constexpr int border_entry = 3;
constexpr float label_z = 100.0f;
constexpr int left_aligned = 1;

void set_color(const Rgb& c) { glColor3f(c.red, c.green, c.blue); }

void set_text_color(const SceneText& text) {
    glColor3f(text.text_color[0], text.text_color[1], text.text_color[2]);
}

// The viewport the paint draws into: its origin in the window and its size.
struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

Viewport current_viewport() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return {viewport[0], viewport[1], viewport[2], viewport[3]};
}

// Draws the text with its pen at the place's pixel, its pixels kept inside
// the place's clip box. The raster position is a quarter pixel in from the
// pixel's corner, so rounding in the transform cannot move it to the next one.
void draw_placed_text(const SceneText& text, std::string_view label, const LabelPlace& place,
                      const Viewport& viewport, float half_width, float half_height) {
    if (place.clip.empty() || viewport.width <= 0 || viewport.height <= 0) return;
    const auto units = [](int pixel, int count, float half) {
        return (2.0f * (static_cast<float>(pixel) + 0.25f) / static_cast<float>(count) - 1.0f) *
               half;
    };
    glPushAttrib(GL_SCISSOR_BIT | GL_ENABLE_BIT);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x + place.clip.x0, viewport.y + place.clip.y0, place.clip.x1 - place.clip.x0,
              place.clip.y1 - place.clip.y0);
    glRasterPos3f(units(place.pen_x, viewport.width, half_width),
                  units(place.baseline, viewport.height, half_height), label_z);
    draw_text(text.font, left_aligned, label);
    glPopAttrib();
}

// A label in the top-left corner of its area.
void draw_area_label(const AnimationModel& model, const SceneText& text, std::string_view label,
                     LabelArea area) {
    if (text.font == nullptr) return;
    const Viewport viewport = current_viewport();
    const PixelBox pixels = label_area_pixels(area, viewport.width, viewport.height);
    const LabelPlace place = place_top_left(pixels, text_ink(*text.font, label), text.font->ascent);
    draw_placed_text(text, label, place, viewport, model.ortho_half_width, model.ortho_half_height);
}

void draw_mode_label(const AnimationModel& model, const SceneText& text, int mode, LabelArea area) {
    char label[96];
    // The picture's glyphs are single-byte codes: the complex-mode mark is
    // drawn as the English one in both languages, never as UTF-8 bytes.
    format_mode_label(label, sizeof label, model, mode, text.show_mode_parameters, true);
    draw_area_label(model, text, label, area);
}

void translate(double x, double y) {
    glTranslated(x, 0.0, 0.0);
    glTranslated(0.0, y, 0.0);
}

void set_up_single(const AnimationModel& model, const SceneText& text) {
    if (text.show_mode_parameters) {
        set_text_color(text);
        draw_mode_label(model, text, model.current_mode, LabelArea::whole);
    }
    translate(model.pan_x, model.pan_y);
    apply_rotations(model);
}

void set_up_multi_mode(const AnimationModel& model, int t, const SceneText& text) {
    const float hw = model.ortho_half_width, hh = model.ortho_half_height;
    const QuadrantModes m = quadrant_modes(model.current_mode, model.mode_count);
    const double right = hw / 2.0 + model.pan_x / 2.0, left = model.pan_x / 2.0 - hw / 2.0;
    const double bottom = model.pan_y / 2.0 - hh / 2.0, top = hh / 2.0 + model.pan_y / 2.0;
    set_text_color(text);
    switch (t) {
        case 0:
            draw_mode_label(model, text, m.m3, LabelArea::bottom_right);
            draw_quadrant_lines(model);
            translate(right, bottom);
            break;
        case 1:
            draw_mode_label(model, text, m.m2, LabelArea::bottom_left);
            translate(left, bottom);
            break;
        case 2:
            draw_mode_label(model, text, m.m1, LabelArea::top_right);
            translate(right, top);
            break;
        default:
            draw_mode_label(model, text, model.current_mode, LabelArea::top_left);
            translate(left, top);
            break;
    }
    apply_rotations(model);
}

void set_up_projection(const AnimationModel& model, int t, const SceneText& text) {
    const float hw = model.ortho_half_width, hh = model.ortho_half_height;
    set_text_color(text);
    switch (t) {
        case 0:
            // The one sub-view that follows the panel and the pan.
            draw_mode_label(model, text, model.current_mode, LabelArea::bottom_right);
            draw_quadrant_lines(model);
            translate(hw / 2.0 + model.pan_x / 2.0, model.pan_y / 2.0 - hh / 2.0);
            apply_rotations(model);
            break;
        case 1:
            draw_area_label(model, text, "x_y", LabelArea::bottom_left);
            translate(-hw / 2.0, -hh / 2.0);
            break;
        case 2:
            draw_area_label(model, text, "y_z", LabelArea::top_right);
            translate(hw / 2.0, hh / 2.0);
            glRotated(270.0, 1.0, 0.0, 0.0);
            glRotated(90.0, 0.0, 0.0, 1.0);
            break;
        default:
            draw_area_label(model, text, "x_z", LabelArea::top_left);
            translate(-hw / 2.0, hh / 2.0);
            glRotated(270.0, 1.0, 0.0, 0.0);
            break;
    }
}

}  // namespace

int sub_view_count(int layout) {
    if (layout == layout_side_by_side || layout == layout_overlaid) return 2;
    return layout == layout_multi_mode || layout == layout_projections ? 4 : 1;
}

int sub_view_slot(int layout, int t) {
    if (layout == layout_side_by_side || layout == layout_overlaid) return t;
    return layout == layout_multi_mode ? 3 - t : 0;
}

FrameLines frame_lines(float half_width, float half_height, int width, int height) {
    // One pixel in units; a side without pixels counts as one pixel.
    const double pixel_x = 2.0 * half_width / (width > 0 ? width : 1);
    const double pixel_y = 2.0 * half_height / (height > 0 ? height : 1);
    FrameLines lines{};
    lines.left = static_cast<float>(-half_width + 0.5 * pixel_x);
    lines.right = static_cast<float>(half_width - 0.5 * pixel_x);
    lines.bottom = static_cast<float>(-half_height + 0.5 * pixel_y);
    lines.top = static_cast<float>(half_height - 0.5 * pixel_y);
    // Column width / 2 and row height / 2 (counted from the left and the
    // bottom): the middle one of an odd count, the first of the upper half
    // of an even one.
    const int middle_column = middle_pixel(width), middle_row = middle_pixel(height);
    lines.middle_x = static_cast<float>(-half_width + (middle_column + 0.5) * pixel_x);
    lines.middle_y = static_cast<float>(-half_height + (middle_row + 0.5) * pixel_y);
    return lines;
}

namespace {

// The frame lines are drawn without line smoothing, which the line styles
// switch on: a smoothed line's fringe spills into the next pixel on some
// sides and not on others, and a frame line is exactly one pixel wide.
class UnsmoothedLines {
  public:
    UnsmoothedLines() : smoothed_(glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE) {
        if (smoothed_) glDisable(GL_LINE_SMOOTH);
    }
    ~UnsmoothedLines() {
        if (smoothed_) glEnable(GL_LINE_SMOOTH);
    }
    UnsmoothedLines(const UnsmoothedLines&) = delete;
    UnsmoothedLines& operator=(const UnsmoothedLines&) = delete;

  private:
    bool smoothed_;
};

// The frame lines of the viewport the paint draws into.
FrameLines viewport_frame_lines(const AnimationModel& model) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    return frame_lines(model.ortho_half_width, model.ortho_half_height, viewport[2], viewport[3]);
}

}  // namespace

void draw_border(const AnimationModel& model) {
    const float hw = model.ortho_half_width, hh = model.ortho_half_height;
    const FrameLines lines = viewport_frame_lines(model);
    const UnsmoothedLines unsmoothed;
    set_color(rgb_from_colorref(model.colors[border_entry]));
    // Each side runs from edge to edge of the volume along its pixel row or
    // column, so it covers the corners too (a strip through the corner
    // pixels' centres leaves out the pixel where one side ends).
    glBegin(GL_LINES);
    glVertex2f(lines.left, -hh);
    glVertex2f(lines.left, hh);
    glVertex2f(lines.right, -hh);
    glVertex2f(lines.right, hh);
    glVertex2f(-hw, lines.bottom);
    glVertex2f(hw, lines.bottom);
    glVertex2f(-hw, lines.top);
    glVertex2f(hw, lines.top);
    glEnd();
}

void draw_watermark(const AnimationModel& model, const SceneText& text) {
    if (text.font == nullptr) return;
    set_text_color(text);
    // Centred under the whole view, or under the bottom-right quadrant where
    // a quadrant line would cross it.
    const LabelArea area =
        sub_view_count(model.layout) > 1 ? LabelArea::bottom_right : LabelArea::whole;
    const Viewport viewport = current_viewport();
    const std::string_view watermark = text::watermark.english;
    const LabelPlace place =
        place_bottom_centre(label_area_pixels(area, viewport.width, viewport.height),
                            text_ink(*text.font, watermark), text.font->descent);
    draw_placed_text(text, watermark, place, viewport, model.ortho_half_width,
                     model.ortho_half_height);
}

void draw_quadrant_lines(const AnimationModel& model) {
    const float hw = model.ortho_half_width, hh = model.ortho_half_height;
    const FrameLines lines = viewport_frame_lines(model);
    const UnsmoothedLines unsmoothed;
    set_color(rgb_from_colorref(model.colors[border_entry]));
    glBegin(GL_LINES);
    glVertex2f(-hw, lines.middle_y);
    glVertex2f(hw, lines.middle_y);
    glVertex2f(lines.middle_x, -hh);
    glVertex2f(lines.middle_x, hh);
    glEnd();
}

void apply_rotations(const AnimationModel& model) {
    glRotated(model.rotation_x, 1.0, 0.0, 0.0);
    glRotated(model.rotation_y, 0.0, 1.0, 0.0);
    glRotated(model.rotation_z, 0.0, 0.0, 1.0);
}

namespace {

// Two paired modes: A in the left half, B in the right, both turned by the
// panel's rotations, the halves parted by the middle line; or both in one
// view, their labels one under the other.
void set_up_pair(const AnimationModel& model, int t, const SceneText& text) {
    const float hw = model.ortho_half_width;
    set_text_color(text);
    if (model.layout == layout_overlaid) {
        if (t == 0) draw_area_label(model, text, text.pair_labels[0], LabelArea::top_left);
        if (t == 0) draw_area_label(model, text, text.pair_labels[1], LabelArea::bottom_left);
        translate(model.pan_x, model.pan_y);
        apply_rotations(model);
        return;
    }
    if (t == 0) {
        draw_area_label(model, text, text.pair_labels[0], LabelArea::top_left);
        draw_area_label(model, text, text.pair_labels[1], LabelArea::top_right);
        const FrameLines lines = viewport_frame_lines(model);
        const UnsmoothedLines unsmoothed;
        set_color(rgb_from_colorref(model.colors[border_entry]));
        glBegin(GL_LINES);
        glVertex2f(lines.middle_x, -model.ortho_half_height);
        glVertex2f(lines.middle_x, model.ortho_half_height);
        glEnd();
    }
    const double centre = (t == 0 ? -hw / 2.0 : hw / 2.0) + model.pan_x / 2.0;
    translate(centre, model.pan_y);
    apply_rotations(model);
}

}  // namespace

void set_up_sub_view(const AnimationModel& model, int t, const SceneText& text) {
    switch (model.layout) {
        case layout_multi_mode:
            set_up_multi_mode(model, t, text);
            return;
        case layout_projections:
            set_up_projection(model, t, text);
            return;
        case layout_side_by_side:
        case layout_overlaid:
            set_up_pair(model, t, text);
            return;
        default:
            set_up_single(model, text);
            return;
    }
}

}  // namespace kinor
