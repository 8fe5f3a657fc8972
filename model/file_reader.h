// Reads a file's bytes by position into memory the caller keeps. Nothing is
// mapped: another program may cut or rewrite the file while it is read, and a
// mapping of pages that are gone faults and stops the whole host. Here such a
// file reads short, as a file that was short from the start. Only regular
// files of at most max_input_file_size bytes are opened: a FIFO would block
// the open forever and a device such as /dev/zero never ends.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kinor {

// The largest file a reader takes in (64 GiB).
inline constexpr unsigned long long max_input_file_size = 1ULL << 36;

// Why a file was not opened.
// beyond_memory: a file read whole that the machine's memory (or the
// process's address-space limit) cannot hold.
enum class FileRefusal { none, missing, not_regular, too_large, beyond_memory };

// What the file was when it was opened.
struct FileIdentity {
    std::uint64_t size = 0;
    std::int64_t mtime_seconds = 0;
    std::int64_t mtime_nanoseconds = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
};

class FileReader {
  public:
    FileReader() = default;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;
    ~FileReader();

    // False when the file cannot be opened for reading, is not a regular
    // file or is too large (refusal() says which).
    bool open(const std::string& path);
    void close();
    bool is_open() const { return fd_ >= 0; }
    FileRefusal refusal() const { return refusal_; }
    const FileIdentity& identity() const { return identity_; }
    // The size seen at the open; reads never go past it.
    std::uint64_t size() const { return identity_.size; }

    // Reads up to `length` bytes from `offset` into `out` (not past size());
    // the count read. Fewer than asked means the file ended sooner than it
    // did at the open: cut_short() tells so from then on. Safe to call from
    // several threads at once.
    std::size_t read_at(std::uint64_t offset, char* out, std::size_t length) const;
    bool cut_short() const { return cut_short_.load(std::memory_order_relaxed); }

  private:
    int fd_ = -1;
    std::string path_;
    FileIdentity identity_;
    FileRefusal refusal_ = FileRefusal::none;
    mutable std::atomic<bool> cut_short_{false};
};

// Memory for bytes read from a file, kept and grown as needed: the same
// reads again allocate nothing.
class ReadBuffer {
  public:
    // Room for at least `bytes` bytes; what was there is not kept.
    char* room(std::size_t bytes);
    // Room for at least `bytes` bytes keeping the first `kept` of them.
    char* grow(std::size_t bytes, std::size_t kept);
    char* data() { return data_.get(); }
    std::size_t capacity() const { return capacity_; }
    void release();

  private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
};

// Called after every read of a FileReader with the file's path (tests cut a
// file at a chosen moment through it); none unless set.
void set_file_read_hook(std::function<void(const std::string& path)> hook);

}  // namespace kinor
