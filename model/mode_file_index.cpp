#include "model/mode_file_index.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "model/number_scanner.h"

namespace kinor {

namespace {

// Pieces of about this size are counted in parallel.
std::atomic<std::size_t> piece_bytes{std::size_t{1} << 20};
std::atomic<bool> indexes_used{true};
std::atomic<long long> built_count{0};
// A piece remembers where it stands after every this many numbers, so that a
// mode start is found again by reading and scanning fewer numbers than this.
constexpr long long checkpoint_every = 256;
// Bytes read past a piece's nominal end to find the line end it stops at.
constexpr std::size_t line_end_search_bytes = 4096;
// Files whose index is kept at once.
constexpr std::size_t kept_indexes = 8;

// Pieces of text in memory, for counting the numbers of a whole text.
struct TextPiece {
    const char* begin = nullptr;
    const char* end = nullptr;
    long long numbers = 0;  // numbers read before the scanner stopped
    bool clean = true;      // it stopped at the piece's end, not at bad text
};

// Cuts [records, end) into pieces that start after a line end: a number never
// spans a line end, so a scanner started there reads the same numbers as one
// that arrived from before.
std::vector<TextPiece> cut_into_pieces(const char* records, const char* end) {
    std::vector<TextPiece> pieces;
    const std::size_t size = std::max<std::size_t>(piece_bytes.load(), 1);
    const char* begin = records;
    while (begin < end) {
        const char* cut = end;
        if (static_cast<std::size_t>(end - begin) > size) {
            const void* line_end =
                std::memchr(begin + size, '\n', static_cast<std::size_t>(end - begin) - size);
            if (line_end) cut = static_cast<const char*>(line_end) + 1;
        }
        pieces.push_back(TextPiece{begin, cut, 0, true});
        begin = cut;
    }
    if (pieces.empty()) pieces.push_back(TextPiece{records, end, 0, true});
    return pieces;
}

// A piece of the records in the file: from the first line start at or after
// its nominal start (the records' start for the first piece) to the first
// line start at or after the next piece's nominal start. Each piece is read
// and counted by a task of its own.
struct FilePiece {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
    long long numbers = 0;   // numbers read before the scanner stopped
    bool clean = true;       // it stopped at the piece's end, not at bad text
    bool whole = true;       // its bytes were all read (the file was not cut meanwhile)
    std::uint64_t stop = 0;  // where the scanner stopped
    // After numbers k * checkpoint_every (k >= 1), as offsets from begin.
    std::vector<std::uint64_t> checkpoints;
};

// Reads the bytes of [from, to) of the records with fill into buffer; their
// count (short when the file ended sooner).
template <class Fill>
std::size_t read_span(const Fill& fill, std::uint64_t from, std::uint64_t to, ReadBuffer& buffer) {
    if (to <= from) return 0;
    const auto length = static_cast<std::size_t>(to - from);
    return fill(from, buffer.room(length), length);
}

// The first line start in [at, limit) (at >= 1), found in bytes read into
// buffer a few kilobytes at a time; `limit` when there is none there.
template <class Fill>
std::uint64_t line_start_in(const Fill& fill, std::uint64_t at, std::uint64_t limit,
                            ReadBuffer& buffer, bool& whole) {
    // A line end at o starts a line at o + 1.
    for (std::uint64_t from = at - 1; from + 1 < limit;) {
        const std::uint64_t to = std::min(limit - 1, from + line_end_search_bytes);
        const std::size_t got = read_span(fill, from, to, buffer);
        if (const void* line_end = std::memchr(buffer.data(), '\n', got))
            return from +
                   static_cast<std::uint64_t>(static_cast<const char*>(line_end) - buffer.data()) +
                   1;
        if (got < to - from) {  // the file was cut here
            whole = false;
            return from + got;
        }
        from = to;
    }
    return limit;
}

// Reads and counts piece k of the records [records, size): from the first
// line start in its nominal range [records + k x nominal, + nominal) to the
// first line start after that range. A piece whose range holds no line start
// is empty: the line that runs through it belongs to the piece before.
template <class Fill>
void count_file_piece(const Fill& fill, std::uint64_t records, std::uint64_t size,
                      std::uint64_t nominal, std::size_t k, FilePiece& piece, ReadBuffer& buffer) {
    const std::uint64_t start = records + k * nominal;
    const std::uint64_t next = std::min(size, start + nominal);
    piece.begin = k == 0 ? records : line_start_in(fill, start, next, buffer, piece.whole);
    piece.end = piece.begin;
    piece.stop = piece.begin;
    if (piece.begin >= next || !piece.whole) return;
    piece.end = next == size ? size : line_start_in(fill, next, size, buffer, piece.whole);
    const std::size_t got = read_span(fill, piece.begin, piece.end, buffer);
    if (got < piece.end - piece.begin) piece.whole = false;
    const char* text = buffer.data();
    NumberScanner in(text, text + got);
    long long numbers = 0;
    while (in.skip_float())
        if (++numbers % checkpoint_every == 0)
            piece.checkpoints.push_back(static_cast<std::uint64_t>(in.position() - text));
    piece.numbers = numbers;
    piece.stop = piece.begin + static_cast<std::uint64_t>(in.position() - text);
    // A failed scan has passed the white space before the text it refused.
    piece.clean = in.position() == text + got;
}

// Where the scanner stands after the first `numbers` numbers of the piece:
// from the checkpoint before them, over the bytes up to the next one.
template <class Fill>
std::uint64_t position_after(const Fill& fill, const FilePiece& piece, long long numbers,
                             ReadBuffer& buffer) {
    std::uint64_t from = piece.begin;
    const long long passed = numbers / checkpoint_every;
    const long long left = numbers % checkpoint_every;
    if (passed > 0) from = piece.begin + piece.checkpoints[static_cast<std::size_t>(passed - 1)];
    if (left == 0) return from;
    const std::uint64_t to = static_cast<std::size_t>(passed) < piece.checkpoints.size()
                                 ? piece.begin + piece.checkpoints[static_cast<std::size_t>(passed)]
                                 : piece.stop;
    const std::size_t got = read_span(fill, from, to, buffer);
    NumberScanner in(buffer.data(), buffer.data() + got);
    for (long long k = 0; k < left; ++k) in.skip_float();
    return from + static_cast<std::uint64_t>(in.position() - buffer.data());
}

// Builds the index of the records from records_offset to the file's end
// (`size`), whose bytes fill(offset, out, length) reads (the count read;
// short at the end). The pieces are read and counted in parallel, each into
// a buffer of its thread; the mode starts and marks are then found from the
// pieces' checkpoints, each by reading a few numbers again.
template <class Fill>
ModeFileIndex build_index(const Fill& fill, std::uint64_t records_offset, std::uint64_t size,
                          int modes, long long numbers_per_mode) {
    built_count.fetch_add(1, std::memory_order_relaxed);
    ModeFileIndex index;
    index.records_offset = static_cast<std::size_t>(records_offset);
    index.numbers_per_mode = numbers_per_mode;
    index.modes = modes;
    index.complete_end = index.scan_stop = index.records_offset;
    if (modes < 1 || numbers_per_mode < 1) return index;

    const std::uint64_t nominal = std::max<std::size_t>(piece_bytes.load(), 1);
    const std::uint64_t records_size = size > records_offset ? size - records_offset : 0;
    const auto piece_count = static_cast<std::size_t>(
        std::max<std::uint64_t>((records_size + nominal - 1) / nominal, 1));
    std::vector<FilePiece> pieces(piece_count);
    tbb::enumerable_thread_specific<ReadBuffer> buffers;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, piece_count, 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          ReadBuffer& buffer = buffers.local();
                          for (std::size_t k = range.begin(); k != range.end(); ++k)
                              count_file_piece(fill, records_offset, size, nominal, k, pieces[k],
                                               buffer);
                      });

