// The one operator new replacement of the tests (see allocation_limit.h).
#include "tests/support/allocation_limit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> refuse_above{0};  // 0: nothing refused
std::atomic<bool> refuse_once{false};

void* allocate(std::size_t size) {
    const std::size_t limit = refuse_above.load();
    if (limit != 0 && size > limit) {
        if (refuse_once) refuse_above = 0;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace kinor_test {

AllocationLimit::AllocationLimit(std::size_t bytes, bool once) {
    refuse_once = once;
    refuse_above = bytes;
}

AllocationLimit::~AllocationLimit() { refuse_above = 0; }

}  // namespace kinor_test

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// The guarded (nothrow) allocations are left alone.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
