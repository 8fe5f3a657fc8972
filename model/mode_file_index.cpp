#include "model/mode_file_index.h"

#include <sys/stat.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

#include "model/number_scanner.h"

namespace kinor {

namespace {

// Pieces of about this size are counted in parallel.
std::atomic<std::size_t> piece_bytes{std::size_t{4} << 20};
std::atomic<bool> indexes_used{true};
// A piece remembers where it stands after every this many numbers, so that a
// mode start is found again by scanning fewer numbers than this.
constexpr long long checkpoint_every = 1024;
// Files whose index is kept at once.
constexpr std::size_t kept_indexes = 8;

struct Piece {
    const char* begin = nullptr;
    const char* end = nullptr;
    long long numbers = 0;                 // numbers read before the scanner stopped
    bool clean = true;                     // it stopped at the piece's end, not at bad text
    std::vector<const char*> checkpoints;  // after numbers k * checkpoint_every
};

// Cuts [records, end) into pieces that start after a line end: a number never
// spans a line end, so a scanner started there reads the same numbers as one
// that arrived from before.
std::vector<Piece> cut_into_pieces(const char* records, const char* end) {
    std::vector<Piece> pieces;
    const std::size_t size = std::max<std::size_t>(piece_bytes.load(), 1);
    const char* begin = records;
    while (begin < end) {
        const char* cut = end;
        if (static_cast<std::size_t>(end - begin) > size) {
            const void* line_end =
                std::memchr(begin + size, '\n', static_cast<std::size_t>(end - begin) - size);
            if (line_end) cut = static_cast<const char*>(line_end) + 1;
        }
        pieces.push_back(Piece{begin, cut, 0, true, {}});
        begin = cut;
    }
    if (pieces.empty()) pieces.push_back(Piece{records, end, 0, true, {}});
    return pieces;
}

void count_piece(Piece& piece) {
    NumberScanner in(piece.begin, piece.end);
    long long numbers = 0;
    while (in.skip_float())
        if (++numbers % checkpoint_every == 0) piece.checkpoints.push_back(in.position());
    piece.numbers = numbers;
    // A failed scan has passed the white space before the text it refused.
    piece.clean = in.position() == piece.end;
}

// Where the scanner stands after the first `numbers` numbers of the piece.
const char* position_after(const Piece& piece, long long numbers) {
    const char* from = piece.begin;
    long long left = numbers;
    if (numbers >= checkpoint_every) {
        from = piece.checkpoints[static_cast<std::size_t>(numbers / checkpoint_every - 1)];
        left = numbers % checkpoint_every;
    }
    NumberScanner in(from, piece.end);
    for (long long k = 0; k < left; ++k) in.skip_float();
    return in.position();
}

struct KeptIndex {
    std::string path;
    std::shared_ptr<const ModeFileIndex> index;
};

std::mutex kept_mutex;
std::vector<KeptIndex> kept;  // newest last
std::atomic<long long> built_count{0};

}  // namespace

long long count_record_numbers(const char* records, const char* end) {
    std::vector<Piece> pieces = cut_into_pieces(records, end);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pieces.size(), 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t p = range.begin(); p != range.end(); ++p)
                              count_piece(pieces[p]);
                      });
    // As the sequential read, the count stops in the first piece that holds
    // bad text.
    long long total = 0;
    for (const Piece& piece : pieces) {
        total += piece.numbers;
        if (!piece.clean) break;
    }
    return total;
}

