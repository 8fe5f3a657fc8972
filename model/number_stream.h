// Numbers read from a file of any size with the scanner's rules, the file
// read block by block into one kept buffer: an export of a mode file of
// gigabytes holds a few megabytes of it at a time. Each block ends after a
// line end (a number never spans one), so no number is cut between blocks.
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

    // As NumberScanner's: the first failure stops the stream.
    bool read_int(int& value);
    bool read_float(float& value);
    bool read_double(double& value);
    bool skip_float();

  private:
    template <class Read>
    bool next(const Read& read);
    // Reads the next block after what the scanner has not passed yet.
    bool refill();

    std::size_t block_bytes_;
    FileReader file_;
    ReadBuffer buffer_;
    std::size_t filled_ = 0;  // bytes in the buffer
    std::size_t cut_ = 0;     // the scanner's text ends here, after a line end
    std::uint64_t next_offset_ = 0;
    bool file_ended_ = false;
    bool failed_ = false;
    NumberScanner scanner_{nullptr, nullptr};
};

}  // namespace kinor
