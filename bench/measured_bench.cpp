// Measured data: reading binary FRFs, the operating shape while the cursor
// is dragged, and the fill of unmeasured nodes.
//
//   frf58b_read        : a file of 2 000 binary FRFs (58b, complex single,
//                        16 384 lines each, about 256 MB, made once in /tmp)
//                        read through the pass over the file and the
//                        functions' reader: the rate to set beside
//                        uff_load_bench's uff_open and model_load_bench
//   ods_update/N       : one cursor step: the operating shape at a new
//                        frequency for N measured response directions (one
//                        function each), all nodes measured
//   fill_build/M       : the spline's plan for 100 000 plate nodes from M
//                        measured ones (the work of a new measured set)
//   fill_apply/M       : that plan applied to one direction (the work of
//                        every frame of a sweep)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "model/measured/measured_functions.h"
#include "model/measured/node_fill.h"
#include "model/uff/uff_file.h"
#include "model/uff/uff_functions.h"
#include "model/whole_file.h"

namespace {

namespace fs = std::filesystem;
using namespace kinor;

constexpr int file_functions = 2000;
constexpr int file_lines = 16384;
const fs::path bench_folder = fs::temp_directory_path() / "kinor-frf-bench";
const std::string bench_file = (bench_folder / "frf58b.uff").string();

void make_bench_file() {
    const fs::path done = bench_folder / "frf58b.complete";
    if (fs::exists(done) && fs::exists(bench_file)) return;
    fs::create_directories(bench_folder);
    std::FILE* out = std::fopen(bench_file.c_str(), "wb");
    if (!out) return;
    std::fputs("    -1\n    15\n", out);
    for (int i = 1; i <= file_functions; ++i)
        std::fprintf(out, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", i, 0, 0, 1, 0.01 * i, 0.0, 0.0);
    std::fputs("    -1\n", out);
    std::vector<float> values(2 * static_cast<std::size_t>(file_lines));
    for (int i = 1; i <= file_functions; ++i) {
        for (int k = 0; k < file_lines; ++k) {
            values[2 * static_cast<std::size_t>(k)] = std::cos(0.001f * k * i);
            values[2 * static_cast<std::size_t>(k) + 1] = std::sin(0.001f * k * i);
        }
        const long bytes = static_cast<long>(values.size() * sizeof(float));
        std::fprintf(out, "    -1\n%6s%6d%6d%12d%12ld%6d%6d%12d%12d\n", "58b", 1, 2, 11, bytes, 0,
                     0, 0, 0);
        std::fprintf(out, "H %d\nNONE\nNONE\nNONE\nNONE\n", i);
        std::fprintf(out, "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d\n", 4, 1, 1, 0, "NONE", i, 3,
                     "NONE", 1, 3);
        std::fprintf(out, "%10d%10d%10d%13.5E%13.5E%13.5E\n", 5, file_lines, 1, 0.0, 0.125, 0.0);
        for (int r = 0; r < 3; ++r)
            std::fprintf(out, "%10d%5d%5d%5d %-20s %-20s\n", 18 - 10 * r, 0, 0, 0, "x", "u");
        std::fprintf(out, "%10d%5d%5d%5d %-20s %-20s\n", 0, 0, 0, 0, "NONE", "NONE");
        std::fwrite(values.data(), 1, static_cast<std::size_t>(bytes), out);
        std::fputs("\n    -1\n", out);
    }
    std::fclose(out);
    std::ofstream(done.string()) << "";
}

void frf58b_read(benchmark::State& state) {
    make_bench_file();
    for (auto _ : state) {
        WholeFile contents;
        if (!contents.open(bench_file)) return state.SkipWithError("no bench file");
        uff::File file;
        uff::Error error;
        if (!uff::parse(contents.begin(), contents.end(), uff::ParseOptions{}, file, error))
            return state.SkipWithError("the file did not parse");
        std::vector<measured::MeasuredFunction> functions;
        uff::FunctionSummary summary;
        uff::FunctionError function_error;
        if (!uff::read_functions(contents.begin(), contents.end(), file, functions, summary,
                                 function_error) ||
            functions.size() != static_cast<std::size_t>(file_functions))
            return state.SkipWithError("the functions did not read");
        benchmark::DoNotOptimize(functions.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(bench_file)));
}
BENCHMARK(frf58b_read)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ods_update(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr int lines = 201;
    std::vector<measured::MeasuredFunction> functions(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& f = functions[static_cast<std::size_t>(i)];
        f.type = measured::function_frf;
        f.response_node = i + 1;
        f.response_direction = 3;
        f.reference_node = 1;
        f.reference_direction = 3;
        f.step = 0.5;
        f.re.resize(lines);
        f.im.resize(lines);
        for (int k = 0; k < lines; ++k) {
            f.re[static_cast<std::size_t>(k)] = std::cos(0.01f * k * (i % 97));
            f.im[static_cast<std::size_t>(k)] = std::sin(0.01f * k * (i % 89));
        }
    }
    const measured::OdsPlan plan = measured::plan_ods(
        functions, {1, 3}, n, [n](int label) { return label >= 1 && label <= n ? label - 1 : -1; },
        {}, {});
    std::vector<float> shape(6 * static_cast<std::size_t>(n));
    float* s = shape.data();
    const std::size_t m = static_cast<std::size_t>(n);
    double hz = 1.0;
    for (auto _ : state) {
        hz = hz > 98.0 ? 1.0 : hz + 0.37;  // a drag: a new frequency each frame
        measured::ods_at(plan, functions, hz, s, s + m, s + 2 * m, s + 3 * m, s + 4 * m, s + 5 * m);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(ods_update)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A plate of 100 000 nodes (400 x 250), M of them measured at random.
struct FillCase {
    std::vector<float> x, y, z;
    std::vector<measured::DofState> states;
    measured::FillGeometry geometry;
    explicit FillCase(int measured_nodes) {
        constexpr int nx = 400, ny = 250;
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i) {
                x.push_back(0.01f * i);
                y.push_back(0.01f * j);
                z.push_back(0.0f);
            }
        std::vector<int> order(x.size());
        std::iota(order.begin(), order.end(), 0);
        std::mt19937 random(3);
        std::shuffle(order.begin(), order.end(), random);
        states.assign(x.size(), measured::DofState::interpolated);
        for (int k = 0; k < measured_nodes; ++k)
            states[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] =
                measured::DofState::measured;
        geometry.node_count = static_cast<int>(x.size());
        geometry.x = x.data();
        geometry.y = y.data();
        geometry.z = z.data();
    }
};

void fill_build(benchmark::State& state) {
    const FillCase c(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        measured::FillPlan plan =
            measured::FillPlan::build(measured::FillMethod::spline, c.geometry, c.states.data());
        benchmark::DoNotOptimize(&plan);
    }
}
BENCHMARK(fill_build)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void fill_apply(benchmark::State& state) {
    const FillCase c(static_cast<int>(state.range(0)));
    const measured::FillPlan plan =
        measured::FillPlan::build(measured::FillMethod::spline, c.geometry, c.states.data());
    std::vector<float> values(c.x.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = std::sin(3.0f * c.x[i]) * std::cos(2.0f * c.y[i]);
    for (auto _ : state) {
        plan.apply(values.data());
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(fill_apply)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