    // The sequential read stops in the first piece that holds bad text; a
    // piece the file was cut in ends what could be read.
    std::vector<long long> before;  // numbers before piece p
    long long total = 0;
    std::size_t counted = 0;
    for (; counted < pieces.size(); ++counted) {
        before.push_back(total);
        total += pieces[counted].numbers;
        if (!pieces[counted].clean || !pieces[counted].whole) {
            ++counted;
            break;
        }
    }
    index.scan_stop = static_cast<std::size_t>(pieces[counted - 1].stop);
    index.record_numbers = total;
    index.complete_modes = static_cast<int>(std::min<long long>(total / numbers_per_mode, modes));
    // Where the scanner stands after number n of the records (n <= total):
    // in the first counted piece that reaches it.
    const auto offset_of = [&](long long n, ReadBuffer& buffer) {
        if (n == 0) return index.records_offset;
        const auto reach = std::lower_bound(
            before.begin() + 1, before.begin() + static_cast<std::ptrdiff_t>(counted), n);
        const std::size_t p = static_cast<std::size_t>(reach - before.begin()) - 1;
        return static_cast<std::size_t>(position_after(fill, pieces[p], n - before[p], buffer));
    };
    const int starts = std::min(index.complete_modes + 1, modes);
    index.mode_offset.resize(static_cast<std::size_t>(starts));
    index.mode_marks.resize(static_cast<std::size_t>(index.complete_modes));
    const long long between = ModeFileIndex::numbers_between_marks;
    const auto place_mode = [&](int q) {
        ReadBuffer& buffer = buffers.local();
        const long long start = static_cast<long long>(q - 1) * numbers_per_mode;
        index.mode_offset[static_cast<std::size_t>(q - 1)] = offset_of(start, buffer);
        if (q > index.complete_modes) return;
        std::vector<std::size_t>& marks = index.mode_marks[static_cast<std::size_t>(q - 1)];
        for (long long j = between; j < numbers_per_mode; j += between)
            marks.push_back(offset_of(start + j, buffer));
    };
    // A file of one piece is small: its marks cost less than waking threads.
    if (pieces.size() == 1) {
        for (int q = 1; q <= starts; ++q) place_mode(q);
    } else {
        tbb::parallel_for(1, starts + 1, place_mode);
    }
    ReadBuffer& buffer = buffers.local();
    index.complete_end =
        offset_of(static_cast<long long>(index.complete_modes) * numbers_per_mode, buffer);
    return index;
}

