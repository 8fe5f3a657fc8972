// Output AVI File through the animation window at 1280 x 960 beside the
// paint rate of the same window, on the headless GL surface:
//
//   avi_export/C/S/M: frames per second of one whole recording (a full
//                   swing, 4 S frames at speed S) of model M (0 the
//                   demonstration model, 1 and 2 plates of 10 000 and
//                   100 000 planes), with
//                   compressor C (0 Motion JPEG at quality 90, 1 uncompressed
//                   frames); the two speeds tell the cost of a frame from
//                   that of the recording's start and end
//   avi_paint/L/M : frames per second of the animation's paint (OnDraw,
//                   finished) of model M at the same size, without (L 0) and
//                   with (L 1) the mode parameters, which the recording shows
//   avi_paint_run/M: the same paint (with the mode parameters) of 40
//                   successive frames one after another, finished at the end,
//                   as the animation and the recording paint them
//   read_pixels/F : one glReadPixels of the whole 1280 x 960 picture in
//                   format F (0 GL_BGR, 1 GL_BGRA, 2 GL_RGB, 3 GL_RGBA)
//   mjpeg_frame   : one frame of that picture compressed to Motion JPEG at
//                   quality 90 from the GL's order, on one thread (what each
//                   of the recording's workers does per frame)
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/plate_model_files.h"
#include "bench/view_bench_host.h"
#include "model/module_state.h"
#include "platform/compressor_dialog.h"
#include "render/capture.h"
#include "tests/support/view_arrangement.h"
#include "video/video_compressor.h"
#include "video/video_export.h"

