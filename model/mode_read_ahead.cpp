#include "model/mode_read_ahead.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "model/mode_record_cache.h"
#include "model/mode_records.h"

namespace kinor {

namespace {

// The bytes [at, to) of the open file `fd` into `into` (the text of file
// offset `from` on); an empty span when they cannot all be read.
std::span<const char> read_file_piece(int fd, std::uint64_t from, std::uint64_t at,
                                      std::uint64_t to, char* into) {
    char* const piece = into + (at - from);
    const auto size = static_cast<std::size_t>(to - at);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, piece + done, size - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return {};
        done += static_cast<std::size_t>(n);
    }
    return {piece, size};
}

}  // namespace

// Reads complete mode q of the file at `path` into the kept modes, on a
// thread of its own once the view has painted (defer_reading_ahead), while
// the view shows the picture or writes it out: the Next Mode after this load
// then finds every mode it needs converted. Each piece's bytes are read by
// the task that converts them, so the copy out of the file is spread over
// the cores and the text is converted while it is still in the cache. A
// file that changed since its index was built is not found under that
// index, whatever this reads.
void read_mode_ahead(const std::string& path, const std::shared_ptr<const ModeFileIndex>& index,
                     int q, int nodes, bool six_numbers) {
    if (q > index->complete_modes || is_kept_mode(index, q, nodes)) return;
    defer_reading_ahead([path, index, q, nodes, six_numbers] {
        // The mode's bytes and a little after them, so that its last number
        // ends as it does in the whole file.
        constexpr std::uint64_t after_mode = 4096;
        const std::size_t k = static_cast<std::size_t>(q - 1);
        const std::uint64_t from = index->mode_offset[k];
        const std::uint64_t to = std::min<std::uint64_t>(
            index->size,
            (k + 1 < index->mode_offset.size() ? index->mode_offset[k + 1] : index->size) +
                after_mode);
        if (from > to) return;
        std::vector<float> xyz;
        std::unique_ptr<char[]> bytes;
        try {
            xyz.resize(3 * static_cast<std::size_t>(nodes));
            // Not cleared first: every byte a piece reads is read from the file.
            bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(to - from));
        } catch (const std::bad_alloc&) {
            return;  // reading ahead is an optimisation only
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        const auto n = static_cast<std::size_t>(nodes);
        const ShapeTarget target{xyz.data(), xyz.data() + n, xyz.data() + 2 * n};
        const bool read =
            read_mode_pieces(index->mode_marks[k], static_cast<std::size_t>(from), to, target,
                             nodes, six_numbers, [&](std::uint64_t at, std::uint64_t piece_end) {
                                 return read_file_piece(fd, from, at, piece_end, bytes.get());
                             });
        ::close(fd);
        if (read) keep_mode(index, q, nodes, std::move(xyz));
    });
}

}  // namespace kinor
