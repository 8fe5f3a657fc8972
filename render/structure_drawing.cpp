#include "render/structure_drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/complex_shapes.h"
#include "model/display_style.h"
#include "model/node_ranges.h"
#include "model/shape_signs.h"
#include "render/bitmap_text.h"
#include "render/color_map.h"
#include "render/line_batches.h"
#include "render/line_merging.h"
#include "render/node_labels.h"
#include "render/plane_batches.h"
#include "render/plane_lighting.h"
#include "render/vertex_batches.h"
#include "render/window_projection.h"

namespace kinor {
namespace {

constexpr int line_color_entry = 2;
constexpr int node_color_entry = 4;
constexpr Rgb dark_blue{0.0f, 0.0f, 0.5f};

bool batched_drawing = true;
bool line_merging = true;

// |e| without overflow; INT_MIN names no node.
long long magnitude(int e) { return std::llabs(static_cast<long long>(e)); }

bool in_range(int e, int begin, int end, int node_limit) {
    const long long n = magnitude(e);
    return n > begin && n <= end && n <= node_limit;
}

void set_color(const Rgb& c) { glColor3f(c.red, c.green, c.blue); }

// Colour-map input of node i; 0 when the slot lies outside the shape arrays.
// With a motion set (a complex slot at the frame's angle) the input comes
// from that displacement and its signs instead of the slot and the phase.
class VertexColors {
  public:
    VertexColors(const AnimationModel& model, int slot_offset, double phase, int node_limit)
        : model_(model),
          slot_offset_(slot_offset),
          phase_(phase),
          valid_(model.shape_x && model.shape_y && model.shape_z && model.shape_sign &&
                 slot_offset >= 0 &&
                 static_cast<long long>(slot_offset) + node_limit <=
                     4LL * model.allocated_node_count) {}

    struct Motion {
        const float *x, *y, *z, *sign;
    };
    VertexColors(const AnimationModel& model, const Motion& motion)
        : model_(model), slot_offset_(0), phase_(0.0), valid_(true), motion_(motion) {}

    void apply(int i) const {
        const Rgba c = rgba(i);
        glColor4f(c.red, c.green, c.blue, c.alpha);
    }
    Rgba rgba(int i) const {
        float x = 0.0f;
        if (motion_.x)
            x = displacement_color_value(motion_.x[i], motion_.y[i], motion_.z[i], motion_.sign[i]);
        else if (valid_)
            x = vertex_color_value(model_, slot_offset_, i, phase_);
        return color_for_value(x, model_.display_style, model_.color_direction);
    }

