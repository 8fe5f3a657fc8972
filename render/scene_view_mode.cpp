#include "render/scene_view_mode.h"

#include <GL/gl.h>

#include <numbers>
#include <utility>
#include <vector>

#include "engine/deform_nodes.h"
#include "model/display_style.h"
#include "model/measured/measured_model.h"
#include "render/bitmap_text.h"
#include "render/node_labels.h"
#include "render/structure_drawing.h"
#include "render/vertex_batches.h"

namespace kinor {
namespace {

constexpr int background_entry = 1;
constexpr int node_entry = 4;
constexpr GLushort trace_stipple = 0x1111;
constexpr GLushort rest_shape_stipple = 0x5555;

using std::numbers::pi;
// The extremes of the static views: theta = 0 and theta = pi.
constexpr SwingFactor positive_extreme{1.0, 0.0};
constexpr SwingFactor negative_extreme{-1.0, 0.0};

const Rgb red{1, 0, 0}, cyan{0, 1, 1}, magenta{1, 0, 1}, black{0, 0, 0};
// Node numbers of nodes without measured data (readable on black and white).
const Rgb interpolated_node_color{0.25f, 0.55f, 1.0f}, fixed_node_color{0.55f, 0.55f, 0.55f};

void set_color(const Rgb& c) { glColor3f(c.red, c.green, c.blue); }

bool black_background(const AnimationModel& model) { return model.colors[background_entry] == 0; }

bool draws_extreme_lines(int style) { return display_style_traits(style).extreme_lines; }

void draw_frame_lines(const AnimationModel& model, LaterPasses later = LaterPasses::depth_tested) {
    draw_line_table(model, model.frame_x.get(), model.frame_y.get(), model.frame_z.get(), later);
}
void draw_extreme_lines(const AnimationModel& model) {
    draw_line_table(model, model.extreme_x.get(), model.extreme_y.get(), model.extreme_z.get());
}

// The lines of both extremes: the frame arrays hold the shape at +1, the
// extreme arrays the shape at -1.
void draw_both_extremes(const AnimationModel& model) {
    // The trace on a light background keeps everything black.
    const bool all_black = model.view_mode == view_trace && !black_background(model);
    set_color(all_black ? black : red);
    draw_frame_lines(model);
    set_color(all_black ? black : cyan);
    draw_extreme_lines(model);
}

void draw_two_direction_shape(AnimationModel& model, int o) {
    deform_into_frame(model, positive_extreme, o);
    deform_into_extreme(model, negative_extreme, o);
    draw_both_extremes(model);
    deform_into_frame(model, rest_factor, o);
}

// A complex node swings round a closed path (an ellipse for a Cartesian
// part) instead of along a line: the path is drawn piece by piece between
// deformations at successive angles, the frame and extreme sets in turn.
void draw_trace_paths(AnimationModel& model, int o) {
    float* a[3] = {model.frame_x.get(), model.frame_y.get(), model.frame_z.get()};
    float* b[3] = {model.extreme_x.get(), model.extreme_y.get(), model.extreme_z.get()};
    deform_into(model, trace_path_factor(0), o, a[0], a[1], a[2]);
    for (int j = 1; j <= trace_path_segments; ++j) {
        deform_into(model, trace_path_factor(j), o, b[0], b[1], b[2]);
        draw_trace_segments(model, a[0], a[1], a[2], b[0], b[1], b[2]);
        std::swap(a, b);
    }
}

void draw_trace(AnimationModel& model, int o, const float text_color[3]) {
    if (black_background(model))
        glColor3f(text_color[0], text_color[1], text_color[2]);
    else
        set_color(black);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, trace_stipple);
    if (complex_slot_at(model, o)) draw_trace_paths(model, o);
    // The pairs and both extremes are drawn from the same two deformations.
    deform_into_frame(model, positive_extreme, o);
    deform_into_extreme(model, negative_extreme, o);
    if (!complex_slot_at(model, o)) draw_trace_pairs(model);
    glDisable(GL_LINE_STIPPLE);
    draw_both_extremes(model);
    deform_into_frame(model, rest_factor, o);
}

void draw_positive_shape(AnimationModel& model, int o) {
    const bool on_black = black_background(model);
    if (draws_extreme_lines(model.display_style)) {
        set_color(on_black ? red : black);
        deform_into_frame(model, positive_extreme, o);
        draw_frame_lines(model);
    }
    deform_into_extreme(model, rest_factor, o);
    set_color(on_black ? magenta : black);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, rest_shape_stipple);
    draw_extreme_lines(model);
    glDisable(GL_LINE_STIPPLE);
    // The frame arrays end at +1; the styles with extreme lines left them there.
    if (!draws_extreme_lines(model.display_style)) deform_into_frame(model, positive_extreme, o);
}

