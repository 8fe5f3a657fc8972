#include "model/address_space.h"

#include <sys/resource.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>
#include <thread>

namespace kinor {

namespace {

// Room kept free for everything else the program does (the GL driver, the
// windows, the message texts) beside a large request.
constexpr std::uint64_t spare_address_space = std::uint64_t{32} << 20;
// What one more thread takes of the address space: its stack and the heap
// room the allocator may reserve for it.
constexpr std::uint64_t address_space_per_thread = std::uint64_t{96} << 20;

std::uint64_t mapped_now() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    unsigned long long pages = 0;
    const int read = std::fscanf(statm, "%llu", &pages);
    std::fclose(statm);
    return read == 1 ? pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

}  // namespace

std::optional<std::uint64_t> free_address_space() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
    const std::uint64_t used = mapped_now();
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

std::uint64_t machine_memory() {
    std::FILE* info = std::fopen("/proc/meminfo", "r");
    if (info == nullptr) return 0;
    std::uint64_t total = 0;
    char key[64];
    unsigned long long kib = 0;
    while (std::fscanf(info, "%63s %llu kB", key, &kib) == 2) {
        const std::string_view name(key);
        if (name == "MemTotal:" || name == "SwapTotal:") total += kib * 1024;
    }
    std::fclose(info);
    return total;
}

bool memory_allows(std::uint64_t bytes) {
    if (const auto left = free_address_space())
        if (bytes > *left || *left - bytes < spare_address_space) return false;
    const std::uint64_t machine = machine_memory();
    return machine == 0 || bytes <= machine;
}

int affordable_threads(int cores) {
    cores = std::max(cores, 1);
    const auto left = free_address_space();
    if (!left) return cores;
    const std::uint64_t room = *left > spare_address_space ? *left - spare_address_space : 0;
    return static_cast<int>(std::clamp<std::uint64_t>(room / address_space_per_thread, 1,
                                                      static_cast<unsigned>(cores)));
}

void limit_worker_threads() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int threads = affordable_threads(cores);
    if (threads >= cores) return;
    static std::unique_ptr<tbb::global_control> limit;
    limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                  static_cast<std::size_t>(threads));
}

}  // namespace kinor
