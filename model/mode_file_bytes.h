// The bytes of a mode-shape file as a mode load reads them: the file's start
// (the header's counts and the parameters after them) held in memory, the
// records read by position into a kept buffer, range by range. A file of
// hundreds of megabytes so costs only the ranges a load needs, and a file
// another program cuts meanwhile reads short instead of faulting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "model/file_reader.h"

namespace kinor {

class ModeFileBytes {
  public:
    bool open(const std::string& path);
    FileRefusal refusal() const { return file_.refusal(); }
    const FileReader& file() const { return file_; }
    std::uint64_t size() const { return file_.size(); }
    // True when a read came back shorter than the file was at the open.
    bool cut_short() const { return file_.cut_short(); }

    // Reads the file's start until it holds the two counts and the 2 x modes
    // numbers after them (modes as the first count says), cut after a line
    // end, or else the whole file; whole_file reads it all at once.
    void read_head(bool whole_file);
    const char* head_begin() const { return head_; }
    const char* head_end() const { return head_ + head_size_; }
    // The head is the whole file (as far as it could be read).
    bool head_is_whole() const { return head_whole_; }

    // The bytes [from, to) of the file (fewer when it was cut since the
    // open), in the thread's kept buffer until its next read_range.
    std::span<const char> read_range(std::uint64_t from, std::uint64_t to);

    // The line (from 1) that holds the byte at offset.
    long long line_at_offset(std::uint64_t offset);

    // Hands back the thread's buffers grown beyond what a load of a large
    // file needs (the whole-file reads of a load without an index).
    static void trim_buffers();

  private:
    FileReader file_;
    const char* head_ = "";
    std::size_t head_size_ = 0;
    bool head_whole_ = false;
};

}  // namespace kinor
