// Memory that runs out on purpose: a test binary that links
// tests/support/allocation_limit.cpp has operator new replaced so that,
// while an AllocationLimit lives, every allocation above its size throws
// bad_alloc. The nothrow forms (the guarded allocations) and calloc (the
// node arrays) are left alone.
#pragma once

#include <cstddef>

namespace kinor_test {

// Refuses allocations above `bytes` while alive (with `once`, only the
// first such allocation).
class AllocationLimit {
  public:
    explicit AllocationLimit(std::size_t bytes, bool once = false);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
};

}  // namespace kinor_test
