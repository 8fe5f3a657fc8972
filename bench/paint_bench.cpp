// The scene of one paint at 800 x 600 for a generated meshed plate of
// side x side nodes (every row and every column a polyline, one plane per
// grid cell): 10 000 nodes (100 x 100) with 20 000 line entries and 9 801
// planes, and for paint_size plates of about 10 000, 100 000 and 1 000 000
// planes (twice as many segments) in display styles 0 (lines), 4 (colour
// planes) and 7 (colour planes and lines), drawn in vertex-array batches
// (batched = 1, or 2-4 for one way of handing the line strips to GL each)
// or one glBegin/glEnd per primitive (0): the same calls the paint makes,
// ending with glFinish.
// Beside it the module's own share: the two deformations, the vertex
// colour values and the label text, without any GL call.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "model/animation_model.h"
#include "platform/gl_surface.h"
#include "render/color_map.h"
#include "render/scene_labels.h"
#include "render/scene_layout.h"
#include "render/scene_view_mode.h"
#include "render/structure_drawing.h"
#include "render/vertex_batches.h"
#include "views/aniview/surface_setup.h"

namespace {

using namespace kinor;

struct Bench {
    std::unique_ptr<platform::GlSurface> surface;
    AnimationModel model;
    std::map<int, std::unique_ptr<AnimationModel>> plates;  // by side
};

void make_plate(AnimationModel& m, int side) {
    const int nodes = side * side;
    m.node_count = nodes;
    allocate_node_arrays(m);
    m.part_count = 1;
    m.part_coord_type[0] = coord_cartesian;
    m.part_node_count[0] = nodes;
    for (int i = 0; i < 3; ++i) m.part_matrix[i][i][0] = 1.0f;
    m.slot_max_amplitude = 5.0f;
    m.part_node_begin = 0;
    m.part_node_end = nodes;
    module_state().scales = ModuleScales{1.0f, 1.0f};
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) {
            const int n = r * side + c;
            m.local_c1[n] = -80.0f + 160.0f * c / (side - 1);
            m.local_c2[n] = -80.0f + 160.0f * r / (side - 1);
            m.local_c3[n] = 0.0f;
            for (int s = 0; s < shape_slot_count; ++s) {
                const int k = s * nodes + n;
                m.shape_z[k] = 5.0f * std::sin(3.14159f * c / (side - 1)) *
                               std::sin(3.14159f * r / (side - 1));
                m.shape_sign[k] = m.shape_z[k] < 0 ? -1.0f : 1.0f;
            }
        }
    int e = 0;
    m.line_table.resize(2 * nodes);
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) m.line_table[e++] = (c == 0 ? -1 : 1) * (r * side + c + 1);
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side; ++r) m.line_table[e++] = (r == 0 ? -1 : 1) * (r * side + c + 1);
    m.line_entry_count = e;
    const int planes = (side - 1) * (side - 1);
    m.plane_points = kinor::zeroed_array<int>(planes * 4);
    m.plane_point_count = kinor::zeroed_array<int>(planes);
    m.plane_first = kinor::zeroed_array<int>(planes);
    m.plane_color = kinor::zeroed_array<int>(planes);
    m.plane_points_capacity = planes * 4;
    m.plane_capacity = planes;
    int p = 0;
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c, ++p) {
            const int n = r * side + c + 1;
            const int points[4] = {n, n + 1, n + side + 1, n + side};
            for (int k = 0; k < 4; ++k) m.plane_points[p * 4 + k] = points[k];
            m.plane_point_count[p] = 4;
            m.plane_first[p] = p * 4;
            m.plane_color[p] = 0x00808080;
        }
    m.plane_count = planes;
    m.plane_point_total = planes * 4;
    m.planes_loaded = 1;
    m.view_mode = view_animation;
    m.layout = layout_single;
    m.colors = {0x00FFFFFF, 0, 0x00FFFFFF, 0x0000FFFF, 0x0000FF00, 0};
    m.rotation_x = 120;
    m.rotation_y = 180;
    m.rotation_z = 210;
}

Bench& bench() {
    static Bench b;
    if (!b.surface) {
        b.surface = platform::create_gl_surface(800, 600);
        make_plate(b.model, 100);
        setup_surface(*b.surface, b.model, 800, 600, [](const char*) {});
    }
    return b;
}