  private:
    const AnimationModel& model_;
    int slot_offset_;
    double phase_;
    bool valid_;
    Motion motion_{};
};

// The planes one glBegin/glEnd each (see draw_plane_primitives); `shaded`
// gives each plane its normal for the lighting.
void draw_plane_primitives_one_by_one(const AnimationModel& model, const VertexColors& colors,
                                      const float* xs, const float* ys, const float* zs,
                                      int node_limit, bool rest_colors, bool shaded = false) {
    const int style = model.display_style;
    const DisplayStyleTraits& traits = display_style_traits(style);
    const GLenum primitive = traits.outlines ? GL_LINE_LOOP : GL_POLYGON;
    const int planes = plane_count_in_arrays(model);
    for (int j = 0; j < planes; ++j) {
        const std::span<const int> points = plane_points_of(model, j);
        const std::uint32_t own = static_cast<std::uint32_t>(model.plane_color[j]);
        glBegin(primitive);
        if (shaded) {
            const std::array<float, 3> normal = plane_normal(points, xs, ys, zs, node_limit);
            glNormal3f(normal[0], normal[1], normal[2]);
        }
        if (traits.own_plane_color) {
            const Rgb c = rgb_from_colorref(own);
            glColor4f(c.red, c.green, c.blue, color_map_alpha);
        } else if (rest_colors) {
            value_to_color(0.0f, style, model.color_direction);
        }
        for (int n : points) {
            if (n < 1 || n > node_limit) continue;
            const int i = n - 1;
            if (!traits.own_plane_color && !rest_colors) colors.apply(i);
            glVertex3f(xs[i], ys[i], zs[i]);
        }
        glEnd();
    }
}

// Filled planes leave out the triangles that cannot light a pixel (see
// window_projection.h) when their triangles are small: then the window
// projection the batches place their vertices with, else none (the test
// would keep nearly every triangle).
std::optional<WindowProjection> projection_for_leaving_out(const AnimationModel& model, int planes,
                                                           const float* xs, const float* ys,
                                                           const float* zs, int node_limit) {
    // Below this many pixels per triangle on average, a good share of the
    // triangles holds no pixel centre.
    constexpr double small_triangle = 1.0;
    const long long points = std::clamp(model.plane_point_total, 0, model.plane_points_capacity);
    const long long triangles = points - 2LL * planes;
    if (triangles < 1) return std::nullopt;
    // Every 64th node shows the model's extent closely enough.
    constexpr int sample_stride = 64;
    const auto projection = WindowProjection::from_gl_state();
    if (!projection || projection->sampled_box_area(xs, ys, zs, node_limit, sample_stride) >=
                           small_triangle * static_cast<double>(triangles))
        return std::nullopt;
    return projection;
}

// The planes in vertex-array batches (see plane_batches.h); every node's map
// colour is worked out once for the pass. The current colour is left as the
// one-by-one path leaves it.
void draw_plane_primitives_batched(const AnimationModel& model, const VertexColors& colors,
                                   const float* xs, const float* ys, const float* zs,
                                   int node_limit, bool rest_colors, bool shaded = false) {
    const int style = model.display_style;
    PlanePass pass;
    pass.xs = xs;
    pass.ys = ys;
    pass.zs = zs;
    pass.node_limit = node_limit;
    pass.outlines = display_style_traits(style).outlines;
    pass.own_colors = display_style_traits(style).own_plane_color;
    pass.shaded = shaded;
    if (!pass.own_colors && !rest_colors) {
        // Worked out for the vertices as the batches are filled: a vertex
        // is a node (or, where blocks or chunks meet, a node again).
        pass.node_colors = [&colors](std::span<const int> nodes, float* rgba) {
            for (int i : nodes) {
                const Rgba c = colors.rgba(i);
                rgba[0] = c.red;
                rgba[1] = c.green;
                rgba[2] = c.blue;
                rgba[3] = c.alpha;
                rgba += 4;
            }
        };
    }
    const int planes = plane_count_in_arrays(model);
    std::optional<WindowProjection> leave_out;
    if (!pass.outlines)
        leave_out = projection_for_leaving_out(model, planes, xs, ys, zs, node_limit);
    if (leave_out) pass.leave_out = &*leave_out;

    if (rest_colors && planes > 0) value_to_color(0.0f, style, model.color_direction);
    if (const std::optional<Rgba> last = draw_plane_batches(model, pass))
        glColor4f(last->red, last->green, last->blue, last->alpha);
    if (shaded && planes > 0) {
        // The normal the last plane's glNormal leaves current.
        const std::array<float, 3> normal =
            plane_normal(plane_points_of(model, planes - 1), xs, ys, zs, node_limit);
        glNormal3f(normal[0], normal[1], normal[2]);
    }
}

// One pass over the planes: outlines or polygons at xs/ys/zs; `rest_colors`
// colours map-coloured planes with value 0 (the static copy).
void draw_plane_primitives(const AnimationModel& model, const VertexColors& colors, const float* xs,
                           const float* ys, const float* zs, int node_limit, bool rest_colors) {
    // Filled planes sit a little behind their own edges, so the structure
    // lines drawn along those edges afterwards pass the depth test.
    const bool filled = !display_style_traits(model.display_style).outlines;
    if (filled) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
    }
    if (filled && model.shaded_planes) {
        // Each plane carries its own normal, lit.
        const PlaneLighting lighting;
        if (batched_drawing)
            draw_plane_primitives_batched(model, colors, xs, ys, zs, node_limit, rest_colors, true);
        else
            draw_plane_primitives_one_by_one(model, colors, xs, ys, zs, node_limit, rest_colors,
                                             true);
    } else if (batched_drawing) {
        draw_plane_primitives_batched(model, colors, xs, ys, zs, node_limit, rest_colors);
    } else {
        draw_plane_primitives_one_by_one(model, colors, xs, ys, zs, node_limit, rest_colors);
    }
    if (filled) glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace

void use_batched_drawing(bool on) { batched_drawing = on; }
bool batched_drawing_used() { return batched_drawing; }
void use_line_merging(bool on) { line_merging = on; }
bool line_merging_used() { return line_merging; }

Rgb rgb_from_colorref(std::uint32_t color) {
    return {static_cast<float>(color & 0xFFu) / 255.0f,
            static_cast<float>((color >> 8) & 0xFFu) / 255.0f,
            static_cast<float>((color >> 16) & 0xFFu) / 255.0f};
}

int drawable_node_count(const AnimationModel& model) {
    return std::clamp(model.node_count, 0, model.allocated_node_count);
}

bool line_entry_drawable(std::span<const int> entries, int k, int begin, int end, int node_limit) {
    const int count = static_cast<int>(entries.size());
    if (k < 0 || k >= count) return false;
    const int e = entries[k];
    if (e == 0 || !in_range(e, begin, end, node_limit)) return false;
    // A line that continues to a node outside the range drops this entry ...
    if (k < count - 1 && entries[k + 1] > 0 && !in_range(entries[k + 1], begin, end, node_limit)) {
        return false;
    }
    // ... and so does a continuation that comes from outside it.
    if (k > 0 && e > 0 &&
        (entries[k - 1] == 0 || !in_range(entries[k - 1], begin, end, node_limit))) {
        return false;
    }
    return true;
}

int line_entries_in_table(const AnimationModel& model) {
    return std::clamp(model.line_entry_count, 0, static_cast<int>(model.line_table.size()));
}

bool line_table_entry_drawable(const AnimationModel& model, int k) {
    const int count = line_entries_in_table(model);
    return line_entry_drawable(std::span<const int>(model.line_table.data(), count), k,
                               model.part_node_begin, model.part_node_end,
                               drawable_node_count(model));
}

void draw_line_entries(std::span<const int> entries, int begin, int end, int node_limit,
                       const float* xs, const float* ys, const float* zs, LaterPasses later) {
    glLineWidth(1.0f);
    if (batched_drawing) {
        if (!xs || !ys || !zs) return;
        VertexBatch& batch = vertex_batch(BatchSlot::lines);
        fill_line_runs(entries, begin, end, node_limit, xs, ys, zs, batch);
        // Lines of sub-pixel segments go to GL as fewer, longer
        // ones (see line_merging.h).
        VertexBatch& merged = vertex_batch(BatchSlot::merged_lines);
        const auto projection = line_merging_used() && later == LaterPasses::none
                                    ? line_merging_projection()
                                    : std::nullopt;
        draw_line_runs(projection && merge_sub_pixel_runs(*projection, batch, merged) ? merged
                                                                                      : batch);
        return;
    }
    glBegin(GL_LINE_STRIP);
    if (xs && ys && zs) {
        const int count = static_cast<int>(entries.size());
        for (int k = 0; k < count; ++k) {
            if (!line_entry_drawable(entries, k, begin, end, node_limit)) continue;
            const int e = entries[k];
            if (e < 0 && k > 0) {
                glEnd();
                glBegin(GL_LINE_STRIP);
            }
            const int i = line_entry_node(e);
            glVertex3f(xs[i], ys[i], zs[i]);
        }
    }
    glEnd();
}

bool nodes_stand_for_lines(const AnimationModel& model) {
    return line_entries_in_table(model) == 0 && !(model.planes_loaded && model.plane_count > 0) &&
           drawable_node_count(model) > 0;
}

namespace {

// The displayed nodes of a model without lines or planes as points of
// node_point_size pixels, in the current colour.
constexpr float node_point_size = 3.0f;

// Nodes first..last-1 as points, batched or one by one as the lines are.
void draw_point_run(const float* xs, const float* ys, const float* zs, int first, int last) {
    if (batched_drawing) {
        VertexBatch& batch = vertex_batch(BatchSlot::lines);
        batch.clear();
        for (int i = first; i < last; ++i) batch.add_vertex(xs[i], ys[i], zs[i]);
        draw_vertex_array(batch, GL_POINTS);
    } else {
        glBegin(GL_POINTS);
        for (int i = first; i < last; ++i) glVertex3f(xs[i], ys[i], zs[i]);
        glEnd();
    }
}

void draw_node_points(const AnimationModel& model, const float* xs, const float* ys,
                      const float* zs) {
    if (!xs || !ys || !zs) return;
    const int first = std::max(model.part_node_begin, 0);
    const int last = std::min(model.part_node_end, drawable_node_count(model));
    GLfloat size = 1.0f;
    glGetFloatv(GL_POINT_SIZE, &size);
    glPointSize(node_point_size);
    draw_point_run(xs, ys, zs, first, last);
    glPointSize(size);
}

}  // namespace

void draw_line_table(const AnimationModel& model, const float* xs, const float* ys, const float* zs,
                     LaterPasses later) {
    if (nodes_stand_for_lines(model)) {
        draw_node_points(model, xs, ys, zs);
        return;
    }
    const int count = line_entries_in_table(model);
    draw_line_entries(std::span<const int>(model.line_table.data(), count), model.part_node_begin,
                      model.part_node_end, drawable_node_count(model), xs, ys, zs, later);
}

void draw_trace_pairs(const AnimationModel& model) {
    draw_trace_segments(model, model.frame_x.get(), model.frame_y.get(), model.frame_z.get(),
                        model.extreme_x.get(), model.extreme_y.get(), model.extreme_z.get());
}

void draw_trace_segments(const AnimationModel& model, const float* fx, const float* fy,
                         const float* fz, const float* ex, const float* ey, const float* ez) {
    if (nodes_stand_for_lines(model)) {
        // Every displayed node's path, as its line entries would give it.
        if (!fx || !fy || !fz || !ex || !ey || !ez) return;
        const int first = std::max(model.part_node_begin, 0);
        const int last = std::min(model.part_node_end, drawable_node_count(model));
        VertexBatch& batch = vertex_batch(BatchSlot::lines);
        batch.clear();
        for (int i = first; i < last; ++i) {
            batch.add_vertex(fx[i], fy[i], fz[i]);
            batch.add_vertex(ex[i], ey[i], ez[i]);
        }
        draw_vertex_array(batch, GL_LINES);
        return;
    }
    const int count = line_entries_in_table(model);
    const std::span<const int> entries(model.line_table.data(), count);
    const int node_limit = drawable_node_count(model);
    if (batched_drawing) {
        if (!fx || !fy || !fz || !ex || !ey || !ez) return;
        VertexBatch& batch = vertex_batch(BatchSlot::lines);
        batch.clear();
        for (int k = 0; k < count; ++k) {
            if (!line_entry_drawable(entries, k, model.part_node_begin, model.part_node_end,
                                     node_limit))
                continue;
            const int i = line_entry_node(entries[k]);
            batch.add_vertex(fx[i], fy[i], fz[i]);
            batch.add_vertex(ex[i], ey[i], ez[i]);
        }
        draw_vertex_array(batch, GL_LINES);
        return;
    }
    glBegin(GL_LINES);
    if (fx && fy && fz && ex && ey && ez) {
        for (int k = 0; k < count; ++k) {
            if (!line_entry_drawable(entries, k, model.part_node_begin, model.part_node_end,
                                     node_limit)) {
                continue;
            }
            const int i = line_entry_node(entries[k]);
            glVertex3f(fx[i], fy[i], fz[i]);
            glVertex3f(ex[i], ey[i], ez[i]);
        }
    }
    glEnd();
}

void draw_node_markers(const AnimationModel& model, const float* xs, const float* ys,
                       const float* zs, const GlyphFont* font) {
    if (!xs || !ys || !zs) return;
    const int first = std::max(model.part_node_begin, 0);
    const int last = std::min(model.part_node_end, drawable_node_count(model));
    const Rgb node_color = rgb_from_colorref(model.colors[node_color_entry]);
    set_color(node_color);
    GLfloat point_sizes[2] = {1.0f, 1.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, point_sizes);
    glPointSize(point_sizes[0]);
    draw_point_run(xs, ys, zs, first, last);
    NodeLabels labels(font);
    for (int i = first; i < last && font != nullptr; ++i)
        labels.draw(xs[i], ys[i], zs[i], node_display_number(model, i));
}

namespace {

void draw_planes_colored(const AnimationModel& model, const VertexColors& colors,
                         int current_view_index, const GlyphFont* font) {
    const int node_limit = drawable_node_count(model);
    const float *fx = model.frame_x.get(), *fy = model.frame_y.get(), *fz = model.frame_z.get();
    if (!fx || !fy || !fz) return;

    if (display_style_traits(model.display_style).node_numbers && current_view_index == 0 &&
        font != nullptr) {
        glShadeModel(GL_FLAT);
        // A node of several planes is labelled (and counted) once, at its
        // first plane point: its later labels would stand on the first.
        static std::vector<unsigned char> labelled;
        labelled.assign(static_cast<std::size_t>(node_limit), 0);
        NodeLabels labels(font);
        const int planes = plane_count_in_arrays(model);
        for (int j = 0; j < planes; ++j) {
            for (int n : plane_points_of(model, j)) {
                if (n < 1 || n > node_limit) continue;
                const int i = n - 1;
                if (labelled[static_cast<std::size_t>(i)]) continue;
                labelled[static_cast<std::size_t>(i)] = 1;
                colors.apply(i);  // the raster colour is taken when the position is set
                labels.draw(fx[i], fy[i], fz[i], n);
            }
        }
        glShadeModel(GL_SMOOTH);
    }

    glLineWidth(1.0f);
    glBlendFunc(GL_ONE, GL_ZERO);
    draw_plane_primitives(model, colors, fx, fy, fz, node_limit, false);
    glLineWidth(1.0f);

    const float *nx = model.node_x.get(), *ny = model.node_y.get(), *nz = model.node_z.get();
    if (model.show_static_graph == 1 && nx && ny && nz) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        draw_plane_primitives(model, colors, nx, ny, nz, node_limit, true);
    }
    glBlendFunc(GL_ONE, GL_ZERO);
    glLineWidth(1.0f);
}

}  // namespace

void draw_planes(const AnimationModel& model, int slot_offset, double phase, int current_view_index,
                 const GlyphFont* font) {
    const VertexColors colors(model, slot_offset, phase, drawable_node_count(model));
    draw_planes_colored(model, colors, current_view_index, font);
}

void draw_planes(AnimationModel& model, int slot_offset, SwingFactor z, int current_view_index,
                 const GlyphFont* font) {
    if (z == rest_factor || !complex_slot_at(model, slot_offset) || !model.motion_sign) {
        draw_planes(static_cast<const AnimationModel&>(model), slot_offset, z.c, current_view_index,
                    font);
        return;
    }
    float *mx = model.motion_x.get(), *my = model.motion_y.get(), *mz = model.motion_z.get();
    complex_displacement(model, slot_offset, z.c, z.s, mx, my, mz);
    assign_signs_of_shape(model, mx, my, mz, model.motion_sign.get());
    const VertexColors colors(model, VertexColors::Motion{mx, my, mz, model.motion_sign.get()});
    draw_planes_colored(model, colors, current_view_index, font);
}

std::optional<Rgb> structure_line_color(const AnimationModel& model) {
    const Rgb line_color = rgb_from_colorref(model.colors[line_color_entry]);
    const int style = model.display_style;
    if (style == style_line) return line_color;
    const bool animating = model.view_mode == view_animation || model.view_mode == view_video;
    if (animating && display_style_traits(style).planes_replace_lines &&
        !nodes_stand_for_lines(model))
        return std::nullopt;
    if (model.view_mode == view_structure) return line_color;
    return dark_blue;
}

void draw_node_mark(float x, float y, float z, double picture_scale) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_POINT_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_POINT_SMOOTH);
    constexpr float mark_size = 7.0f;
    glPointSize(mark_size * static_cast<float>(picture_scale));
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_POINTS);
    glVertex3f(x, y, z);
    glEnd();
    glPopAttrib();
}

}  // namespace kinor
