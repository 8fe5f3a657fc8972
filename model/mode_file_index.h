// Where each mode's records start in a mode-shape file, so that a mode load
// reads the four modes it keeps and nothing else. The index is built in one
// pass over the records, read from the file in pieces split at line ends
// over the cores; each piece is counted by the same scanner the
// sequential read uses, so the positions and the place where a truncated or
// garbled file stops are exactly the ones the sequential read would reach.
// Indexes are kept per path while the file's size, modification time and
// inode stay the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/file_reader.h"

namespace kinor {

struct ModeFileIndex {
    // What the file was when the index was built.
    std::uint64_t size = 0;
    std::int64_t mtime_seconds = 0;
    std::int64_t mtime_nanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    // The layout it was built for.
    std::size_t records_offset = 0;  // first byte after the header and the parameters
    long long numbers_per_mode = 0;  // node count x 3 (or x 6)
    int modes = 0;                   // the header's mode count
    // Modes whose numbers are all in the file (<= modes); the records of
    // mode complete_modes + 1, when there is one, end early.
    int complete_modes = 0;
    // Numbers in the records before the file ends or text that is no number
    // stops them.
    long long record_numbers = 0;
    // Where the scanner stands after the last number of mode complete_modes
    // (records_offset when there is none), and where the count of the
    // records stopped: the file's end or the text that is no number.
    std::size_t complete_end = 0;
    std::size_t scan_stop = 0;
    // mode_offset[q - 1]: where the scanner stands before mode q's first
    // number, for q = 1 .. min(complete_modes + 1, modes).
    std::vector<std::size_t> mode_offset;
    // Inside each complete mode, where the scanner stands before its numbers
    // j x numbers_between_marks (j >= 1): mode_marks[q - 1][j - 1]. A mode's
    // records can so be read in pieces on several threads.
    static constexpr long long numbers_between_marks = 3072;  // whole records of 3 or 6
    std::vector<std::vector<std::size_t>> mode_marks;

    // True when this index describes mode q's start.
    bool has_start_of(int q) const {
        return q >= 1 && static_cast<std::size_t>(q) <= mode_offset.size();
    }
};

// The numbers in [records, end) before the end or text that is no number,
// counted in pieces over the cores as the index counts them (the same total
// as one scanner reading from records on).
long long count_record_numbers(const char* records, const char* end);

// Builds the index of the records in [records, end) of a file starting at
// file_begin: modes modes of numbers_per_mode "%f" numbers each.
ModeFileIndex build_mode_file_index(const char* file_begin, const char* records, const char* end,
                                    int modes, long long numbers_per_mode);
// The same over the records of an open file from records_offset on, read
// piece by piece: a file cut meanwhile is indexed as far as it could be read
// (file.cut_short() then tells).
ModeFileIndex build_mode_file_index(const FileReader& file, std::uint64_t records_offset, int modes,
                                    long long numbers_per_mode);

// The index of the open file at path for this layout: the kept one when the
// file is unchanged since it was built (same size, modification time and
// inode, same layout), else a new one built from the file and kept (one for
// each layout a path is read with). An index of a file that was cut while it
// was read is not kept.
std::shared_ptr<const ModeFileIndex> mode_file_index(const std::string& path,
                                                     const FileReader& file,
                                                     std::uint64_t records_offset, int modes,
                                                     long long numbers_per_mode);

// Whether mode loads use indexes (on unless switched off); off, they read
// the file from the start as far as the last kept mode. Comparisons switch
// it (tests, benchmarks).
void use_mode_file_indexes(bool on);
bool mode_file_indexes_used();

// The size of the pieces counted in parallel (1 MiB unless set; tests cut
// small files into many pieces with a few bytes).
void set_mode_index_piece_bytes(std::size_t bytes);

// Drops every kept index (tests, and a module unload).
void forget_mode_file_indexes();

// How many indexes were built since the start (tests see a rebuild by it).
long long mode_file_indexes_built();

}  // namespace kinor
