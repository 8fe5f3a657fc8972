// What memory the process may still take: under an address-space limit
// (ulimit -v) what is left of it, and at most what the machine has (its
// memory and swap). Checked before large requests, so a model or a file that
// cannot fit is refused with "Out of memory" before anything of the previous
// model is given up, and the worker threads are fewer where each thread's
// stack and heap would not fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kinor {

// The address space left under the process's limit; none without a limit.
std::optional<std::uint64_t> free_address_space();

// The machine's memory and swap together (0 when unknown).
std::uint64_t machine_memory();

// True when a request of `bytes` more can fit: within the address space
// left (with room to spare for the rest of the program) and the machine's
// memory.
bool memory_allows(std::uint64_t bytes);

// The worker threads the address space affords: `cores`, or fewer under a
// limit (each thread takes a stack and heap room of its own; at least one).
int affordable_threads(int cores);

// How many of `wanted` threads with stacks of stack_bytes (0: the system's
// default) can be started and held at once right now; they are ended again.
int startable_threads(int wanted, std::size_t stack_bytes);

// Limits the process's worker threads (the parallel passes over the nodes)
// to affordable_threads() and to those that can be started now, and under
// an address-space limit starts them at once: a worker that cannot be
// started later, inside a pass, would end the process. When none can be
// started, every pass runs on the caller's thread, with the same result.
// Kept until called again; returns the number of threads the passes may
// use (the caller's included).
int limit_worker_threads();

}  // namespace kinor
