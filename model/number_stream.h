// Numbers read from a file of any size with the scanner's rules, the file
// read block by block into one kept buffer: a reader holds a few megabytes of
// a file at a time, however large the file, and never reads past the last
// number it asks for (a file padded to gigabytes costs what its numbers
// take). Each block ends after white space or a NUL (no number spans one),
// so no number is cut between blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/file_reader.h"
#include "model/number_scanner.h"

namespace kinor {

class NumberStream {
  public:
    // Blocks of block_bytes (4 MiB unless asked; tests read in small ones).
    explicit NumberStream(std::size_t block_bytes = std::size_t{4} << 20)
        : block_bytes_(block_bytes > 0 ? block_bytes : 1) {}

    // False when the file cannot be opened (refusal() says why).
    bool open(const std::string& path);
    FileRefusal refusal() const { return file_.refusal(); }
    // The file's size at the open (the reads never go past it).
    std::uint64_t size() const { return file_.size(); }

    // As NumberScanner's: the first failure stops the stream.
    bool read_int(int& value);
    bool read_hex(unsigned& value);
    bool read_float(float& value);
    bool read_double(double& value);
    bool skip_float();

    // The line (from 1) of where the reading stands: after the last number
    // read, or where the first failed read stopped.
    long long line();
    // The bytes the stream holds (at most a block and a word's worth more).
    std::size_t held_bytes() const { return buffer_.capacity(); }

    // Text without white space or NUL that runs longer than this is no
    // number: the stream's text ends where the run passes it (a file of
    // gigabytes without a blank is never held whole).
    static constexpr std::size_t longest_word = std::size_t{1} << 20;

  private:
    template <class Read>
    bool next(const Read& read);
    // Reads the next block after what the scanner has not passed yet.
    bool refill();

    std::size_t block_bytes_;
    FileReader file_;
    ReadBuffer buffer_;
    std::size_t filled_ = 0;  // bytes in the buffer
    std::size_t cut_ = 0;     // the scanner's text ends here, after white space or a NUL
    std::uint64_t next_offset_ = 0;
    long long lines_before_ = 0;  // line ends in the bytes before the buffer's start
    bool file_ended_ = false;
    bool failed_ = false;
    NumberScanner scanner_{nullptr, nullptr};
};

}  // namespace kinor
