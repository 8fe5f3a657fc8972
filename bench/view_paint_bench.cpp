// The animation view's own paths on the headless GL surface, through the
// window as a host drives it (OnDraw, the menu commands, Save Bitmap):
//
//   view_paint/C/S : one paint (OnDraw, finished) at 800 x 600 of a generated
//                    plate of C x C nodes, about 10 000, 100 000 and
//                    1 000 000 planes and twice as many segments, in display
//                    style S (0 lines, 4 colour planes, 7 colour planes and
//                    lines); gl_segments counts the segments of the last
//                    line pass that went to GL (style 0's after merging)
//   batch_step/M   : a batch picture, Next Mode then Save Bitmap (a BMP
//                    file), from mode M on, of a 400 x 250-node plate with
//                    200 modes, held still in the positive shape
//   batch_save     : the same picture saved again without a mode change
//   batch_paint    : the same picture painted without a save
//   file_step/M    : the batch picture on the mode-load bench file (100 000
//                    nodes, one line entry, 200 modes; its paint is cheap,
//                    so the mode change itself shows), from mode M on
//   file_save      : that picture saved again without a mode change, the
//                    yardstick of file_step
//   file_step_against_save/M : file_step and file_save in turn, step, save,
//                    step, save, from mode M on; the time is the step's,
//                    the counters give both and their ratio
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/mode_bench_files.h"
#include "bench/plate_model_files.h"
#include "bench/view_bench_host.h"
#include "render/vertex_batches.h"
#include "tests/support/view_arrangement.h"

