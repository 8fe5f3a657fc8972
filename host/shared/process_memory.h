// A process setting both hosts make before the module paints anything.
#pragma once

#include <malloc.h>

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

}  // namespace kinor_hosts
