// The writers' own cost per picture at the view's default 800x600: a PNG
// still (encoded, and saved beside a BMP save of the same picture), and one swing of 60 pictures
// (speed 15) through the GIF and MP4 writers, from open to the finished file. The render of each
// picture is the paint's cost and is measured in paint_bench. The MP4 writer must keep up with the
// animation's 15 ms tick: at least 66 pictures per second. The encoders use threads, so the figures
// are wall-clock time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/atomic_file.h"
#include "render/bmp_file.h"
#include "render/png_file.h"
#include "video/animation_writer.h"

namespace {

constexpr int width = 800;
constexpr int height = 600;
constexpr int swing_pictures = 60;

// A picture like the view's: a black background, a filled plate whose
// colour-map gradient and outline move with the swing, and white labels.
std::vector<std::uint8_t> scene_picture(int frame) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 3, 0);
    const double phase = std::sin(frame * 2.0 * 3.14159265 / swing_pictures);
    for (int y = 150; y < 450; ++y)
        for (int x = 100; x < 700; ++x) {
            const double bend = phase * std::sin((x - 100) * 3.14159265 / 600.0);
            const int shifted = y + static_cast<int>(60.0 * bend);
            if (shifted < 0 || shifted >= height) continue;
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(shifted) * width + x) * 3];
            const double level = 0.5 + 0.5 * bend;  // blue through green to red
            p[0] = static_cast<std::uint8_t>(255 * std::max(0.0, 1.0 - 2.0 * level));
            p[1] = static_cast<std::uint8_t>(255 * (1.0 - std::abs(2.0 * level - 1.0)));
            p[2] = static_cast<std::uint8_t>(255 * std::max(0.0, 2.0 * level - 1.0));
            if ((x - 100) % 40 == 0 || (y - 150) % 40 == 0) p[0] = p[1] = p[2] = 255;
        }
    return pixels;
}

kinor::BgrPicture picture_of(const std::vector<std::uint8_t>& pixels) {
    return {pixels.data(), width, height, static_cast<std::size_t>(width) * 3};
}

void png_still(benchmark::State& state) {
    const std::vector<std::uint8_t> pixels = scene_picture(swing_pictures / 4);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string error;
        const auto png = kinor::encode_png(picture_of(pixels), error);
        if (!png) state.SkipWithError(error.c_str());
        bytes = png ? png->size() : 0;
        benchmark::DoNotOptimize(png);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["file_kB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(png_still)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same picture saved as Save Bitmap and kinor-render save it, to a file
// in the temporary folder: a 24-bit BMP, or the PNG encoded and written
// whole (both replace the file only once it is complete). A PNG save should
// cost at most half as much again as a BMP save.
void still_save(benchmark::State& state, bool png) {
    const std::vector<std::uint8_t> pixels = scene_picture(swing_pictures / 4);
    const std::string path = (std::filesystem::temp_directory_path() /
                              (png ? "kinor-bench-still.png" : "kinor-bench-still.bmp"))
                                 .string();
    for (auto _ : state) {
        int error = 0;
        if (png) {
            std::string reason;
            const auto encoded = kinor::encode_png(picture_of(pixels), reason);
            error =
                encoded ? kinor::write_file_atomically(path, encoded->data(), encoded->size()) : -1;
        } else {
            error = kinor::write_bgr_bmp_file(path, picture_of(pixels), 3780);
        }
        if (error != 0) state.SkipWithError(("cannot write " + path).c_str());
    }
    state.counters["file_kB"] = static_cast<double>(std::filesystem::file_size(path)) / 1024.0;
    std::filesystem::remove(path);
}
BENCHMARK_CAPTURE(still_save, bmp, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(still_save, png, true)->Unit(benchmark::kMillisecond)->UseRealTime();

void swing_clip(benchmark::State& state, kinor::AnimationFormat format) {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int f = 0; f < swing_pictures; ++f) pictures.push_back(scene_picture(f));
    const std::string path =
        (std::filesystem::temp_directory_path() /
         (std::string("kinor_export_bench.") + kinor::animation_format_extension(format)))
            .string();
    for (auto _ : state) {
        auto writer = kinor::make_animation_writer(format);
        bool ok = writer->open(path, width, height, 15);
        for (const auto& p : pictures) ok = ok && writer->add(picture_of(p));
        ok = ok && writer->finish();
        if (!ok) state.SkipWithError(writer->error().c_str());
    }
    state.SetItemsProcessed(state.iterations() * swing_pictures);
    std::error_code ignored;
    state.counters["file_kB"] =
        static_cast<double>(std::filesystem::file_size(path, ignored)) / 1024.0;
    std::filesystem::remove(path, ignored);
}
BENCHMARK_CAPTURE(swing_clip, gif, kinor::AnimationFormat::gif)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(swing_clip, mp4, kinor::AnimationFormat::mp4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
