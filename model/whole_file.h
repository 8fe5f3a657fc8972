// A whole file read into memory as one block of bytes (a large one in
// pieces side by side). Files whose readers go back and forth in their text
// (universal files, equation files) are read this way: a copy made at the
// open cannot change under them when another program rewrites the file.
// The native readers stream their numbers instead (model/number_stream.h),
// since their counts put no bound on a file's size.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "model/file_reader.h"

namespace kinor {

class WholeFile {
  public:
    // Opens path and reads it; false when the file cannot be opened for
    // reading, is not a regular file, is too large or more than the memory
    // left can hold (refusal() says which).
    // A file cut while it is read holds the bytes that were still there.
    bool open(const std::string& path);
    FileRefusal refusal() const { return refusal_; }
    // What the file was at the open (its size then, even when it was cut
    // while it was read).
    const FileIdentity& identity() const { return identity_; }
    void close();

    const char* begin() const { return size_ > 0 ? bytes_.get() : ""; }
    const char* end() const { return begin() + size_; }
    std::size_t size() const { return size_; }

  private:
    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
    FileRefusal refusal_ = FileRefusal::none;
    FileIdentity identity_;
};

// True when path is a regular file that opens for reading (the file is
// closed again at once).
bool file_exists(const std::string& path);

}  // namespace kinor