ModeFileIndex build_mode_file_index(const char* file_begin, const char* records, const char* end,
                                    int modes, long long numbers_per_mode) {
    built_count.fetch_add(1, std::memory_order_relaxed);
    ModeFileIndex index;
    index.records_offset = static_cast<std::size_t>(records - file_begin);
    index.numbers_per_mode = numbers_per_mode;
    index.modes = modes;
    if (modes < 1 || numbers_per_mode < 1) return index;

    std::vector<Piece> pieces = cut_into_pieces(records, end);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, pieces.size(), 1),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t p = range.begin(); p != range.end(); ++p)
                              count_piece(pieces[p]);
                      });
    // The sequential read stops in the first piece that holds bad text.
    std::vector<long long> before;  // numbers before piece p
    long long total = 0;
    std::size_t counted = 0;
    for (; counted < pieces.size(); ++counted) {
        before.push_back(total);
        total += pieces[counted].numbers;
        if (!pieces[counted].clean) {
            ++counted;
            break;
        }
    }
    index.record_numbers = total;
    index.complete_modes = static_cast<int>(std::min<long long>(total / numbers_per_mode, modes));
    // Where the scanner stands before number n (n <= total).
    const auto offset_of = [&](long long n) {
        if (n == 0) return index.records_offset;
        // The first counted piece whose numbers reach n.
        const auto reach = std::lower_bound(
            before.begin() + 1, before.begin() + static_cast<std::ptrdiff_t>(counted), n);
        const std::size_t p = static_cast<std::size_t>(reach - before.begin()) - 1;
        return static_cast<std::size_t>(position_after(pieces[p], n - before[p]) - file_begin);
    };
    const int starts = std::min(index.complete_modes + 1, modes);
    index.mode_offset.resize(static_cast<std::size_t>(starts));
    index.mode_marks.resize(static_cast<std::size_t>(index.complete_modes));
    const long long between = ModeFileIndex::numbers_between_marks;
    const auto place_mode = [&](int q) {
        const long long start = static_cast<long long>(q - 1) * numbers_per_mode;
        index.mode_offset[static_cast<std::size_t>(q - 1)] = offset_of(start);
        if (q > index.complete_modes) return;
        std::vector<std::size_t>& marks = index.mode_marks[static_cast<std::size_t>(q - 1)];
        for (long long j = between; j < numbers_per_mode; j += between)
            marks.push_back(offset_of(start + j));
    };
    // A file of one piece is small: its marks cost less than waking threads.
    if (pieces.size() == 1) {
        for (int q = 1; q <= starts; ++q) place_mode(q);
    } else {
        tbb::parallel_for(1, starts + 1, place_mode);
    }
    return index;
}

std::shared_ptr<const ModeFileIndex> mode_file_index(const std::string& path,
                                                     const char* file_begin, const char* records,
                                                     const char* end, int modes,
                                                     long long numbers_per_mode) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return nullptr;
    const auto size = static_cast<std::uint64_t>(end - file_begin);
    const bool same_file_as_mapped = static_cast<std::uint64_t>(status.st_size) == size;
    auto describes = [&](const ModeFileIndex& index) {
        return index.size == size && index.mtime_seconds == status.st_mtim.tv_sec &&
               index.mtime_nanoseconds == status.st_mtim.tv_nsec &&
               index.device == static_cast<std::uint64_t>(status.st_dev) &&
               index.inode == static_cast<std::uint64_t>(status.st_ino) &&
               index.records_offset == static_cast<std::size_t>(records - file_begin) &&
               index.modes == modes && index.numbers_per_mode == numbers_per_mode;
    };
    {
        std::lock_guard<std::mutex> lock(kept_mutex);
        for (const KeptIndex& k : kept)
            if (k.path == path && describes(*k.index)) return k.index;
    }
    auto built = std::make_shared<ModeFileIndex>(
        build_mode_file_index(file_begin, records, end, modes, numbers_per_mode));
    built->size = size;
    built->mtime_seconds = status.st_mtim.tv_sec;
    built->mtime_nanoseconds = status.st_mtim.tv_nsec;
    built->device = static_cast<std::uint64_t>(status.st_dev);
    built->inode = static_cast<std::uint64_t>(status.st_ino);
    // A file that changed between the mapping and the look at its status is
    // read with this index once and not kept.
    if (!same_file_as_mapped) return built;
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
