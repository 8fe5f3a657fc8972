#include "model/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace kinor {

namespace {

std::function<void(const std::string&)>& read_hook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

}  // namespace

FileReader::~FileReader() { close(); }

bool FileReader::open(const std::string& path) {
    close();
    // O_NONBLOCK: a FIFO must not hold the open; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        refusal_ = FileRefusal::missing;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        refusal_ = FileRefusal::missing;
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        refusal_ = FileRefusal::not_regular;
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > max_input_file_size) {
        ::close(fd);
        refusal_ = FileRefusal::too_large;
        return false;
    }
    refusal_ = FileRefusal::none;
    fd_ = fd;
    path_ = path;
    identity_ = FileIdentity{static_cast<std::uint64_t>(info.st_size), info.st_mtim.tv_sec,
                             info.st_mtim.tv_nsec, static_cast<std::uint64_t>(info.st_dev),
                             static_cast<std::uint64_t>(info.st_ino)};
    cut_short_.store(false, std::memory_order_relaxed);
    return true;
}

void FileReader::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
    identity_ = FileIdentity{};
}

std::size_t FileReader::read_at(std::uint64_t offset, char* out, std::size_t length) const {
    if (fd_ < 0 || offset >= identity_.size) return 0;
    const std::uint64_t wanted = std::min<std::uint64_t>(length, identity_.size - offset);
    std::size_t done = 0;
    while (done < wanted) {
        const ssize_t got = ::pread(fd_, out + done, static_cast<std::size_t>(wanted - done),
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the file ended (or cannot be read) sooner than it did
        done += static_cast<std::size_t>(got);
    }
    if (done < wanted) cut_short_.store(true, std::memory_order_relaxed);
    if (const auto& hook = read_hook()) hook(path_);
    return done;
}

char* ReadBuffer::room(std::size_t bytes) { return grow(bytes, 0); }

char* ReadBuffer::grow(std::size_t bytes, std::size_t kept) {
    if (bytes <= capacity_) return data_.get();
    // Half as much again, so a buffer grown in small steps is copied rarely.
    const std::size_t capacity = std::max(bytes, capacity_ + capacity_ / 2);
    auto larger = std::make_unique_for_overwrite<char[]>(capacity);
    if (kept > 0) std::memcpy(larger.get(), data_.get(), std::min(kept, capacity_));
    data_ = std::move(larger);
    capacity_ = capacity;
    return data_.get();
}

void ReadBuffer::release() {
    data_.reset();
    capacity_ = 0;
}

void set_file_read_hook(std::function<void(const std::string& path)> hook) {
    read_hook() = std::move(hook);
}

}  // namespace kinor