void draw_negative_shape(AnimationModel& model, int o) {
    const bool on_black = black_background(model);
    if (draws_extreme_lines(model.display_style)) {
        set_color(on_black ? cyan : black);
        deform_into_extreme(model, negative_extreme, o);
        draw_extreme_lines(model);
    }
    deform_into_frame(model, rest_factor, o);
    set_color(on_black ? magenta : black);
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, rest_shape_stipple);
    draw_frame_lines(model);
    glDisable(GL_LINE_STIPPLE);
    deform_into_frame(model, negative_extreme, o);
}

}  // namespace

void deform_into(const AnimationModel& model, double phase, int slot_offset, float* xs, float* ys,
                 float* zs) {
    deform_nodes(model, model.zoom_exponent, model.amplitude_exponent, phase, slot_offset, xs, ys,
                 zs);
}

void deform_into(AnimationModel& model, SwingFactor z, int slot_offset, float* xs, float* ys,
                 float* zs) {
    deform_nodes_at(model, model.zoom_exponent, model.amplitude_exponent, z, slot_offset, xs, ys,
                    zs);
}

void deform_into_frame(AnimationModel& model, SwingFactor z, int slot_offset) {
    deform_into(model, z, slot_offset, model.frame_x.get(), model.frame_y.get(),
                model.frame_z.get());
}

void deform_into_extreme(AnimationModel& model, SwingFactor z, int slot_offset) {
    deform_into(model, z, slot_offset, model.extreme_x.get(), model.extreme_y.get(),
                model.extreme_z.get());
}

SwingFactor trace_path_factor(int j) {
    return swing_factor_at(-pi + 2.0 * pi * j / trace_path_segments);
}

void draw_view_mode(AnimationModel& model, int slot_offset, const float text_color[3]) {
    switch (model.view_mode) {
        case view_trace:
            draw_trace(model, slot_offset, text_color);
            return;
        case view_two_direction_shape:
            draw_two_direction_shape(model, slot_offset);
            return;
        case view_positive_shape:
            draw_positive_shape(model, slot_offset);
            return;
        case view_negative_shape:
            draw_negative_shape(model, slot_offset);
            return;
        default:
            if (const auto color = structure_line_color(model)) {
                set_color(*color);
                // The sub-view's last pass: nothing is depth-tested against it.
                draw_frame_lines(model, LaterPasses::none);
            }
            return;
    }
}

void draw_node_display(const AnimationModel& model, std::span<const int> edited_plane_points,
                       const GlyphFont* font) {
    const int nodes = drawable_node_count(model);
    const float* xs = model.frame_x.get();
    const float* ys = model.frame_y.get();
    const float* zs = model.frame_z.get();
    if (nodes == 0 || xs == nullptr) return;
    const int begin = model.part_node_begin < 0 ? 0 : model.part_node_begin;
    const int end = model.part_node_end > nodes ? nodes : model.part_node_end;

    set_color(rgb_from_colorref(model.colors[node_entry]));
    GLfloat sizes[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, sizes);
    glPointSize(sizes[0]);
    if (batched_drawing_used()) {
        VertexBatch& batch = vertex_batch(BatchSlot::lines);
        batch.clear();
        for (int i = begin; i < end; ++i) batch.add_vertex(xs[i], ys[i], zs[i]);
        draw_vertex_array(batch, GL_POINTS);
    } else {
        glBegin(GL_POINTS);
        for (int i = begin; i < end; ++i) glVertex3f(xs[i], ys[i], zs[i]);
        glEnd();
    }

    // The plane being edited keeps all its numbers, in red; the nodes'
    // numbers go round them.
    NodeLabels labels(font);
    set_color(red);
    for (int n : edited_plane_points) {
        if (n < 1 || n > nodes) continue;
        if (font == nullptr) continue;
        labels.draw(xs[n - 1], ys[n - 1], zs[n - 1], n, true);
    }

    // Nodes without data are told apart from the measured ones: numbers of
    // interpolated nodes in blue, of fixed nodes in grey.
    const std::vector<measured::DofState> states = measured::node_states(model);
    const Rgb measured_color = rgb_from_colorref(model.colors[node_entry]);
    set_color(measured_color);
    for (int i = begin; i < end && font != nullptr; ++i) {
        if (!states.empty()) {
            const measured::DofState state = states[static_cast<std::size_t>(i)];
            set_color(state == measured::DofState::measured ? measured_color
                      : state == measured::DofState::fixed  ? fixed_node_color
                                                            : interpolated_node_color);
        }
        labels.draw(xs[i], ys[i], zs[i], node_display_number(model, i));
    }
}

}  // namespace kinor
