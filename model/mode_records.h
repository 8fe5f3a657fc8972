// The node records of one mode of a mode-shape file: read in one run from a
// scanner, or in pieces on several threads from the marks of the file's
// index. What the whole-file load, the indexed slot load and the read ahead
// share.
#pragma once

#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "model/animation_model.h"
#include "model/mode_file_index.h"
#include "model/number_scanner.h"

namespace kinor {

enum class RecordsRead { complete, file_ended, not_finite };

// Where one mode's x, y and z of node 0 go.
struct ShapeTarget {
    float* x;
    float* y;
    float* z;
};

// Where slot `slot`'s x, y and z of node 0 go.
ShapeTarget slot_target(AnimationModel& model, int slot);

// Reads nodes [first, end) of one mode's node records into target (or passes
// over them without converting when target is null). Stops where the file
// runs out or at a value that is NaN or infinite (those would blank the
// whole view).
RecordsRead read_mode_records(NumberScanner& in, const ShapeTarget* target, int first, int end,
                              bool six_numbers);

// One mode's records into the model's slot (or passed over for slot -1).
RecordsRead read_mode_records(AnimationModel& model, NumberScanner& in, int slot, int nodes,
                              bool six_numbers);

// Slot of mode q when slot 0 holds mode c of m modes; -1 for a mode not kept.
int slot_of_mode(int q, int c, int m);

// Reads a complete mode of `nodes` nodes in pieces on several threads, from
// the marks of its index; false when a piece stops early. text_of(at, to)
// gives the text a piece's scanner reads, from file offset `at` (where its
// first number starts) up to at least `to` (where the next piece's starts;
// the mode's end for the last), or an empty span when it cannot be had.
template <class TextOf>
bool read_mode_pieces(const std::vector<std::size_t>& marks, std::size_t start,
                      std::uint64_t mode_end, const ShapeTarget& target, int nodes,
                      bool six_numbers, const TextOf& text_of) {
    const int per_mark =
        static_cast<int>(ModeFileIndex::numbers_between_marks / (six_numbers ? 6 : 3));
    const int pieces = static_cast<int>(marks.size()) + 1;
    // Pieces of several marks each, so a thread's share is worth its start.
    constexpr int marks_per_task = 8;
    const int tasks = (pieces + marks_per_task - 1) / marks_per_task;
    std::atomic<bool> stopped{false};
    const auto read_task = [&](int task) {
        const int first_piece = task * marks_per_task;
        const int next_piece = first_piece + marks_per_task;
        const std::uint64_t at =
            first_piece == 0 ? start : marks[static_cast<std::size_t>(first_piece - 1)];
        const std::uint64_t to =
            task + 1 == tasks ? mode_end : marks[static_cast<std::size_t>(next_piece - 1)];
        const std::span<const char> text = at <= to ? text_of(at, to) : std::span<const char>();
        if (text.empty()) {
            stopped.store(true, std::memory_order_relaxed);
            return;
        }
        NumberScanner in(text.data(), text.data() + text.size());
        const int first = first_piece * per_mark;
        const int end = std::min(nodes, next_piece * per_mark);
        if (read_mode_records(in, &target, first, end, six_numbers) != RecordsRead::complete)
            stopped.store(true, std::memory_order_relaxed);
    };
    // One task is read here: a small mode is not worth waking threads for.
    if (tasks == 1)
        read_task(0);
    else
        tbb::parallel_for(0, tasks, read_task);
    return !stopped.load();
}

}  // namespace kinor