struct KeptIndex {
    std::string path;
    std::shared_ptr<const ModeFileIndex> index;
};

std::mutex kept_mutex;
std::vector<KeptIndex> kept;  // newest last

}  // namespace

long long count_record_numbers(const char* records, const char* end) {
    std::vector<TextPiece> pieces = cut_into_pieces(records, end);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pieces.size(), 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t p = range.begin(); p != range.end(); ++p) {
                              NumberScanner in(pieces[p].begin, pieces[p].end);
                              long long numbers = 0;
                              while (in.skip_float()) ++numbers;
                              pieces[p].numbers = numbers;
                              pieces[p].clean = in.position() == pieces[p].end;
                          }
                      });
    // As the sequential read, the count stops in the first piece that holds
    // bad text.
    long long total = 0;
    for (const TextPiece& piece : pieces) {
        total += piece.numbers;
        if (!piece.clean) break;
    }
    return total;
}

ModeFileIndex build_mode_file_index(const char* file_begin, const char* records, const char* end,
                                    int modes, long long numbers_per_mode) {
    const auto size = static_cast<std::uint64_t>(end - file_begin);
    const auto copy = [&](std::uint64_t offset, char* out, std::size_t length) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::uint64_t>(length, size - std::min(offset, size)));
        if (n > 0) std::memcpy(out, file_begin + offset, n);
        return n;
    };
    return build_index(copy, static_cast<std::uint64_t>(records - file_begin), size, modes,
                       numbers_per_mode);
}

ModeFileIndex build_mode_file_index(const FileReader& file, std::uint64_t records_offset, int modes,
                                    long long numbers_per_mode) {
    const auto read = [&](std::uint64_t offset, char* out, std::size_t length) {
        return file.read_at(offset, out, length);
    };
    return build_index(read, records_offset, file.size(), modes, numbers_per_mode);
}

std::shared_ptr<const ModeFileIndex> mode_file_index(const std::string& path,
                                                     const FileReader& file,
                                                     std::uint64_t records_offset, int modes,
                                                     long long numbers_per_mode) {
    const FileIdentity& identity = file.identity();
    auto describes = [&](const ModeFileIndex& index) {
        return index.size == identity.size && index.mtime_seconds == identity.mtime_seconds &&
               index.mtime_nanoseconds == identity.mtime_nanoseconds &&
               index.device == identity.device && index.inode == identity.inode &&
               index.records_offset == records_offset && index.modes == modes &&
               index.numbers_per_mode == numbers_per_mode;
    };
    {
        std::lock_guard<std::mutex> lock(kept_mutex);
        for (const KeptIndex& k : kept)
            if (k.path == path && describes(*k.index)) return k.index;
    }
    auto built = std::make_shared<ModeFileIndex>(
        build_mode_file_index(file, records_offset, modes, numbers_per_mode));
    built->size = identity.size;
    built->mtime_seconds = identity.mtime_seconds;
    built->mtime_nanoseconds = identity.mtime_nanoseconds;
    built->device = identity.device;
    built->inode = identity.inode;
    // A file cut while it was read is read with this index once and not kept.
    if (file.cut_short()) return built;
    std::lock_guard<std::mutex> lock(kept_mutex);
    // A file whose header overstates its modes is read with the layout its
    // header names and with the one it holds: both are kept.
    std::erase_if(kept, [&](const KeptIndex& k) {
        return k.path == path && k.index->records_offset == built->records_offset &&
               k.index->modes == modes && k.index->numbers_per_mode == numbers_per_mode;
    });
    if (kept.size() >= kept_indexes) kept.erase(kept.begin());
    kept.push_back(KeptIndex{path, built});
    return built;
}

void use_mode_file_indexes(bool on) { indexes_used.store(on); }
bool mode_file_indexes_used() { return indexes_used.load(); }
void set_mode_index_piece_bytes(std::size_t bytes) { piece_bytes.store(bytes); }

void forget_mode_file_indexes() {
    std::lock_guard<std::mutex> lock(kept_mutex);
    kept.clear();
}

long long mode_file_indexes_built() { return built_count.load(std::memory_order_relaxed); }

}  // namespace kinor
