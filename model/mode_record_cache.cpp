#include "model/mode_record_cache.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "model/node_ranges.h"

namespace kinor {

namespace {

constexpr std::size_t kept_modes_at_most = 8;
constexpr std::size_t kept_bytes_at_most = std::size_t{128} << 20;

struct KeptMode {
    std::shared_ptr<const ModeFileIndex> index;  // keeps the identity valid
    int mode = 0;
    int nodes = 0;
    std::vector<float> xyz;  // x[0..n), y[0..n), z[0..n)
};

std::mutex kept_mutex;
std::vector<KeptMode> kept;  // newest last

// The read ahead in progress. Defined after the kept modes, so that it is
// joined (by its destructor) before they go.
struct ReadAhead {
    std::thread thread;
    std::function<void()> deferred;  // to start once the view has painted
    ~ReadAhead() { join(); }
    void join() {
        if (thread.joinable()) thread.join();
    }
};
ReadAhead read_ahead;

}  // namespace

bool copy_kept_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n, float* x,
                    float* y, float* z) {
    std::lock_guard<std::mutex> lock(kept_mutex);
    for (const KeptMode& k : kept) {
        if (k.index != index || k.mode != q || k.nodes != n) continue;
        const float* from = k.xyz.data();
        copy_node_arrays<float, 3>(n, {from, from + n, from + 2 * static_cast<std::size_t>(n)},
                                   {x, y, z});
        return true;
    }
    return false;
}

void keep_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n, const float* x,
               const float* y, const float* z) {
    const std::size_t floats = 3 * static_cast<std::size_t>(n);
    if (!index || n <= 0 || floats * sizeof(float) > kept_bytes_at_most) return;
    std::vector<float> xyz;
    try {
        xyz.resize(floats);
    } catch (const std::bad_alloc&) {
        return;  // keeping is an optimisation only
    }
    float* to = xyz.data();
    copy_node_arrays<float, 3>(n, {x, y, z}, {to, to + n, to + 2 * static_cast<std::size_t>(n)});
    keep_mode(index, q, n, std::move(xyz));
}

void keep_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n,
               std::vector<float>&& xyz) {
    const std::size_t floats = 3 * static_cast<std::size_t>(n);
    if (!index || n <= 0 || xyz.size() != floats || floats * sizeof(float) > kept_bytes_at_most)
        return;
    KeptMode entry{index, q, n, std::move(xyz)};
    std::lock_guard<std::mutex> lock(kept_mutex);
    // Modes of another file, or of this file before it changed, go at once.
    std::erase_if(kept, [&](const KeptMode& k) { return k.index != index || k.mode == q; });
    std::size_t bytes = floats * sizeof(float);
    for (const KeptMode& k : kept) bytes += k.xyz.size() * sizeof(float);
    while (!kept.empty() && (kept.size() >= kept_modes_at_most || bytes > kept_bytes_at_most)) {
        bytes -= kept.front().xyz.size() * sizeof(float);
        kept.erase(kept.begin());
    }
    kept.push_back(std::move(entry));
}

bool is_kept_mode(const std::shared_ptr<const ModeFileIndex>& index, int q, int n) {
    std::lock_guard<std::mutex> lock(kept_mutex);
    return std::any_of(kept.begin(), kept.end(), [&](const KeptMode& k) {
        return k.index == index && k.mode == q && k.nodes == n;
    });
}

// Called from the loading thread only, so the thread object needs no lock.
void start_reading_ahead(std::function<void()> read) {
    read_ahead.join();
    try {
        read_ahead.thread = std::thread(std::move(read));
    } catch (const std::system_error&) {
        // No thread to be had: the mode is read when it is needed.
    }
}

void defer_reading_ahead(std::function<void()> read) {
    read_ahead.join();
    read_ahead.deferred = std::move(read);
}

void start_deferred_reading_ahead() {
    if (read_ahead.deferred) start_reading_ahead(std::exchange(read_ahead.deferred, {}));
}

void finish_reading_ahead() {
    read_ahead.join();
    // Not started yet (no paint came between two loads): read now.
    if (read_ahead.deferred) std::exchange(read_ahead.deferred, {})();
}

void forget_kept_modes() {
    read_ahead.deferred = nullptr;
    finish_reading_ahead();
    std::lock_guard<std::mutex> lock(kept_mutex);
    kept.clear();
}

}  // namespace kinor