AnimationModel& plate(int side) {
    Bench& b = bench();
    std::unique_ptr<AnimationModel>& m = b.plates[side];
    if (!m) {
        m = std::make_unique<AnimationModel>();
        make_plate(*m, side);
    }
    return *m;
}

void paint_scene(AnimationModel& m, benchmark::State& state) {
    const float text_color[3] = {1, 1, 1};
    const SceneText text{nullptr, text_color, true};
    const double phase = 0.7;
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ZERO);
        if (m.display_style == 0)
            glEnable(GL_LINE_SMOOTH);
        else
            glDisable(GL_LINE_SMOOTH);
        deform_into_frame(m, SwingFactor{phase, 0.0}, 0);  // a real mode: only Re z counts
        deform_into(m, 0.0, 0, m.node_x.get(), m.node_y.get(), m.node_z.get());
        draw_border(m);
        set_up_sub_view(m, 0, text);
        if (m.display_style != 0) draw_planes(m, 0, phase, 0, nullptr);
        draw_view_mode(m, 0, text_color);
        glPopMatrix();
        glFinish();
    }
}

void BM_paint_scene(benchmark::State& state) {
    AnimationModel& m = bench().model;
    m.display_style = static_cast<int>(state.range(0));
    paint_scene(m, state);
}
BENCHMARK(BM_paint_scene)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);

// Args: plate side, display style, batched: 0 one glBegin/glEnd per
// primitive, 1 batches with the strips' calls chosen as the paint chooses
// them, 2 one glDrawArrays per strip, 3 glMultiDrawArrays, 4 the batches'
// vertices through glBegin/glEnd.
void BM_paint_size(benchmark::State& state) {
    AnimationModel& m = plate(static_cast<int>(state.range(0)));
    m.display_style = static_cast<int>(state.range(1));
    const int batched = static_cast<int>(state.range(2));
    use_batched_drawing(batched != 0);
    constexpr LineStripCalls calls[] = {LineStripCalls::automatic, LineStripCalls::automatic,
                                        LineStripCalls::one_call_each, LineStripCalls::multi_draw,
                                        LineStripCalls::immediate};
    use_line_strip_calls(calls[batched]);
    paint_scene(m, state);
    use_batched_drawing(true);
    use_line_strip_calls(LineStripCalls::automatic);
    state.counters["planes"] = m.plane_count;
    state.counters["segments"] = m.line_entry_count - 2 * static_cast<int>(state.range(0));
}
BENCHMARK(BM_paint_size)
    ->ArgsProduct({{101, 317, 1001}, {0, 4, 7}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The lines of the static view modes (trace, both extremes, one extreme) in
// display style 0: the deformations each one needs and its GL lines.
void BM_view_mode_lines(benchmark::State& state) {
    Bench& b = bench();
    AnimationModel& m = b.model;
    m.display_style = 0;
    m.view_mode = static_cast<int>(state.range(0));
    const float text_color[3] = {1, 1, 1};
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_view_mode(m, 0, text_color);
        glFinish();
    }
    m.view_mode = view_animation;
}
BENCHMARK(BM_view_mode_lines)
    ->Arg(view_trace)
    ->Arg(view_two_direction_shape)
    ->Arg(view_positive_shape)
    ->Arg(view_negative_shape)
    ->Unit(benchmark::kMillisecond);

// The module's own work of the same paint: deformation, colour values, label.
void BM_paint_own_share(benchmark::State& state) {
    Bench& b = bench();
    AnimationModel& m = b.model;
    const double phase = 0.7;
    for (auto _ : state) {
        deform_into_frame(m, SwingFactor{phase, 0.0}, 0);  // a real mode: only Re z counts
        deform_into(m, 0.0, 0, m.node_x.get(), m.node_y.get(), m.node_z.get());
        float sum = 0;
        for (int p = 0; p < m.plane_point_total; ++p)
            sum += vertex_color_value(m, 0, m.plane_points[p] - 1, phase);
        char label[96];
        format_mode_label(label, sizeof label, m, 1, true);
        float tc[3];
        text_color_for_background(m.colors[1], tc);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(label);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_paint_own_share)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
