#include "model/address_space.h"

#include <pthread.h>
#include <sys/resource.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <vector>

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

namespace {

// Threads of the probe wait here until every one of them has started, so
// that they hold their stacks at the same time, as the workers will.
struct ProbeGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
};

void* wait_at_gate(void* gate_pointer) {
    auto& gate = *static_cast<ProbeGate*>(gate_pointer);
    std::unique_lock lock(gate.mutex);
    gate.opened.wait(lock, [&] { return gate.open; });
    return nullptr;
}

// Makes the worker pool start all of its threads now (each of `threads`
// passes waits until every one runs, up to half a second): a thread the
// pool starts later, from inside a pass, ends the process when it cannot
// be had.
void start_worker_pool(int threads) {
    if (threads < 2) return;
    std::atomic<int> running{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    tbb::parallel_for(
        0, threads,
        [&](int) {
            running.fetch_add(1);
            while (running.load() < threads && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        },
        tbb::simple_partitioner());
}

}  // namespace

int startable_threads(int wanted, std::size_t stack_bytes) {
    if (wanted <= 0) return 0;
    std::vector<pthread_t> started;
    try {
        started.reserve(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return 0;
    if (stack_bytes > 0) ::pthread_attr_setstacksize(&attributes, stack_bytes);
    ProbeGate gate;
    for (int k = 0; k < wanted; ++k) {
        pthread_t thread;
        if (::pthread_create(&thread, &attributes, wait_at_gate, &gate) != 0) break;
        started.push_back(thread);
    }
    ::pthread_attr_destroy(&attributes);
    {
        const std::lock_guard lock(gate.mutex);
        gate.open = true;
    }
    gate.opened.notify_all();
    for (const pthread_t thread : started) ::pthread_join(thread, nullptr);
    return static_cast<int>(started.size());
}

namespace {

// The limit on the pool, and a hold on the pool to end its threads before
// the limit goes (when the module is unloaded or the process ends): lifting
// the limit while the threads live makes the pool start more, and one that
// cannot be started then ends the process.
struct WorkerLimit {
    tbb::task_scheduler_handle pool;
    std::unique_ptr<tbb::global_control> limit;
    ~WorkerLimit() {
        if (pool && !tbb::finalize(pool, std::nothrow)) {
            (void)limit.release();  // threads still run: the limit stays with them
            return;
        }
        limit.reset();
    }
};

}  // namespace

int limit_worker_threads() {
    static WorkerLimit worker_limit;
    if (!worker_limit.pool) worker_limit.pool = tbb::task_scheduler_handle(tbb::attach{});
    // The pool's own count (the cores this process may run on), whatever
    // limit an earlier call left.
    const int cores = std::max(1, tbb::info::default_concurrency());
    int threads = affordable_threads(cores);
    // The caller's thread is one of them; the rest must start with the
    // pool's stack size, or the passes run with fewer (on the caller's
    // thread alone when none starts).
    const std::size_t stack_bytes =
        tbb::global_control::active_value(tbb::global_control::thread_stack_size);
    threads = 1 + startable_threads(threads - 1, stack_bytes);
    // The new limit is in place before an earlier one goes.
    std::unique_ptr<tbb::global_control> limit;
    if (threads < cores)
        limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                      static_cast<std::size_t>(threads));
    worker_limit.limit = std::move(limit);
    // Under an address-space limit a model can take what a thread needs
    // later: the pool starts its threads now. Elsewhere it starts them as
    // the passes need them, and the module's start waits for none.
    if (free_address_space()) start_worker_pool(threads);
    return threads;
}

}  // namespace kinor
