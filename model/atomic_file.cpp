#include "model/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>

#include "resources/text_files.h"

namespace kinor {

namespace {

constexpr const char temporary_prefix[] = ".kinor-";
constexpr std::size_t temporary_suffix_length = 6;

std::atomic<bool> unnamed_allowed{true};

// When this library was loaded: a temporary of ours older than that was left
// by a process that is gone (a live writer's temporary is written to, so its
// time is later).
const struct timespec loaded_at = [] {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

// The mode a newly created file would get (0666 less the umask), so the
// replacement is not left with the temporary's private 0600.
mode_t new_file_mode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; a folder that cannot be synced is no failure.
void sync_folder(const std::string& folder) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

bool is_suffix(std::string_view text) {
    if (text.size() != temporary_suffix_length) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// A temporary name of ours: ".kinor-XXXXXX", or the earlier ".NAME.XXXXXX"
// for the target NAME.
bool is_our_temporary(std::string_view entry, std::string_view target_name) {
    const std::string_view prefix = temporary_prefix;
    if (entry.size() == prefix.size() + temporary_suffix_length && entry.starts_with(prefix))
        return is_suffix(entry.substr(prefix.size()));
    if (entry.size() == target_name.size() + 2 + temporary_suffix_length && entry[0] == '.' &&
        entry.substr(1, target_name.size()) == target_name && entry[1 + target_name.size()] == '.')
        return is_suffix(entry.substr(2 + target_name.size()));
    return false;
}

bool older_than_this_process(const struct stat& info) {
    if (info.st_mtim.tv_sec != loaded_at.tv_sec) return info.st_mtim.tv_sec < loaded_at.tv_sec;
    return info.st_mtim.tv_nsec < loaded_at.tv_nsec;
}

// Removes the temporaries of ours a killed process left in folder.
void remove_stale_temporaries(const std::string& folder, const std::string& target_name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const int dir_fd = ::dirfd(dir);
    const uid_t self = ::geteuid();
    while (const struct dirent* entry = ::readdir(dir)) {
        if (!is_our_temporary(entry->d_name, target_name)) continue;
        struct stat info {};
        if (::fstatat(dir_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(info.st_mode) && info.st_uid == self && older_than_this_process(info))
            ::unlinkat(dir_fd, entry->d_name, 0);
    }
    ::closedir(dir);
}

std::string random_suffix() {
    static constexpr char letters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 generator{std::random_device{}() ^
                                           static_cast<std::uint64_t>(::getpid())};
    std::string suffix(temporary_suffix_length, 'a');
    for (char& c : suffix) c = letters[generator() % (sizeof letters - 1)];
    return suffix;
}

std::string proc_fd_path(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// The target as it is to be replaced: a link followed when it is safe to.
// 0, or the failure.
int resolve_target(const std::string& path, std::string& real_target) {
    real_target = path;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return 0;
    struct stat folder {};
    if (::stat(folder_of(path).c_str(), &folder) != 0) return errno;
    // As the kernel's protected links: in a folder of someone else, a link
    // of a third user may point anywhere that user chose.
    if (link.st_uid != folder.st_uid && link.st_uid != ::geteuid())
        return error_target_foreign_link;
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) real_target = resolved;
    return 0;
}

// 0 when target may be replaced: absent, or a regular file.
int check_replaceable(const std::string& target, mode_t* mode) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISREG(info.st_mode)) return error_target_not_regular;
    if (mode) *mode = info.st_mode & 07777;
    return 0;
}

}  // namespace

std::string file_error_reason(int error, bool english_ui) {
    if (error == error_target_not_regular) return text::target_not_regular.pick(english_ui);
    if (error == error_target_foreign_link) return text::target_foreign_link.pick(english_ui);
    return std::strerror(error != 0 ? error : EIO);
}

void set_unnamed_temporaries(bool allowed) { unnamed_allowed = allowed; }

AtomicFile::~AtomicFile() { discard(); }

int AtomicFile::open(const std::string& path) {
    discard();
    error_ = 0;
    prepared_ = false;
    target_ = path;
    if (path.empty()) {
        fail(ENOENT);
        return error_;
    }
    std::string real_target;
    if (const int error = resolve_target(path, real_target); error != 0) {
        fail(error);
        return error_;
    }
    mode_t mode = new_file_mode();
    if (const int error = check_replaceable(real_target, &mode); error != 0) {
        fail(error);
        return error_;
    }
    const std::string folder = folder_of(real_target);
    remove_stale_temporaries(folder, name_of(real_target));
    target_ = real_target;
    if (unnamed_allowed) {
        const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        // The name is given at the commit through /proc; without it the
        // temporary could never be named.
        if (fd >= 0 && ::access(proc_fd_path(fd).c_str(), F_OK) == 0) {
            fd_ = fd;
            ::fchmod(fd_, mode);
            return 0;
        }
        if (fd >= 0) ::close(fd);
    }
    std::string pattern = folder + "/" + temporary_prefix + "XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return error_;
    }
    fd_ = fd;
    temporary_ = pattern;
    ::fchmod(fd_, mode);
    return 0;
}

std::string AtomicFile::writable_path() const {
    if (!temporary_.empty() || fd_ < 0) return temporary_;
    return proc_fd_path(fd_);
}

bool AtomicFile::write(const void* data, std::size_t size) {
    if (fd_ < 0 || prepared_) {
        if (error_ == 0) error_ = EBADF;
        return false;
    }
    if (error_ != 0) return false;
    if (stream_) {
        if (size != 0 && std::fwrite(data, 1, size, stream_) != size) {
            fail(errno ? errno : EIO);
            return false;
        }
        return true;
    }
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd_, bytes, size);
        if (put < 0) {
            if (errno == EINTR) continue;
            fail(errno);
            return false;
        }
        bytes += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

std::FILE* AtomicFile::stream() {
    if (fd_ < 0) return nullptr;
    if (!stream_) {
        stream_ = ::fdopen(fd_, "wb");
        if (!stream_) fail(errno);
    }
    return stream_;
}

bool AtomicFile::healthy() {
    if (error_ == 0 && stream_ && std::ferror(stream_)) {
        errno = 0;
        std::fflush(stream_);
        fail(errno ? errno : EIO);
    }
    return error_ == 0 && (fd_ >= 0 || prepared_);
}

bool AtomicFile::prepare() {
    if (fd_ < 0) {
        if (error_ == 0) error_ = EBADF;
        return false;
    }
    if (error_ == 0 && stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_)))
        fail(errno ? errno : EIO);
    if (error_ == 0 && ::fsync(fd_) != 0) fail(errno);
    if (error_ == 0 && temporary_.empty()) {
        const std::string folder = folder_of(target_) + "/";
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string name = folder + temporary_prefix + random_suffix();
            if (::linkat(AT_FDCWD, proc_fd_path(fd_).c_str(), AT_FDCWD, name.c_str(),
                         AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = name;
                break;
            }
            if (errno != EEXIST) {
                fail(errno);
                break;
            }
        }
        if (error_ == 0 && temporary_.empty()) fail(EEXIST);
    }
    int closed = 0;
    if (stream_) {
        closed = std::fclose(stream_);
        stream_ = nullptr;
    } else {
        closed = ::close(fd_);
    }
    fd_ = -1;
    if (error_ == 0 && closed != 0) fail(errno);
    if (error_ != 0) {
        discard();
        return false;
    }
    prepared_ = true;
    return true;
}

