// The converted records of the modes read last, so that stepping to the next
// or previous mode converts one new mode instead of four. Entries belong to
// one file index: a file that changed has a new index, and keeping a mode of
// another index drops the old entries. Only modes read whole are kept; at
// most eight modes and 128 MiB.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "model/mode_file_index.h"

namespace kinor {

// Copies mode q's displacements (n floats each) into x, y, z when they are
// kept for this index; false otherwise.
bool copy_kept_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n, float* x,
                    float* y, float* z);

// Keeps mode q's displacements read whole from the file of index.
void keep_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n, const float* x,
               const float* y, const float* z);

// The same for displacements already laid out as x, y then z (3 n floats),
// kept without a copy.
void keep_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n,
               std::vector<float>&& xyz);

// True when mode q of n nodes is kept for this index.
bool is_kept_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n);

// Runs `read` (a read ahead that keeps a mode) on a thread of its own, after
// the read started before it has ended. Without a thread the read is left
// out: it only saves time.
void start_reading_ahead(std::function<void()> read);

// Keeps `read` until start_deferred_reading_ahead: the mode load leaves its
// read ahead to the paint that follows it, which starts it once its own work
// over the cores (the deformation) is done, so that the two do not share
// the threads. A read deferred again replaces the one waiting.
void defer_reading_ahead(std::function<void()> read);
void start_deferred_reading_ahead();

// Waits for the read ahead started last, and runs one still deferred.
void finish_reading_ahead();

// Drops every kept mode and a read ahead still deferred (after the one
// started has ended).
void forget_kept_modes();

}  // namespace kinor
