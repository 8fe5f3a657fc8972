#include "model/mode_file_bytes.h"

#include <string.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>

#include "model/animation_model.h"
#include "model/model_messages.h"
#include "model/number_scanner.h"

namespace kinor {

namespace {

// Kept between the loads of a thread (the main thread's, as a rule).
thread_local ReadBuffer head_buffer;
thread_local ReadBuffer range_buffer;
thread_local ReadBuffer line_buffer;

constexpr std::size_t first_head_bytes = std::size_t{64} << 10;
constexpr std::size_t line_block_bytes = std::size_t{1} << 20;
constexpr std::size_t range_part_bytes = std::size_t{256} << 10;
// Buffers beyond this are handed back after a load.
constexpr std::size_t kept_buffer_bytes = std::size_t{256} << 20;

// True when [begin, end) holds the two counts and the parameters they
// announce, each ended before `end` (a scan that fails at `end` may have
// been cut there).
bool holds_parameters(const char* begin, const char* end) {
    NumberScanner in(begin, end);
    int modes = 0;
    int nodes = 0;
    if (!in.read_int(modes) || !in.read_int(nodes)) return in.position() != end;
    const int wanted = 2 * std::clamp(modes, 0, max_modes);
    double value = 0.0;
    for (int k = 0; k < wanted; ++k)
        if (!in.read_double(value)) return in.position() != end;
    return true;
}

}  // namespace

bool ModeFileBytes::open(const std::string& path) {
    head_ = "";
    head_size_ = 0;
    head_whole_ = false;
    return file_.open(path);
}

void ModeFileBytes::read_head(bool whole_file) {
    const std::uint64_t size = file_.size();
    std::uint64_t wanted = whole_file ? size : std::min<std::uint64_t>(size, first_head_bytes);
    for (;;) {
        char* bytes =
            head_buffer.room(static_cast<std::size_t>(std::max<std::uint64_t>(wanted, 1)));
        const std::size_t got = file_.read_at(0, bytes, static_cast<std::size_t>(wanted));
        head_ = bytes;
        head_whole_ = got < wanted || wanted == size;
        head_size_ = got;
        if (head_whole_) return;
        const char* line_end = static_cast<const char*>(::memrchr(bytes, '\n', got));
        if (line_end) {
            head_size_ = static_cast<std::size_t>(line_end - bytes) + 1;
            if (holds_parameters(bytes, bytes + head_size_)) return;
        }
        wanted = std::min<std::uint64_t>(size, wanted * 4);
    }
}

std::span<const char> ModeFileBytes::read_range(std::uint64_t from, std::uint64_t to) {
    if (to <= from) return {};
    const auto length = static_cast<std::size_t>(to - from);
    char* bytes = range_buffer.room(length);
    // A mode of many nodes is read in parts side by side: one thread copies
    // a few gigabytes a second, which would be a good part of a load.
    const std::size_t parts = (length + range_part_bytes - 1) / range_part_bytes;
    if (parts <= 1) return {bytes, file_.read_at(from, bytes, length)};
    std::atomic<std::size_t> short_from{length};  // where the first short part ends
    tbb::parallel_for(std::size_t{0}, parts, [&](std::size_t k) {
        const std::size_t at = k * range_part_bytes;
        const std::size_t size = std::min(range_part_bytes, length - at);
        const std::size_t got = file_.read_at(from + at, bytes + at, size);
        if (got < size) {
            std::size_t known = short_from.load();
            while (at + got < known && !short_from.compare_exchange_weak(known, at + got)) {
            }
        }
    });
    return {bytes, short_from.load()};
}

long long ModeFileBytes::line_at_offset(std::uint64_t offset) {
    if (offset <= head_size_) return line_at(head_, head_ + offset);
    long long line = line_at(head_, head_ + head_size_);
    char* bytes = line_buffer.room(line_block_bytes);
    for (std::uint64_t at = head_size_; at < offset;) {
        const std::size_t wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(line_block_bytes, offset - at));
        const std::size_t got = file_.read_at(at, bytes, wanted);
        line += std::count(bytes, bytes + got, '\n');
        if (got < wanted) break;
        at += got;
    }
    return line;
}

void ModeFileBytes::trim_buffers() {
    for (ReadBuffer* buffer : {&head_buffer, &range_buffer, &line_buffer})
        if (buffer->capacity() > kept_buffer_bytes) buffer->release();
}

}  // namespace kinor
