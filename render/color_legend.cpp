#include "render/color_legend.h"

#include <GL/gl.h>

#include <algorithm>

#include "model/display_style.h"
#include "render/bitmap_text.h"
#include "render/color_map.h"

namespace kinor {
namespace {

// Pixels of the bar and of the space around it, at picture scale 1.
constexpr int bar_width = 14;
constexpr int bar_right_gap = 12;  // from the right edge, past the border
constexpr int bar_tallest = 240;
constexpr int label_gap = 5;  // between a tick label's end and the bar's outline
constexpr int title_gap = 6;  // between the outline and the title's baseline
constexpr int smallest_width = 120, smallest_height = 100;

constexpr std::array<std::string_view, 5> signed_labels = {"-100%", "-50%", "0", "+50%", "+100%"};
constexpr std::array<std::string_view, 5> magnitude_labels = {"0", "25%", "50%", "75%", "100%"};

bool map_colors(int style) {
    const DisplayStyleTraits& traits = display_style_traits(style);
    return traits.draws_planes && !traits.own_plane_color;
}

bool moving_view(int view_mode) {
    switch (view_mode) {
        case view_trace:
        case view_two_direction_shape:
        case view_positive_shape:
        case view_negative_shape:
        case view_animation:
        case view_video:
            return true;
        default:
            return false;
    }
}

// The one-direction scale shows magnitudes only: a grey style keeps its
// signed scale whatever the colour direction.
bool magnitude_scale(const AnimationModel& model) {
    return model.color_direction == 1 && !is_grey_style(model.display_style);
}

void pixel_quad(float x0, float y0, float x1, float y1) {
    glVertex2f(x0, y0);
    glVertex2f(x1, y0);
    glVertex2f(x1, y1);
    glVertex2f(x0, y1);
}

}  // namespace

bool color_legend_shown(const AnimationModel& model) {
    return model.show_color_legend && map_colors(model.display_style) &&
           moving_view(model.view_mode);
}

LegendLayout color_legend_layout(const PixelBox& area, bool one_direction, int scale) {
    LegendLayout layout;
    const int s = std::max(scale, 1);
    const int width = area.x1 - area.x0, height = area.y1 - area.y0;
    if (width < smallest_width * s || height < smallest_height * s) return layout;
    const int bar_height = std::min(bar_tallest * s, height / 2);
    layout.bar.x1 = area.x1 - bar_right_gap * s;
    layout.bar.x0 = layout.bar.x1 - bar_width * s;
    layout.bar.y0 = area.y0 + (height - bar_height) / 2;
    layout.bar.y1 = layout.bar.y0 + bar_height;
    const auto& labels = one_direction ? magnitude_labels : signed_labels;
    for (int t = 0; t < 5; ++t) {
        LegendTick& tick = layout.ticks[static_cast<std::size_t>(t)];
        const float fraction = static_cast<float>(t) / 4.0f;
        tick.value = one_direction ? fraction : 2.0f * fraction - 1.0f;
        tick.row = layout.bar.y0 + static_cast<int>(fraction * static_cast<float>(bar_height - 1));
        tick.label = labels[static_cast<std::size_t>(t)];
    }
    layout.title = one_direction ? "|d| / |d|max" : "d / |d|max";
    layout.title_baseline = layout.bar.y1 + 1 + title_gap * s;
    return layout;
}

float legend_row_value(const LegendLayout& layout, int row, bool one_direction) {
    const int rows = layout.bar.y1 - layout.bar.y0;
    if (rows <= 0) return 0.0f;
    const float fraction =
        (static_cast<float>(row - layout.bar.y0) + 0.5f) / static_cast<float>(rows);
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    return one_direction ? clamped : 2.0f * clamped - 1.0f;
}

LegendPixels::LegendPixels() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    width_ = viewport[2];
    height_ = viewport[3];
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_LINE_STIPPLE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width_, 0.0, height_, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

LegendPixels::~LegendPixels() {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

void draw_legend_bar(const PixelBox& bar, const std::function<Rgba(int)>& row_color,
                     const float text_color[3]) {
    glBegin(GL_QUADS);
    // The outline: a box one pixel larger on each side, under the bar.
    glColor3f(text_color[0], text_color[1], text_color[2]);
    pixel_quad(static_cast<float>(bar.x0 - 1), static_cast<float>(bar.y0 - 1),
               static_cast<float>(bar.x1 + 1), static_cast<float>(bar.y1 + 1));
    for (int row = bar.y0; row < bar.y1; ++row) {
        const Rgba c = row_color(row);
        glColor3f(c.red, c.green, c.blue);
        pixel_quad(static_cast<float>(bar.x0), static_cast<float>(row), static_cast<float>(bar.x1),
                   static_cast<float>(row + 1));
    }
    glEnd();
}

void draw_color_legend(const AnimationModel& model, const GlyphFont* font,
                       const float text_color[3]) {
    const LegendPixels pixels;
    const bool one_direction = magnitude_scale(model);
    const LabelArea area = model.layout == layout_single ? LabelArea::whole : LabelArea::top_right;
    const LegendLayout layout =
        color_legend_layout(label_area_pixels(area, pixels.width(), pixels.height()), one_direction,
                            module_state().picture_scale);
    if (layout.bar.empty()) return;

    const PixelBox& bar = layout.bar;
    draw_legend_bar(
        bar,
        [&](int row) {
            return color_for_value(legend_row_value(layout, row, one_direction),
                                   model.display_style, one_direction ? 1 : 0);
        },
        text_color);

    if (font != nullptr) {
        glColor3f(text_color[0], text_color[1], text_color[2]);
        constexpr int right_aligned = -1;
        const float tick_end =
            static_cast<float>(bar.x0 - 1 - label_gap * module_state().picture_scale) + 0.25f;
        for (const LegendTick& tick : layout.ticks) {
            // The digits' middle on the tick's row.
            glRasterPos2f(tick_end, static_cast<float>(tick.row) -
                                        static_cast<float>(font->ascent) / 2.0f + 0.25f);
            draw_text(font, right_aligned, tick.label);
        }
        glRasterPos2f(static_cast<float>(bar.x1 + 1) + 0.25f,
                      static_cast<float>(layout.title_baseline) + 0.25f);
        draw_text(font, right_aligned, layout.title);
    }
}

}  // namespace kinor
