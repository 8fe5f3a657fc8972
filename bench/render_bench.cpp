// Cost of the structure drawing calls and of the capture on the headless GL
// surface (llvmpipe here). Every iteration ends with glFinish, so the figure
// includes the rasterisation, not just the submission.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "model/animation_model.h"
#include "platform/gl_surface.h"
#include "render/capture.h"
#include "render/line_merging.h"
#include "render/structure_drawing.h"
#include "render/vertex_batches.h"
#include "render/window_projection.h"
#include "views/aniview/surface_setup.h"

namespace {

using namespace kinor;

struct Scene {
    std::unique_ptr<platform::GlSurface> surface;
    AnimationModel model;
};

Scene& scene_of_size(int width, int height) {
    static Scene scene;
    if (!scene.surface) scene.surface = platform::create_gl_surface(width, height);
    setup_surface(*scene.surface, scene.model, width, height, [](const char*) {});
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    return scene;
}

// A grid of nodes with a polyline along every row: short segments between
// neighbouring nodes, as a meshed structure has them.
struct Grid {
    std::vector<float> xs, ys, zs;
    std::vector<int> entries;
};

Grid grid_with_segments(int segments) {
    const int columns = 101;  // 100 segments a row
    const int rows = (segments + columns - 2) / (columns - 1);
    Grid grid;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            grid.xs.push_back(-120.0f + 240.0f * c / (columns - 1));
            grid.ys.push_back(-90.0f + 180.0f * r / std::max(rows - 1, 1));
            grid.zs.push_back(5.0f * std::sin(0.1f * c));
            const int node = r * columns + c + 1;
            grid.entries.push_back(c == 0 ? -node : node);
        }
    }
    return grid;
}

void BM_draw_line_entries(benchmark::State& state) {
    Scene& scene = scene_of_size(800, 600);
    const Grid grid = grid_with_segments(static_cast<int>(state.range(0)));
    const int nodes = static_cast<int>(grid.xs.size());
    if (state.range(1))
        glEnable(GL_LINE_SMOOTH);
    else
        glDisable(GL_LINE_SMOOTH);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1.0f, 1.0f, 0.0f);
        draw_line_entries(grid.entries, 0, nodes, nodes, grid.xs.data(), grid.ys.data(),
                          grid.zs.data());
        glFinish();
    }
    glDisable(GL_LINE_SMOOTH);
    state.counters["segments"] =
        static_cast<double>(grid.entries.size() - grid.entries.size() / 101);
    (void)scene;
}
BENCHMARK(BM_draw_line_entries)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"segments", "smooth"})
    ->Unit(benchmark::kMillisecond);

// The same segments as bare GL_LINES with nothing else, for comparison.
void BM_bare_lines(benchmark::State& state) {
    scene_of_size(800, 600);
    const Grid grid = grid_with_segments(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1.0f, 1.0f, 0.0f);
        glBegin(GL_LINE_STRIP);
        for (std::size_t k = 0; k < grid.entries.size(); ++k) {
            if (grid.entries[k] < 0 && k > 0) {
                glEnd();
                glBegin(GL_LINE_STRIP);
            }
            glVertex3f(grid.xs[k], grid.ys[k], grid.zs[k]);
        }
        glEnd();
        glFinish();
    }
}
BENCHMARK(BM_bare_lines)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Merging alone (no GL): the rows and columns of a plate of N x N nodes
// over 600 x 600 pixels, a wave across them, as batches of runs; each
// iteration gathers the batch again, since merging works in it.
void BM_merge_sub_pixel_runs(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::array<float, 16> identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::array<float, 16> ortho = identity;  // x, y in [0, 1] onto the window
    ortho[0] = ortho[5] = 2.0f;
    ortho[12] = ortho[13] = -1.0f;
    ortho[10] = -0.01f;
    const auto projection = WindowProjection::from_matrices(identity, ortho, {100, 0, 600, 600});
    VertexBatch plate;
    for (int along_rows = 0; along_rows <= 1; ++along_rows)
        for (int line = 0; line < side; ++line) {
            plate.run_starts.push_back(plate.vertex_count());
            for (int k = 0; k < side; ++k) {
                const float u = static_cast<float>(k) / static_cast<float>(side - 1);
                const float v = static_cast<float>(line) / static_cast<float>(side - 1);
                const float x = along_rows ? u : v, y = along_rows ? v : u;
                plate.add_vertex(x + 0.01f * std::sin(6.0f * y), y,
                                 20.0f * std::sin(3.0f * x + 2.0f * y));
            }
        }
    VertexBatch work, merged;
    for (auto _ : state) {
        state.PauseTiming();
        work.positions = plate.positions;
        work.run_starts = plate.run_starts;
        state.ResumeTiming();
        if (!projection || !merge_sub_pixel_runs(*projection, work, merged))
            return state.SkipWithError("the plate was not merged");
    }
    state.counters["segments"] = static_cast<double>(plate.vertex_count() - 2 * side);
    state.counters["merged_segments"] =
        static_cast<double>(merged.vertex_count()) - static_cast<double>(merged.run_starts.size());
}
BENCHMARK(BM_merge_sub_pixel_runs)->Arg(1001)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_capture_view(benchmark::State& state) {
    scene_of_size(800, 600);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (auto _ : state) {
        auto bitmap = capture_view();
        benchmark::DoNotOptimize(bitmap);
    }
}
BENCHMARK(BM_capture_view)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
