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

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/mode_bench_files.h"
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

using namespace mode_bench_files;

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
