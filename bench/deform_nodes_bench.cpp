// deform_nodes over one part of each coordinate type, at model sizes from a
// small test structure to a dense scan. Items are nodes, so the report gives
// the time per node alongside the time per call.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <random>

#include "bench/bench_part_model.h"
#include "engine/deform_nodes.h"

namespace {

void deform(benchmark::State& state, int type, double phase) {
    const int nodes = static_cast<int>(state.range(0));
    const kinor::AnimationModel model = kinor::bench::make_part_model(type, nodes);
    const kinor::ModuleScales scales{2.0f, 0.5f};
    for (auto _ : state) {
        kinor::deform_nodes(model, scales, 1.0, 2.0, phase, 0, model.frame_x.get(),
                            model.frame_y.get(), model.frame_z.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
    state.SetBytesProcessed(state.iterations() * nodes * 36);
    state.counters["threads"] = static_cast<double>(
        tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

// The same on one core: what the parallel pieces gain over it.
void deform_one_core(benchmark::State& state, int type) {
    const tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    deform(state, type, 0.7);
}

// The rest frame when the cache must be worked out again first: after a
// zoom step (the rest positions, from the cached angles) and after a new
// geometry (the angles too).
void rest_after_change(benchmark::State& state, int type, bool new_geometry) {
    const int nodes = static_cast<int>(state.range(0));
    kinor::AnimationModel model = kinor::bench::make_part_model(type, nodes);
    const kinor::ModuleScales scales{2.0f, 0.5f};
    double zoom = 1.0;
    for (auto _ : state) {
        if (new_geometry) kinor::invalidate_rest_cache(model);
        zoom = zoom == 1.0 ? 2.0 : 1.0;
        kinor::deform_nodes(model, scales, zoom, 2.0, 0.0, 0, model.frame_x.get(),
                            model.frame_y.get(), model.frame_z.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
}

void cartesian(benchmark::State& state) { deform(state, kinor::coord_cartesian, 0.7); }
void cylindrical(benchmark::State& state) { deform(state, kinor::coord_cylindrical, 0.7); }
void spherical(benchmark::State& state) { deform(state, kinor::coord_spherical, 0.7); }
// The rest positions every paint also computes (kept in the rest cache).
void cylindrical_rest(benchmark::State& state) { deform(state, kinor::coord_cylindrical, 0.0); }
void spherical_rest(benchmark::State& state) { deform(state, kinor::coord_spherical, 0.0); }
void cylindrical_rest_after_zoom(benchmark::State& state) {
    rest_after_change(state, kinor::coord_cylindrical, false);
}
void spherical_rest_after_zoom(benchmark::State& state) {
    rest_after_change(state, kinor::coord_spherical, false);
}
void cylindrical_rest_of_new_geometry(benchmark::State& state) {
    rest_after_change(state, kinor::coord_cylindrical, true);
}
void spherical_rest_of_new_geometry(benchmark::State& state) {
    rest_after_change(state, kinor::coord_spherical, true);
}
void cylindrical_one_core(benchmark::State& state) {
    deform_one_core(state, kinor::coord_cylindrical);
}
void spherical_one_core(benchmark::State& state) { deform_one_core(state, kinor::coord_spherical); }

}  // namespace

// Wall-clock times: the parallel pieces run on other threads.
BENCHMARK(cartesian)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(cylindrical)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(spherical)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(cylindrical_rest)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(spherical_rest)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(cylindrical_rest_after_zoom)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(spherical_rest_after_zoom)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(cylindrical_rest_of_new_geometry)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(spherical_rest_of_new_geometry)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(cylindrical_one_core)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(spherical_one_core)->Arg(1000000)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
