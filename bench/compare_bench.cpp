// MAC and pairing of two mode sets of P points and M modes:
//   compare_bench --benchmark_filter=mac_matrix_product   (Eigen, blocks on the cores)
//   compare_bench --benchmark_filter=mac_plain_loop       (the same blocks, a plain loop)
//   compare_bench --benchmark_filter=pairing              (the assignment on an M x M MAC)
//   compare_bench --benchmark_filter=whole_comparison     (match, MAC, pairing, CoMAC)
//   compare_bench --benchmark_filter=block_product        (one block's product, double or float)
#include <benchmark/benchmark.h>

#include <Eigen/Core>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "compare/comparison.h"
#include "compare/mac.h"
#include "compare/mode_pairing.h"

namespace {

using namespace kinor::compare;

// One set per size, built once: a 100k x 200 set holds 60 million values.
const ModeSet& set_of(int points, int modes, unsigned seed) {
    static std::map<std::tuple<int, int, unsigned>, std::unique_ptr<ModeSet>> sets;
    auto& slot = sets[{points, modes, seed}];
    if (!slot) {
        slot = std::make_unique<ModeSet>();
        slot->resize(points, modes, false);
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (float& v : slot->real) v = value(random);
        for (int i = 0; i < points; ++i) slot->x[static_cast<std::size_t>(i)] = i;
        for (int m = 0; m < modes; ++m) slot->frequency[static_cast<std::size_t>(m)] = m + 1.0;
    }
    return *slot;
}

void args(benchmark::internal::Benchmark* b) {
    for (const int points : {1000, 10000, 100000})
        for (const int modes : {50, 200}) b->Args({points, modes});
    b->ArgNames({"points", "modes"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void mac_by(benchmark::State& state, ProductMethod method) {
    const int points = static_cast<int>(state.range(0)), modes = static_cast<int>(state.range(1));
    const ModeSet& a = set_of(points, modes, 1);
    const ModeSet& b = set_of(points, modes, 2);
    const std::vector<NodePair> pairs = all_nodes(a);
    for (auto _ : state) {
        MacMatrix mac = mac_matrix(a, b, pairs, method);
        benchmark::DoNotOptimize(mac.values.data());
    }
}

void mac_matrix_product(benchmark::State& state) { mac_by(state, ProductMethod::matrix_product); }
void mac_plain_loop(benchmark::State& state) { mac_by(state, ProductMethod::plain_loop); }
BENCHMARK(mac_matrix_product)->Apply(args);
BENCHMARK(mac_plain_loop)->Apply(args);

void pairing(benchmark::State& state) {
    const int modes = static_cast<int>(state.range(1));
    const ModeSet& a = set_of(1000, modes, 1);
    // B: A's modes in another order, so the assignment has work to do.
    ModeSet b = a;
    for (int m = 0; m < modes; ++m)
        std::copy_n(a.real.begin() + static_cast<std::ptrdiff_t>(a.offset(modes - 1 - m, 0)),
                    3 * a.nodes, b.real.begin() + static_cast<std::ptrdiff_t>(b.offset(m, 0)));
    const MacMatrix mac = mac_matrix(a, b, all_nodes(a));
    for (auto _ : state) {
        Pairing p = pair_modes(mac, a, b);
        benchmark::DoNotOptimize(p.pairs.data());
    }
}
BENCHMARK(pairing)
    ->Args({1000, 50})
    ->Args({1000, 200})
    ->ArgNames({"points", "modes"})
    ->Unit(benchmark::kMillisecond);

void whole_comparison(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0)), modes = static_cast<int>(state.range(1));
    const ModeSet& a = set_of(points, modes, 1);
    const ModeSet& b = set_of(points, modes, 2);
    for (auto _ : state) {
        Comparison c = compare_sets(a, b, {}, true);
        benchmark::DoNotOptimize(c.comac.data());
    }
}
BENCHMARK(whole_comparison)->Apply(args);

// The product the MAC takes per block of 512 matched nodes (1536 values of
// each of M modes, A's against B's), in double as the MAC takes it and in
// float: what a float product would save.
template <class T>
void block_product(benchmark::State& state) {
    using Matrix = Eigen::Matrix<T, Eigen::Dynamic, Eigen::Dynamic>;
    const auto modes = static_cast<Eigen::Index>(state.range(0));
    constexpr Eigen::Index rows = 512 * 3;
    std::mt19937 random(3);
    std::uniform_real_distribution<T> value(T(-1), T(1));
    Matrix a(rows, modes), b(rows, modes), product(modes, modes);
    for (Eigen::Index i = 0; i < a.size(); ++i) a.data()[i] = value(random);
    for (Eigen::Index i = 0; i < b.size(); ++i) b.data()[i] = value(random);
    // One core, as each block is multiplied on one.
    Eigen::setNbThreads(1);
    for (auto _ : state) {
        product.noalias() = a.transpose() * b;
        benchmark::DoNotOptimize(product.data());
    }
}
BENCHMARK(block_product<double>)
    ->Arg(50)
    ->Arg(200)
    ->ArgName("modes")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(block_product<float>)->Arg(50)->Arg(200)->ArgName("modes")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
