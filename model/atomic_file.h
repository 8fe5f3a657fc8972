// A file written whole or not at all. The bytes go to a temporary file in the
// target's folder; commit() flushes them to the disk and renames the temporary
// over the target in one step. Until then (and after any failure) the target
// keeps its old contents and the temporary is removed, so a full disk or a
// cancelled export never leaves a fragment under either name.
//
// Where the file system allows it the temporary has no name at all until the
// commit (O_TMPFILE): a process killed while writing leaves nothing. Elsewhere
// it is named ".kinor-XXXXXX" (short, whatever the target's length), and the
// next write into the same folder removes such names left by a process that
// was killed (ours, older than this process).
//
// Only a regular file is ever replaced: a device, FIFO or socket under the
// target's name is refused. A symbolic link is followed (its target is
// replaced and the link stays) when the link belongs to the folder's owner or
// to the writer; a link another user planted in a shared folder is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kinor {

// Failures of our own, beside the errno values (all below 4096).
inline constexpr int error_target_not_regular = 4097;
inline constexpr int error_target_foreign_link = 4098;

// The reason a write failed, for a message: the system's text of an errno,
// or our own text of the failures above.
std::string file_error_reason(int error, bool english_ui);

class AtomicFile {
  public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;
    // Discards the temporary unless commit() succeeded.
    ~AtomicFile();

    // Starts a new file that will replace path. Returns 0, or the errno of the
    // failure (a folder gives EISDIR, another target that is not a regular
    // file error_target_not_regular).
    int open(const std::string& path);

    // Appends bytes; false (and error() set) once any write has failed.
    bool write(const void* data, std::size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }

    // For libraries that write through a stream or a descriptor. After
    // stream() is first called, write() goes through the same stream.
    std::FILE* stream();
    int fd() const { return fd_; }
    // A name under which a library may open the temporary itself while it
    // is open (the descriptor's /proc entry when the temporary has no name).
    std::string writable_path() const;

    // Flushes, syncs and renames the temporary over the target. False (and
    // the temporary removed, the target untouched) when any step failed,
    // including an earlier write.
    bool commit();

    // The two halves of commit(), for a set of files: prepare() flushes,
    // syncs and gives the temporary its name beside the target; publish()
    // renames it over the target.
    bool prepare();
    bool publish();

    // Removes the temporary; the target is left as it was.
    void discard();

    // False once a write has failed, also one that went through stream()
    // and is still buffered (error() then tells the failure).
    bool healthy();

    bool is_open() const { return fd_ >= 0; }
    // The errno of the first failure, 0 while all went well.
    int error() const { return error_; }
    const std::string& target_path() const { return target_; }
    // The temporary's name; empty while it has none (O_TMPFILE).
    const std::string& temporary_path() const { return temporary_; }

  private:
    void fail(int error);

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    int error_ = 0;
    bool prepared_ = false;
};

// Files written together: every one is prepared before any is published, so
// a failure (a full disk) on any of them leaves every old file as it was.
class AtomicFileSet {
  public:
    // A new member for path; nullptr (and error() set) when it cannot start.
    AtomicFile* add(const std::string& path);
    // Prepares every member, then publishes them; false (nothing replaced)
    // when any member failed before its rename.
    bool commit();
    void discard();
    int error() const { return error_; }
    // The target of the member that failed.
    const std::string& failed_path() const { return failed_path_; }

  private:
    std::vector<std::unique_ptr<AtomicFile>> files_;
    int error_ = 0;
    std::string failed_path_;
};

// Writes size bytes to path through an AtomicFile; 0 or the errno of the failure.
int write_file_atomically(const std::string& path, const void* data, std::size_t size);

// For tests: false makes every new temporary a named one (as on a file
// system without O_TMPFILE).
void set_unnamed_temporaries(bool allowed);

}  // namespace kinor