namespace {

using view_bench::ViewHost;

constexpr int width = 1280;
constexpr int height = 960;

ViewHost& host() {
    static ViewHost h;
    return h;
}

// The bench host has one window: each case opens its model in it, unless
// that model is open already.
kinor::ANIVIEW* view_with(const std::string& mdp) {
    static std::string shown;
    static kinor::ANIVIEW* view = nullptr;
    if (mdp.empty()) return nullptr;
    if (view == nullptr || shown != mdp) {
        view = host().open(mdp, width, height);
        shown = view != nullptr ? mdp : std::string();
        // A model of its own opens showing its structure: the paint that
        // counts is the animation's.
        if (view != nullptr) host().command(kinor::cmd::single_view);
    }
    return view;
}

kinor::ANIVIEW* demo_view() {
    return view_with(std::string(KINOR_SOURCE_DIR) + "/examples/ModalExample/\u9f99\u6d17.mdp");
}

// Plates of 101 x 101 nodes (10 000 planes, 20 200 segments) and of
// 317 x 317 (100 000 planes, 200 000 segments) in the view's first display
// style: paints that cost something at this size.
kinor::ANIVIEW* plate_view(int side) {
    return view_with(view_bench::plate_model_files(side, side, 2).mdp);
}

kinor::ANIVIEW* view_of(std::int64_t model) {
    if (model == 0) return demo_view();
    return plate_view(model == 1 ? 101 : 317);
}

void avi_export(benchmark::State& state) {
    kinor::ANIVIEW* view = view_of(state.range(2));
    if (view == nullptr) return state.SkipWithError("the model did not open");
    const std::string path =
        (std::filesystem::temp_directory_path() / "kinor_view_video_bench.avi").string();
    const std::string compressor = state.range(0) == 0
                                       ? std::string(kinor::mjpeg_compressor_name)
                                       : std::string(kinor::uncompressed_compressor_name);
    const int kept_speed = view->animation().frames_per_half_swing;
    arrange(*view).frames_per_half_swing = static_cast<int>(state.range(1));
    const int frames = kinor::recording_parameters(view->animation().frames_per_half_swing).frames;
    const int paints_before = host().backend().paints_delivered();
    for (auto _ : state) {
        host().backend().queue_file_dialog_answer(path);
        host().backend().queue_compressor_dialog_answer(
            platform::CompressorChoice{compressor, kinor::default_compressor_quality});
        host().main().execute_command(kinor::cmd::output_avi_file);
        state.PauseTiming();
        host().backend().pump();
        std::error_code error;
        if (std::filesystem::file_size(path, error) == 0 || error)
            return state.SkipWithError("no video was written");
        state.ResumeTiming();
    }
    state.counters["paints_per_frame"] =
        static_cast<double>(host().backend().paints_delivered() - paints_before) /
        (static_cast<double>(state.iterations()) * frames);
    arrange(*view).frames_per_half_swing = kept_speed;
    std::filesystem::remove(path);
    state.counters["frames_per_second"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(avi_export)
    ->ArgsProduct({{0, 1}, {2, 10}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void avi_paint(benchmark::State& state) {
    if (view_of(state.range(1)) == nullptr) return state.SkipWithError("the model did not open");
    int& shown = kinor::module_state().show_mode_parameters;
    const int kept = shown;
    shown = static_cast<int>(state.range(0));
    for (auto _ : state) host().paint();
    shown = kept;
    state.counters["frames_per_second"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(avi_paint)->Args({0, 0})->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// Paints of successive frames of the swing, one after another as the
// animation makes them, finished once at the end: the rasteriser works on
// one frame while the next is described, as it does in the recording.
void avi_paint_run(benchmark::State& state) {
    kinor::ANIVIEW* view = view_of(state.range(0));
    if (view == nullptr) return state.SkipWithError("the model did not open");
    int& shown = kinor::module_state().show_mode_parameters;
    const int kept = shown;
    shown = 1;
    constexpr int paints = 40;
    const int kept_frame = view->animation().swing_frame;
    const int speed = view->animation().frames_per_half_swing;
    for (auto _ : state) {
        for (int i = 0; i < paints; ++i) {
            arrange(*view).swing_frame = i % (2 * speed + 1);
            view->invalidate();
            view->update_window();
        }
        host().finish();
    }
    arrange(*view).swing_frame = kept_frame;
    shown = kept;
    state.counters["frames_per_second"] =
        benchmark::Counter(paints, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(avi_paint_run)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void read_pixels(benchmark::State& state) {
    kinor::ANIVIEW* view = demo_view();
    if (view == nullptr) return state.SkipWithError("the demonstration model did not open");
    host().paint();
    struct Format {
        GLenum format;
        int bytes;
    };
    constexpr Format formats[] = {{GL_BGR, 3}, {GL_BGRA, 4}, {GL_RGB, 3}, {GL_RGBA, 4}};
    const Format f = formats[state.range(0)];
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    view->gl_surface()->make_current();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    for (auto _ : state) {
        glReadPixels(0, 0, width, height, f.format, GL_UNSIGNED_BYTE, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
    view->gl_surface()->release_current();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * width * height *
                            f.bytes);
}
BENCHMARK(read_pixels)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void mjpeg_frame(benchmark::State& state) {
    kinor::ANIVIEW* view = demo_view();
    if (view == nullptr) return state.SkipWithError("the demonstration model did not open");
    host().paint();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    view->gl_surface()->make_current();
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    view->gl_surface()->release_current();
    const std::unique_ptr<kinor::VideoCompressor> compressor =
        kinor::make_compressor(kinor::mjpeg_compressor_name, kinor::default_compressor_quality);
    const kinor::BitmapInfoHeader input = kinor::capture_bitmap_header(width, height);
    for (auto _ : state) {
        const auto sample = compressor->compress_rgba(input, pixels);
        if (!sample) return state.SkipWithError("the frame was not compressed");
        benchmark::DoNotOptimize(sample->data());
    }
}
BENCHMARK(mjpeg_frame)->Unit(benchmark::kMillisecond);

// The plate last: the demonstration model is opened once before it.
BENCHMARK(avi_export)
    ->ArgsProduct({{0}, {2, 10}, {1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(avi_paint)->Args({1, 1})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(avi_paint_run)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(avi_export)
    ->ArgsProduct({{0}, {2, 10}, {2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(avi_paint)->Args({1, 2})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(avi_paint_run)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
