// A process setting both hosts make before the module paints anything.
#pragma once

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kinor_hosts {

// The GL driver's vertex uploads for a model of a million elements take
// blocks of several MiB that each paint frees and the next one needs again.
// glibc maps blocks that large afresh and unmaps them on free, so every
// paint faulted their pages in anew (a tenth to a fifth of a 1M-element
// paint). A fixed mapping threshold of 32 MiB and a high trim threshold keep
// freed blocks in the heap for the next paint. It is the whole process's
// allocator, so the hosts set it, not the module.
inline void keep_freed_memory_for_reuse() {
    constexpr int mapping_threshold = 32 * 1024 * 1024;
    constexpr int trim_threshold = 256 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mapping_threshold);
    mallopt(M_TRIM_THRESHOLD, trim_threshold);
}

// Under an address-space limit (ulimit -v on a shared server) every thread's
// own heap arena (64 MiB reserved each) and the GL driver's rendering
// threads (one a core) take the space a model needs, and a driver that
// cannot map its memory crashes the process. The heap keeps to two arenas
// and the driver's software renderer to the threads the limit affords
// (unless the user chose a number); set before the driver is loaded.
inline void fit_threads_to_address_space() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
    mallopt(M_ARENA_MAX, 2);
    unsigned long long pages = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    const unsigned long long used = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    const unsigned long long spare = 192ULL << 20, per_thread = 96ULL << 20;
    const unsigned long long left =
        limit.rlim_cur > used + spare ? limit.rlim_cur - used - spare : 0;
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    unsigned long long threads = left / per_thread;
    if (threads < 1) threads = 1;
    if (cores > 0 && threads > static_cast<unsigned long long>(cores))
        threads = static_cast<unsigned long long>(cores);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

}  // namespace kinor_hosts
