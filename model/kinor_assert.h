// KINOR_ASSERT: a precondition or invariant that only kinor's own code can
// break (a slot index, a part range, a count it computed). A broken one is a
// fault in kinor, not an input to handle: the program names the condition
// and where it stands, and aborts, so the fault is found where it happens
// rather than as memory written out of bounds later. Bad input (files, the
// host's values, script lines) never reaches one: it is checked where it
// enters and refused with a message.
//
// The check is on in every build, Release included: each is one compare
// and branch on a path that indexes memory, where a wrong index would
// corrupt the model instead.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace kinor {

[[noreturn]] inline void assertion_failed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: kinor assertion failed: %s\n", file, line, condition);
    std::fflush(stderr);
    std::abort();
}

}  // namespace kinor

#define KINOR_ASSERT(condition)                                        \
    do {                                                               \
        if (!(condition)) [[unlikely]]                                 \
            ::kinor::assertion_failed(#condition, __FILE__, __LINE__); \
    } while (false)
