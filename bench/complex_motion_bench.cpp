// The deformation of a complex shape slot (Re(phi e^{i theta}) worked out,
// then deformed) beside the same slot taken as real, over one part of each
// coordinate type. Items are nodes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/bench_part_model.h"
#include "engine/complex_motion.h"
#include "engine/deform_nodes.h"
#include "model/complex_shapes.h"
#include "model/shape_signs.h"

namespace {

// The deformation benches' part with slot 0 made complex (random imaginary parts).
kinor::AnimationModel make_model(int type, int nodes) {
    kinor::AnimationModel model = kinor::bench::make_part_model(type, nodes);
    if (!model.shape_x || kinor::begin_complex_slot(model, 0) != 1) return model;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int n = 0; n < nodes; ++n) {
        model.shape_imag_x[n] = unit(random);
        model.shape_imag_y[n] = unit(random);
        model.shape_imag_z[n] = unit(random);
    }
    return model;
}

void deform(benchmark::State& state, int type, bool complex) {
    const int nodes = static_cast<int>(state.range(0));
    kinor::AnimationModel model = make_model(type, nodes);
    model.slot_complex[0] = complex ? 1 : 0;
    const kinor::ModuleScales scales{2.0f, 0.5f};
    const kinor::SwingFactor z = kinor::swing_factor_at(0.8);
    for (auto _ : state) {
        kinor::deform_nodes_at(model, scales, 1.0, 2.0, z, 0, model.frame_x.get(),
                               model.frame_y.get(), model.frame_z.get());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
}

// What the plane styles add each frame for a complex slot: the displacement
// at the swing angle and the signs of its dominant direction (the planes'
// colours).
void motion_signs(benchmark::State& state) {
    const int nodes = static_cast<int>(state.range(1));
    kinor::AnimationModel model = make_model(static_cast<int>(state.range(0)), nodes);
    std::vector<float> x(nodes), y(nodes), z(nodes), signs(nodes);
    const kinor::SwingFactor at = kinor::swing_factor_at(0.8);
    for (auto _ : state) {
        kinor::complex_displacement(model, 0, at.c, at.s, x.data(), y.data(), z.data());
        kinor::assign_signs_of_shape(model, x.data(), y.data(), z.data(), signs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * nodes);
}

void cartesian_real(benchmark::State& state) { deform(state, kinor::coord_cartesian, false); }
void cartesian_complex(benchmark::State& state) { deform(state, kinor::coord_cartesian, true); }
void cylindrical_real(benchmark::State& state) { deform(state, kinor::coord_cylindrical, false); }
void cylindrical_complex(benchmark::State& state) { deform(state, kinor::coord_cylindrical, true); }
void spherical_real(benchmark::State& state) { deform(state, kinor::coord_spherical, false); }
void spherical_complex(benchmark::State& state) { deform(state, kinor::coord_spherical, true); }

}  // namespace

BENCHMARK(cartesian_real)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(cartesian_complex)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(cylindrical_real)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(cylindrical_complex)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(spherical_real)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(spherical_complex)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

BENCHMARK(motion_signs)
    ->ArgNames({"type", "nodes"})
    ->ArgsProduct({{kinor::coord_cartesian, kinor::coord_cylindrical, kinor::coord_spherical},
                   {10000, 1000000}})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
