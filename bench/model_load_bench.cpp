// Reading a large mode-shape file: 100 000 nodes and 200 modes (about
// 0.8 GB), generated once into /tmp at the start and reused by later runs.
//
//   parse/*       : MB/s of "%f" conversion over a 64 MB slice of that file,
//                   by the model's scanner, by its skipping pass and by fscanf
//   mode_load/N   : the whole mode load with current_mode N, the file's index
//                   already built; peak_rss_MB is the highest resident set
//                   seen during the load
//   mode_step/N   : the load of mode N right after that of mode N - 1 (Next
//                   Mode): three of the four modes are kept converted
//   mode_load_first/N      : the same with the index built anew each time
//   mode_load_sequential/N : the same without an index, reading from the
//                   file's start as far as the modes kept
//   mode_index_build : bytes per second (wall clock) of building the index
//                   of the whole file
//   geometry_load  : reading the structure file and the part's 100 000
//                   node coordinates into a new model
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/mode_file_bytes.h"
#include "model/mode_file_index.h"
#include "model/mode_record_cache.h"
#include "model/mode_shape_loader.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/number_scanner.h"
#include "model/whole_file.h"

namespace {

namespace fs = std::filesystem;
using namespace kinor;

constexpr int bench_nodes = 100000;
constexpr int bench_modes = 200;
constexpr std::size_t slice_bytes = std::size_t{64} << 20;
const fs::path bench_folder = fs::temp_directory_path() / "kinor-model-bench";
const std::string bench_base = (bench_folder / "big").string();

void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Writes the geometry (one Cartesian part on a line) and the mode-shape file
// unless an earlier run left them complete.
void make_bench_files() {
    const fs::path mdp = bench_base + ".mdp";
    const fs::path done = bench_base + ".complete";
    if (fs::exists(done) && fs::exists(mdp)) return;
    fs::create_directories(bench_folder);
    write_file(bench_base + ".xyz",
               "1\n1 " + std::to_string(bench_nodes) + " 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    std::string nodes;
    for (int i = 0; i < bench_nodes; ++i)
        nodes += std::to_string(i) + " " + std::to_string(i % 17) + " 0\n";
    write_file(bench_base + "1.xyz", nodes);
    write_file(bench_base + "1.lin", "1\n");

    std::FILE* out = std::fopen(mdp.string().c_str(), "wb");
    if (!out) return;
    std::fprintf(out, "%d %d\n", bench_modes, bench_nodes);
    for (int q = 1; q <= bench_modes; ++q) std::fprintf(out, "%.4f ", 3.5 * q);
    std::fprintf(out, "\n");
    for (int q = 1; q <= bench_modes; ++q) std::fprintf(out, "%.5f ", 0.01 + 0.0001 * q);
    std::fprintf(out, "\n");
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<char> block;
    block.reserve(std::size_t{1} << 22);
    char number[32];
    for (long long k = 0; k < static_cast<long long>(bench_modes) * bench_nodes; ++k) {
        for (int c = 0; c < 3; ++c) {
            auto r = std::to_chars(number, number + sizeof number, value(random),
                                   std::chars_format::scientific, 6);
            block.insert(block.end(), number, r.ptr);
            block.push_back(c == 2 ? '\n' : ' ');
        }
        if (block.size() > (std::size_t{1} << 22) - 128) {
            std::fwrite(block.data(), 1, block.size(), out);
            block.clear();
        }
    }
    std::fwrite(block.data(), 1, block.size(), out);
    std::fclose(out);
    write_file(done, "");
    // The slice the parser benchmarks read: the first 64 MB, cut at a line end.
    std::ifstream in(mdp, std::ios::binary);
    std::string slice(slice_bytes, '\0');
    in.read(slice.data(), static_cast<std::streamsize>(slice.size()));
    slice.resize(slice.rfind('\n') + 1);
    write_file(bench_base + ".slice", slice);
}

struct Setup {
    Setup() { make_bench_files(); }
} const setup;

void parse_with_scanner(benchmark::State& state) {
    WholeFile file;
    if (!file.open(bench_base + ".slice")) return state.SkipWithError("no slice file");
    for (auto _ : state) {
        NumberScanner in(file.begin(), file.end());
        float v = 0, sum = 0;
        while (in.read_float(v)) sum += v;
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(parse_with_scanner)->Name("parse/scanner_read_float")->Unit(benchmark::kMillisecond);

void skip_with_scanner(benchmark::State& state) {
    WholeFile file;
    if (!file.open(bench_base + ".slice")) return state.SkipWithError("no slice file");
    for (auto _ : state) {
        NumberScanner in(file.begin(), file.end());
        long count = 0;
        while (in.skip_float()) ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(skip_with_scanner)->Name("parse/scanner_skip_float")->Unit(benchmark::kMillisecond);

void parse_with_fscanf(benchmark::State& state) {
    const std::string path = bench_base + ".slice";
    const auto size = fs::file_size(path);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "r");
        float v = 0, sum = 0;
        while (std::fscanf(f, "%f", &v) == 1) sum += v;
        std::fclose(f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(parse_with_fscanf)->Name("parse/fscanf")->Unit(benchmark::kMillisecond)->Iterations(2);

long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0) return std::stol(line.substr(length + 1));
    return -1;
}

enum class IndexUse { kept, built_each_time, none, step };

void mode_load(benchmark::State& state, IndexUse use) {
    AnimationModel model;
    model.base_path = bench_base;
    if (!load_geometry(model, {}, text::out_of_memory, false))
        return state.SkipWithError("geometry did not load");
    model.ortho_half_width = model.ortho_half_height = 100.0f;
    use_mode_file_indexes(use != IndexUse::none);
    if (use == IndexUse::kept || use == IndexUse::step) {
        model.view_mode = view_animation;
        load_mode_shapes(model, -1, {});  // builds the index once
    }
    const long before_kb = status_kb("VmRSS:");
    long peak_kb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream("/proc/self/clear_refs") << "5";  // restart the peak (VmHWM) from now
        forget_kept_modes();
        if (use == IndexUse::built_each_time) forget_mode_file_indexes();
        if (use == IndexUse::step) {  // the modes before this one were shown last
            model.view_mode = view_animation;
            model.current_mode = static_cast<int>(state.range(0)) - 1;
            load_mode_shapes(model, -1, {});
        }
        model.view_mode = view_animation;
        model.current_mode = static_cast<int>(state.range(0));
        state.ResumeTiming();
        load_mode_shapes(model, -1, {});
        state.PauseTiming();
        peak_kb = std::max(peak_kb, status_kb("VmHWM:"));
        state.ResumeTiming();
    }
    use_mode_file_indexes(true);
    if (model.mode_count != bench_modes) state.SkipWithError("mode file did not load");
    state.counters["rss_before_MB"] = static_cast<double>(before_kb) / 1024.0;
    state.counters["peak_rss_MB"] = static_cast<double>(peak_kb) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(bench_base + ".mdp")) / (1 << 20);
}
BENCHMARK_CAPTURE(mode_load, kept, IndexUse::kept)
    ->Name("mode_load")
    ->Arg(1)
    ->Arg(197)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mode_load, step, IndexUse::step)
    ->Name("mode_step")
    ->Arg(2)
    ->Arg(197)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(mode_load, first, IndexUse::built_each_time)
    ->Name("mode_load_first")
    ->Arg(1)
    ->Arg(197)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(mode_load, sequential, IndexUse::none)
    ->Name("mode_load_sequential")
    ->Arg(1)
    ->Arg(197)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void mode_index_build(benchmark::State& state) {
    ModeFileBytes file;
    if (!file.open(bench_base + ".mdp")) return state.SkipWithError("no mode file");
    // The records start after the header's 2 + 2 x 200 numbers.
    file.read_head(false);
    NumberScanner in(file.head_begin(), file.head_end());
    for (int k = 0; k < 2 + 2 * bench_modes; ++k) in.skip_float();
    const auto records = static_cast<std::uint64_t>(in.position() - file.head_begin());
    for (auto _ : state) {
        const ModeFileIndex index =
            build_mode_file_index(file.file(), records, bench_modes, 3LL * bench_nodes);
        if (index.complete_modes != bench_modes) return state.SkipWithError("index incomplete");
        benchmark::DoNotOptimize(index.mode_offset.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
void geometry_load(benchmark::State& state) {
    for (auto _ : state) {
        AnimationModel model;
        model.base_path = bench_base;
        if (!load_geometry(model, {}, text::out_of_memory, false))
            return state.SkipWithError("geometry did not load");
        benchmark::DoNotOptimize(model.node_x.get());
    }
}
BENCHMARK(geometry_load)->Unit(benchmark::kMillisecond);

BENCHMARK(mode_index_build)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
