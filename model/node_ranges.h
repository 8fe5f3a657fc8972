// Passes over a model's nodes spread over the cores when there are enough
// of them to be worth it: the mode load's scaling, signs, slot copies and
// scene normalisation.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace kinor {

// How many nodes make a pass worth spreading over the cores, and how many
// each task takes: fewer are passed over on one thread, since waking the
// others would cost more than the loop. Trigonometry per node (curved
// parts) is worth it from fewer nodes than a multiply or a copy is.
struct NodeWork {
    int worth_threads;
    int per_task;
};
inline constexpr NodeWork light_node_work{32768, 8192};
inline constexpr NodeWork heavy_node_work{2048, 512};

// Runs body(begin, end) over [0, count), on several threads for many nodes.
template <class Body>
void for_node_ranges(int count, const Body& body, NodeWork work = light_node_work) {
    if (count < work.worth_threads) {
        body(0, count);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<int>(0, count, work.per_task),
                      [&](const tbb::blocked_range<int>& r) { body(r.begin(), r.end()); });
}

// over(begin, end, found) folds a run of nodes into found; join(left, right)
// joins two runs, the left one first. For many nodes the runs are folded on
// several threads, each starting from `none`.
template <class T, class Over, class Join>
T reduce_node_ranges(int count, const T& none, const Over& over, const Join& join,
                     NodeWork work = light_node_work) {
    if (count < work.worth_threads) return over(0, count, none);
    return tbb::parallel_reduce(
        tbb::blocked_range<int>(0, count, work.per_task), none,
        [&](const tbb::blocked_range<int>& r, T found) { return over(r.begin(), r.end(), found); },
        join);
}

// Copies count values of each array from[k] to to[k], all N in one pass over
// the nodes (a pass's start costs more than a copy of a share of one array),
// several threads for many; the ranges do not overlap.
template <class T, std::size_t N>
void copy_node_arrays(int count, const std::array<const T*, N>& from, const std::array<T*, N>& to) {
    for_node_ranges(count, [&](int begin, int end) {
        for (std::size_t k = 0; k < N; ++k)
            std::copy(from[k] + begin, from[k] + end, to[k] + begin);
    });
}

}  // namespace kinor
