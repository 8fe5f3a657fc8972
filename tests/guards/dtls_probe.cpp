// A sanitized program whose dynamic TLS block sits 16 bytes into a page, the
// place where the sanitizer runtime misreads such a block (see
// cmake/sanitizer_defaults.c). The program must end without the leak check
// failing. Exit status 77: the allocator did not put the block there, so
// there is nothing to show.
#include <dlfcn.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uintptr_t page = 4096;
constexpr std::uintptr_t misread_offset = 16;
// Chunks of the size class of a 24-byte request follow each other this far apart.
constexpr std::uintptr_t chunk_step = 48;

// Kept reachable, so the leak check has nothing to report about them.
std::array<void*, 1 << 16> fillers;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s LIBRARY\n", argv[0]);
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (library == nullptr) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto* block_address = reinterpret_cast<char* (*)()>(dlsym(library, "probe_block_address"));
    if (block_address == nullptr) return 2;
    // Small blocks until the next one of their size class starts at the offset.
    for (void*& filler : fillers) {
        filler = std::malloc(24);
        if ((reinterpret_cast<std::uintptr_t>(filler) + chunk_step) % page == misread_offset) break;
    }
    const auto block = reinterpret_cast<std::uintptr_t>(block_address());
    std::printf("dynamic TLS block at page offset %lu\n", static_cast<unsigned long>(block % page));
    return block % page == misread_offset ? 0 : 77;
}