bool AtomicFile::publish() {
    if (!prepared_ || error_ != 0) {
        if (error_ == 0) error_ = EBADF;
        discard();
        return false;
    }
    // The target may have become something else since the open.
    if (const int error = check_replaceable(target_, nullptr); error != 0) fail(error);
    if (error_ == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) fail(errno);
    if (error_ != 0) {
        discard();
        return false;
    }
    temporary_.clear();
    prepared_ = false;
    sync_folder(folder_of(target_));
    return true;
}

bool AtomicFile::commit() { return prepare() && publish(); }

void AtomicFile::discard() {
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
        fd_ = -1;
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
    prepared_ = false;
}

void AtomicFile::fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
}

AtomicFile* AtomicFileSet::add(const std::string& path) {
    auto file = std::make_unique<AtomicFile>();
    if (const int error = file->open(path); error != 0) {
        if (error_ == 0) {
            error_ = error;
            failed_path_ = path;
        }
        return nullptr;
    }
    files_.push_back(std::move(file));
    return files_.back().get();
}

bool AtomicFileSet::commit() {
    // The member whose write failed first is the one to name, not one whose
    // last bytes no longer fit after it filled the disk.
    if (error_ == 0) {
        for (const auto& file : files_) {
            if (file->healthy()) continue;
            error_ = file->error();
            failed_path_ = file->target_path();
            break;
        }
    }
    if (error_ == 0) {
        for (const auto& file : files_) {
            if (file->prepare()) continue;
            error_ = file->error();
            failed_path_ = file->target_path();
            break;
        }
    }
    if (error_ != 0) {
        discard();
        return false;
    }
    for (const auto& file : files_) {
        if (file->publish()) continue;
        if (error_ == 0) {
            error_ = file->error();
            failed_path_ = file->target_path();
        }
    }
    files_.clear();
    return error_ == 0;
}

void AtomicFileSet::discard() {
    for (const auto& file : files_) file->discard();
    files_.clear();
}

int write_file_atomically(const std::string& path, const void* data, std::size_t size) {
    AtomicFile file;
    if (const int error = file.open(path); error != 0) return error;
    if (!file.write(data, size) || !file.commit()) return file.error() ? file.error() : EIO;
    return 0;
}

}  // namespace kinor