namespace {

using view_bench::PlateFiles;
using view_bench::ViewHost;

// One host and one window for the whole run; each benchmark opens its
// model in it unless it is already shown.
ViewHost& host() {
    static ViewHost h;
    return h;
}

struct OpenedPlate {
    PlateFiles files;
    kinor::ANIVIEW* view = nullptr;
};

// The model of `files` shown in the one window, opened unless it is already.
OpenedPlate& shown_model(const PlateFiles& files, int width, int height) {
    static OpenedPlate shown;
    if (shown.view == nullptr || shown.files.mdp != files.mdp) {
        shown.files = files;
        shown.view = files.mdp.empty() ? nullptr : host().open(files.mdp, width, height);
    }
    return shown;
}

OpenedPlate& opened(int columns, int rows, int modes, int width, int height) {
    return shown_model(view_bench::plate_model_files(columns, rows, modes), width, height);
}

// Segments of a batch of line runs, as draw_line_runs hands them to GL.
double run_segments(const kinor::VertexBatch& batch) {
    const std::size_t runs = batch.run_starts.size();
    double segments = 0;
    for (std::size_t r = 0; r < runs; ++r) {
        const int end = r + 1 < runs ? batch.run_starts[r + 1] : batch.vertex_count();
        if (end - batch.run_starts[r] >= 2) segments += end - batch.run_starts[r] - 1;
    }
    return segments;
}

void view_paint(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    OpenedPlate& plate = opened(side, side, 2, 800, 600);
    if (plate.view == nullptr) return state.SkipWithError("the plate did not open");
    host().command(kinor::cmd::display_style_first + static_cast<unsigned>(state.range(1)));
    // The animation's paint: a model of its own opens showing its structure.
    host().command(kinor::cmd::single_view);
    kinor::VertexBatch& lines = kinor::vertex_batch(kinor::BatchSlot::lines);
    kinor::VertexBatch& merged = kinor::vertex_batch(kinor::BatchSlot::merged_lines);
    lines.clear();
    merged.clear();
    for (auto _ : state) host().paint();
    state.counters["gl_segments"] = run_segments(merged.run_starts.empty() ? lines : merged);
    state.counters["planes"] = plate.files.planes;
    state.counters["segments"] = plate.files.segments;
}
// Grouped by plate, so each is opened once.
BENCHMARK(view_paint)
    ->Args({101, 0})
    ->Args({101, 4})
    ->Args({101, 7})
    ->Args({317, 0})
    ->Args({317, 4})
    ->Args({317, 7})
    ->Args({1001, 0})
    ->Args({1001, 4})
    ->Args({1001, 7})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

constexpr int batch_columns = 400;
constexpr int batch_rows = 250;
constexpr int batch_modes = 200;

const std::string& batch_picture() {
    static const std::string path =
        (std::filesystem::temp_directory_path() / "kinor-view-bench" / "batch.bmp").string();
    return path;
}

// The batch picture's view, held still in the positive shape, of the plate
// or (on_mode_file) of the mode-load bench file.
kinor::ANIVIEW* batch_view(bool on_mode_file = false) {
    OpenedPlate* plate = nullptr;
    if (on_mode_file) {
        mode_bench_files::make_bench_files();
        PlateFiles files;
        files.mdp = mode_bench_files::bench_base + ".mdp";
        files.nodes = mode_bench_files::bench_nodes;
        plate = &shown_model(files, 800, 600);
    } else {
        plate = &opened(batch_columns, batch_rows, batch_modes, 800, 600);
    }
    if (plate->view == nullptr) return nullptr;
    host().command(kinor::cmd::display_style_first);
    host().command(kinor::cmd::positive_shape);
    return plate->view;
}

// Save Bitmap as kinor-render's `save` does it: the dialog's answer, the
// command, and the paint that serves it.
bool save_picture(kinor::ANIVIEW& view) {
    host().backend().queue_file_dialog_answer(batch_picture());
    host().main().execute_command(kinor::cmd::save_bitmap);
    view.update_window();
    return host().backend().queued_file_dialog_answers() == 0;
}

void batch_step(benchmark::State& state, bool on_mode_file) {
    kinor::ANIVIEW* view = batch_view(on_mode_file);
    if (view == nullptr) return state.SkipWithError("the plate did not open");
    // Up to the mode before M, one step at a time as a batch goes.
    while (view->animation().current_mode != static_cast<int>(state.range(0)) - 1)
        host().command(kinor::cmd::next_mode);
    for (auto _ : state) {
        // As a script runs it: the command marks the modes stale, the paint
        // that serves the save reads them.
        host().main().execute_command(kinor::cmd::next_mode);
        if (!save_picture(*view)) return state.SkipWithError("Save Bitmap showed no dialog");
    }
    host().finish();
    state.counters["last_mode"] = view->animation().current_mode;
    state.counters["nodes"] = view->animation().node_count;
}
BENCHMARK_CAPTURE(batch_step, plate, false)
    ->Name("batch_step")
    ->Arg(2)
    ->Arg(190)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

void batch_save(benchmark::State& state, bool on_mode_file) {
    kinor::ANIVIEW* view = batch_view(on_mode_file);
    if (view == nullptr) return state.SkipWithError("the plate did not open");
    for (auto _ : state)
        if (!save_picture(*view)) return state.SkipWithError("Save Bitmap showed no dialog");
    host().finish();
}
BENCHMARK_CAPTURE(batch_save, plate, false)->Name("batch_save")->Unit(benchmark::kMillisecond);

void batch_paint(benchmark::State& state) {
    if (batch_view() == nullptr) return state.SkipWithError("the plate did not open");
    for (auto _ : state) host().paint();
}
BENCHMARK(batch_paint)->Unit(benchmark::kMillisecond);

// Last, so the plates above are not opened again after it.
BENCHMARK_CAPTURE(batch_step, mode_file, true)
    ->Name("file_step")
    ->Arg(2)
    ->Arg(190)
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(batch_save, mode_file, true)->Name("file_save")->Unit(benchmark::kMillisecond);

// The save's fsync varies by milliseconds from one minute to the next, so a
// step and a save timed in turn meet the same disk, and their ratio is
// steadier than that of two separate runs.
void file_step_against_save(benchmark::State& state) {
    kinor::ANIVIEW* view = batch_view(true);
    if (view == nullptr) return state.SkipWithError("the mode-load bench file did not open");
    while (view->animation().current_mode != static_cast<int>(state.range(0)) - 1)
        host().command(kinor::cmd::next_mode);
    using clock = std::chrono::steady_clock;
    double step_seconds = 0.0;
    double save_seconds = 0.0;
    for (auto _ : state) {
        const clock::time_point start = clock::now();
        host().main().execute_command(kinor::cmd::next_mode);
        const bool stepped = save_picture(*view);
        const clock::time_point stepped_at = clock::now();
        const bool saved = save_picture(*view);
        const clock::time_point saved_at = clock::now();
        if (!stepped || !saved) return state.SkipWithError("Save Bitmap showed no dialog");
        const double step = std::chrono::duration<double>(stepped_at - start).count();
        step_seconds += step;
        save_seconds += std::chrono::duration<double>(saved_at - stepped_at).count();
        state.SetIterationTime(step);
    }
    host().finish();
    const double pairs = static_cast<double>(state.iterations());
    state.counters["step_ms"] = 1000.0 * step_seconds / pairs;
    state.counters["save_ms"] = 1000.0 * save_seconds / pairs;
    state.counters["ratio"] = save_seconds > 0.0 ? step_seconds / save_seconds : 0.0;
    state.counters["last_mode"] = view->animation().current_mode;
}
BENCHMARK(file_step_against_save)
    ->Arg(2)
    ->Arg(190)
    ->Iterations(40)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
