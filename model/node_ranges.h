// Passes over a model's nodes spread over the cores when there are enough
// of them to be worth it: the mode load's scaling, signs, slot copies and
// scene normalisation.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <cstddef>

namespace kinor {

// Fewer nodes are passed over on one thread: waking the others would cost
// more than the loop.
inline constexpr int nodes_worth_threads = 32768;
inline constexpr int nodes_per_task = 8192;

// Runs body(begin, end) over [0, count), on several threads for many nodes.
template <class Body>
void for_node_ranges(int count, const Body& body) {
    if (count < nodes_worth_threads) {
        body(0, count);
        return;
    }
    tbb::parallel_for(tbb::blocked_range<int>(0, count, nodes_per_task),
                      [&](const tbb::blocked_range<int>& r) { body(r.begin(), r.end()); });
}

// over(begin, end, found) folds a run of nodes into found; join(left, right)
// joins two runs, the left one first. For many nodes the runs are folded on
// several threads, each starting from `none`.
template <class T, class Over, class Join>
T reduce_node_ranges(int count, const T& none, const Over& over, const Join& join) {
    if (count < nodes_worth_threads) return over(0, count, none);
    return tbb::parallel_reduce(
        tbb::blocked_range<int>(0, count, nodes_per_task), none,
        [&](const tbb::blocked_range<int>& r, T found) { return over(r.begin(), r.end(), found); },
        join);
}

// Copies count values, several threads for many; the ranges do not overlap.
template <class T>
void copy_node_values(const T* from, int count, T* to) {
    for_node_ranges(count,
                    [&](int begin, int end) { std::copy(from + begin, from + end, to + begin); });
}

}  // namespace kinor
