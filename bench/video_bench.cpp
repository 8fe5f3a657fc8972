// The export's own cost per frame: compressing a 800x600 capture and
// writing it with its caption, for a whole 40-frame swing. The render of
// each frame is the paint's cost and is measured in render_bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "render/bitmap_header.h"
#include "video/avi_writer.h"
#include "video/video_compressor.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr int frames = 40;

// A picture like the view's: a dark background with bright lines whose
// position moves from frame to frame.
std::vector<std::uint8_t> scene_picture(int frame) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3, 20);
    for (int line = 0; line < 40; ++line) {
        const double shift = 30.0 * std::sin(frame * 0.157 + line * 0.3);
        for (int x = 0; x < width; ++x) {
            const int y =
                static_cast<int>(height / 2 + (line - 20) * 12 + shift * std::sin(x * 0.01));
            if (y < 0 || y >= height) continue;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = 255, p[1] = static_cast<std::uint8_t>(line * 6), p[2] = 80;
        }
    }
    return pixels;
}

void record_swing(benchmark::State& state, std::string_view compressor_name) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int f = 0; f < frames; ++f) pictures.push_back(scene_picture(f));
    kinor::BitmapInfoHeader input;
    input.width = width;
    input.height = height;
    input.bits_per_pixel = 24;
    input.image_size = width * height * 3;
    const std::string path =
        (std::filesystem::temp_directory_path() / "kinor_video_bench.avi").string();
    std::uint64_t bytes = 0;

    for (auto _ : state) {
        auto compressor =
            kinor::make_compressor(compressor_name, kinor::default_compressor_quality);
        kinor::AviWriter writer;
        writer.open(path);
        kinor::AviStreamInfo video;
        video.type = kinor::fourcc("vids");
        video.scale = 2;
        video.rate = 40;
        video.right = width;
        video.bottom = height;
        const int stream = writer.create_stream(video);
        writer.set_handler(stream, compressor->handler());
        writer.set_format(stream,
                          kinor::bitmap_info_header_bytes(*compressor->output_format(input)));
        bytes = 0;
        for (int f = 0; f < frames; ++f) {
            const auto sample = compressor->compress(input, pictures[static_cast<std::size_t>(f)]);
            if (!sample ||
                !writer.write(stream, static_cast<std::uint32_t>(2 * f), *sample, true)) {
                state.SkipWithError("a frame was not written");
                return;
            }
            bytes += sample->size();
        }
        writer.close();
    }
    std::filesystem::remove(path);
    // Seconds per frame (shown with an SI prefix, e.g. 2.5ms): the time of
    // one iteration divided by its 40 frames.
    state.counters["time_per_frame"] = benchmark::Counter(
        frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_frame"] = static_cast<double>(bytes) / frames;
}

void BM_RecordSwingMotionJpeg(benchmark::State& state) {
    record_swing(state, kinor::mjpeg_compressor_name);
}
void BM_RecordSwingUncompressed(benchmark::State& state) {
    record_swing(state, kinor::uncompressed_compressor_name);
}

BENCHMARK(BM_RecordSwingMotionJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordSwingUncompressed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
