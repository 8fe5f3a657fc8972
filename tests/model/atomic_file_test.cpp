#include "model/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/model/model_test_support.h"
#include "tests/model/write_failure_support.h"

namespace kinor {
namespace {

namespace fs = std::filesystem;
using test::read_text;
using test::ScratchFolder;

// Names in folder, so a test can see that no temporary was left behind.
std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicFile, CommitReplacesTheTargetWithTheWholeText) {
    ScratchFolder folder;
    const std::string target = folder.write("old.bmp", "old contents");
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    EXPECT_EQ(read_text(target), "old contents") << "the target changes only on commit";
    ASSERT_TRUE(file.write("new "));
    ASSERT_TRUE(file.write("contents"));
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read_text(target), "new contents");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"old.bmp"});
}

TEST(AtomicFile, CreatesANewFileWithTheUsualPermissions) {
    ScratchFolder folder;
    const std::string target = folder.file("fresh.pcl");
    const mode_t mask = ::umask(022);
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    ASSERT_TRUE(file.write("1\n"));
    ASSERT_TRUE(file.commit());
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u) << "not the temporary's private 0600";
    EXPECT_EQ(read_text(target), "1\n");
}

TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
    ScratchFolder folder;
    const std::string target = folder.write("shared.avi", "x");
    ::chmod(target.c_str(), 0664);
    ASSERT_EQ(write_file_atomically(target, "yz", 2), 0);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0664u);
    EXPECT_EQ(read_text(target), "yz");
}

TEST(AtomicFile, DestructionWithoutCommitLeavesTheOldFileAndNoTemporary) {
    ScratchFolder folder;
    const std::string target = folder.write("video.avi", "a good video");
    {
        AtomicFile file;
        ASSERT_EQ(file.open(target), 0);
        ASSERT_TRUE(file.write(std::string(4096, 'x')));
        EXPECT_TRUE(fs::exists(file.writable_path()));
    }
    EXPECT_EQ(read_text(target), "a good video");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"video.avi"});
}

TEST(AtomicFile, DiscardWithoutTargetLeavesNothing) {
    ScratchFolder folder;
    AtomicFile file;
    ASSERT_EQ(file.open(folder.file("never.bmp")), 0);
    ASSERT_TRUE(file.write("abc"));
    file.discard();
    EXPECT_FALSE(file.commit());
    EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(AtomicFile, StreamWritesAndPlainWritesLandInOrder) {
    ScratchFolder folder;
    const std::string target = folder.file("mixed.txt");
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    std::FILE* out = file.stream();
    ASSERT_NE(out, nullptr);
    std::fputs("one ", out);
    ASSERT_TRUE(file.write("two "));
    std::fprintf(out, "%d", 3);
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read_text(target), "one two 3");
}

TEST(AtomicFile, LinkOfTheFoldersOwnerIsReplacedThroughTheLink) {
    ScratchFolder folder;
    const std::string real = folder.write("real.bmp", "old");
    const std::string link = folder.file("link.bmp");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    ASSERT_EQ(write_file_atomically(link, "new", 3), 0);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_text(real), "new");
}

struct RefusedTarget {
    const char* what;
    std::string (*make)(const ScratchFolder&);
    int error;
};

TEST(AtomicFile, RefusesTargetsItCannotReplace) {
    const RefusedTarget cases[] = {
        {"a folder", [](const ScratchFolder& f) { return f.path(); }, EISDIR},
        {"a missing folder", [](const ScratchFolder& f) { return f.file("no/such/file"); }, ENOENT},
        {"a FIFO",
         [](const ScratchFolder& f) {
             const std::string p = f.file("pipe");
             ::mkfifo(p.c_str(), 0600);
             return p;
         },
         error_target_not_regular},
        {"a device", [](const ScratchFolder&) { return std::string("/dev/null"); },
         error_target_not_regular},
        {"a link to a device",
         [](const ScratchFolder& f) {
             const std::string p = f.file("null-link");
             ::symlink("/dev/null", p.c_str());
             return p;
         },
         error_target_not_regular},
        {"an empty name", [](const ScratchFolder&) { return std::string(); }, ENOENT},
    };
    for (const RefusedTarget& c : cases) {
        ScratchFolder folder;
        const std::string target = c.make(folder);
        const auto before = names_in(folder.path());
        AtomicFile file;
        EXPECT_EQ(file.open(target), c.error) << c.what;
        EXPECT_FALSE(file.write("x")) << c.what;
        EXPECT_FALSE(file.commit()) << c.what;
        EXPECT_EQ(names_in(folder.path()), before) << c.what;
    }
}

// A folder that cannot take the file is reported at open with the
// system's reason, and nothing is left in it. Root writes into any folder
// whatever its mode bits, so the cases that hold for root as well (CI runs
// as root) stand beside the mode bits: a file where the folder should be,
// and, where the process may mount, the folder bound read-only onto itself.
TEST(AtomicFile, UnwritableFolderIsReportedAtOpen) {
    {
        ScratchFolder folder;
        const std::string not_a_folder = folder.write("plain", "a file, not a folder");
        AtomicFile file;
        EXPECT_EQ(file.open(not_a_folder + "/x.bmp"), ENOTDIR);
        EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"plain"});
    }
    if (::geteuid() != 0) {
        ScratchFolder folder;
        ::chmod(folder.path().c_str(), 0500);
        AtomicFile file;
        EXPECT_EQ(file.open(folder.file("x.bmp")), EACCES);
        ::chmod(folder.path().c_str(), 0700);
        EXPECT_TRUE(names_in(folder.path()).empty());
    }
    ScratchFolder folder;
    const char* at = folder.path().c_str();
    if (::mount(at, at, nullptr, MS_BIND, nullptr) == 0) {
        const bool read_only =
            ::mount(nullptr, at, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        if (read_only) {
            AtomicFile file;
            EXPECT_EQ(file.open(folder.file("x.bmp")), EROFS);
        }
        ::umount2(at, MNT_DETACH);
        EXPECT_TRUE(names_in(folder.path()).empty());
    }
}

// A write that fails part-way (the size limit stands in for the disk):
// commit fails, the old file is intact, no fragment remains.
TEST(AtomicFile, FailedWriteKeepsTheOldFile) {
    ScratchFolder folder;
    const std::string target = folder.write("old.bmp", "the user's good bitmap");
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    {
        test::FileSizeLimit limit(1000);
        EXPECT_TRUE(file.write(std::string(600, 'a')));
        EXPECT_FALSE(file.write(std::string(600, 'b')));
    }
    EXPECT_EQ(file.error(), EFBIG);
    EXPECT_FALSE(file.write("more")) << "a failed file stays failed";
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(read_text(target), "the user's good bitmap");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"old.bmp"});
}

TEST(AtomicFile, FailedStreamWriteShowsAtCommit) {
    ScratchFolder folder;
    const std::string target = folder.write("old.avi", "old");
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    {
        test::FileSizeLimit limit(100);
        std::FILE* out = file.stream();
        ASSERT_NE(out, nullptr);
        const std::string big(10000, 'v');
        std::fwrite(big.data(), 1, big.size(), out);  // buffered: may only fail on flush
        EXPECT_FALSE(file.commit());
    }
    EXPECT_EQ(read_text(target), "old");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"old.avi"});
}

TEST(AtomicFile, FullDiskKeepsTheOldFile) {
    test::SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string target = disk.file("old.bmp");
    ASSERT_EQ(write_file_atomically(target, "good", 4), 0);

    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    const std::string block(16 * 1024, 'z');
    bool all_written = true;
    for (int i = 0; i < 8 && all_written; ++i) all_written = file.write(block);
    EXPECT_FALSE(all_written) << "128 KB cannot fit on a 64 KB disk";
    EXPECT_EQ(file.error(), ENOSPC);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(read_text(target), "good");
    EXPECT_EQ(names_in(disk.path()), std::vector<std::string>{"old.bmp"});
    EXPECT_EQ(write_file_atomically(target, "still usable", 12), 0)
        << "the failed temporary's space was given back";
    EXPECT_EQ(read_text(target), "still usable");
}

// Both kinds of temporary: unnamed where the file system allows it, named
// where it does not (forced here, as on a file system without O_TMPFILE).
class AtomicFileKinds : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { set_unnamed_temporaries(GetParam()); }
    void TearDown() override { set_unnamed_temporaries(true); }
};

INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileKinds, ::testing::Values(true, false),
                         [](const auto& kind) { return kind.param ? "unnamed" : "named"; });

// Names up to the file system's limit of 255 bytes: the temporary's name
// must not grow with the target's.
TEST_P(AtomicFileKinds, WritesTargetsWithNamesUpToTheLimit) {
    for (const std::size_t length : {5u, 200u, 248u, 251u, 255u}) {
        ScratchFolder folder;
        const std::string target = folder.file(std::string(length - 4, 'n') + ".png");
        ASSERT_EQ(write_file_atomically(target, "first", 5), 0) << length;
        ASSERT_EQ(write_file_atomically(target, "second", 6), 0) << length;
        EXPECT_EQ(read_text(target), "second") << length;
        EXPECT_EQ(names_in(folder.path()).size(), 1u) << length << ": no temporary left";
    }
}

TEST_P(AtomicFileKinds, ALibraryCanWriteThroughTheWritablePath) {
    ScratchFolder folder;
    const std::string target = folder.write("clip.gif", "old clip");
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    const int fd = ::open(file.writable_path().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0) << file.writable_path();
    ASSERT_EQ(::write(fd, "GIF89a", 6), 6);
    ::close(fd);
    EXPECT_EQ(read_text(target), "old clip");
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(read_text(target), "GIF89a");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"clip.gif"});
}

// A process killed while it writes: the old file stays; an unnamed
// temporary vanishes with the process, a named one is removed by the next
// write into the folder once it is older than the writing process.
TEST_P(AtomicFileKinds, AKilledWriterLeavesTheOldFileAndNoLastingTemporary) {
    ScratchFolder folder;
    const std::string target = folder.write("model.uff", "the old export");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file;
        if (file.open(target) != 0) ::_exit(3);
        file.write(std::string(100000, 'x'));
        ::raise(SIGKILL);
        ::_exit(4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(read_text(target), "the old export");
    std::vector<std::string> names = names_in(folder.path());
    if (GetParam()) {
        EXPECT_EQ(names, std::vector<std::string>{"model.uff"});
        return;
    }
    ASSERT_EQ(names.size(), 2u) << "the killed writer's named temporary";
    const std::string left = folder.file(names[0]);
    EXPECT_EQ(names[0].rfind(".kinor-", 0), 0u) << names[0];
    // Written after this process started: it may be a live writer's, so kept.
    ASSERT_EQ(write_file_atomically(folder.file("other.png"), "p", 1), 0);
    EXPECT_TRUE(fs::exists(left));
    // Dated back before this process: a dead writer's, so removed.
    const struct timespec old_times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, left.c_str(), old_times, 0), 0);
    ASSERT_EQ(write_file_atomically(folder.file("other.png"), "q", 1), 0);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(read_text(target), "the old export");
}

TEST(AtomicFile, OnlyStaleTemporariesOfOurOwnPatternAreRemoved) {
    struct Entry {
        const char* name;
        bool removed;
    };
    const Entry entries[] = {
        {".kinor-Ab12Cd", true},       // ours
        {".plate.png.Xy34Zw", true},   // the earlier pattern, for the target written
        {".other.png.Xy34Zw", false},  // the earlier pattern, another target
        {".kinor-Ab12C", false},       // too short
        {".kinor-Ab12Cd7", false},     // too long
        {".kinor-Ab-2Cd", false},      // not a name mkstemp makes
        {"kinor-Ab12Cd", false},       // not hidden
        {"plate1.xyz", false},
    };
    ScratchFolder folder;
    const struct timespec old_times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    for (const Entry& e : entries) {
        const std::string path = folder.write(e.name, "left over");
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old_times, 0), 0);
    }
    ASSERT_EQ(write_file_atomically(folder.file("plate.png"), "png", 3), 0);
    for (const Entry& e : entries) EXPECT_EQ(!fs::exists(folder.file(e.name)), e.removed) << e.name;
}

// A link planted in a shared folder by a third user is not followed: the
// file it points to is another user's. A link of the folder's owner, or of
// the writer, is (the link stays, its target is replaced).
TEST(AtomicFile, LinkOfAThirdUserIsRefused) {
    struct Case {
        const char* what;
        uid_t folder_owner;
        uid_t link_owner;
        bool followed;
    };
    const uid_t self = ::geteuid();
    const uid_t other = self == 0 ? 65534 : self + 1;
    const uid_t third = other + 1;
    const Case cases[] = {
        {"the folder owner's link", self, self, true},
        {"the writer's link in a shared folder", other, self, true},
        {"a third user's link in a shared folder", self, other, false},
        {"a third user's link in another's folder", other, third, false},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string victim = folder.write("victim/thesis.tex", "years of work");
        const std::string shared = folder.path() + "/shared";
        fs::create_directory(shared);
        const std::string link = shared + "/picture.png";
        ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
        if (::lchown(link.c_str(), c.link_owner, c.link_owner) != 0 ||
            ::chown(shared.c_str(), c.folder_owner, c.folder_owner) != 0)
            GTEST_SKIP() << "giving files to other users needs root";
        const int error = write_file_atomically(link, "png", 3);
        if (c.followed) {
            EXPECT_EQ(error, 0) << c.what;
            EXPECT_EQ(read_text(victim), "png") << c.what;
            EXPECT_TRUE(fs::is_symlink(link)) << c.what;
        } else {
            EXPECT_EQ(error, error_target_foreign_link) << c.what;
            EXPECT_EQ(read_text(victim), "years of work") << c.what;
            EXPECT_TRUE(fs::is_symlink(link)) << c.what;
            EXPECT_NE(file_error_reason(error, true).find("symbolic link"), std::string::npos);
        }
        ::chown(shared.c_str(), self, self);
    }
}

TEST(AtomicFile, TargetThatBecameAFifoIsNotReplaced) {
    ScratchFolder folder;
    const std::string target = folder.write("out.avi", "old");
    AtomicFile file;
    ASSERT_EQ(file.open(target), 0);
    ASSERT_TRUE(file.write("new"));
    ASSERT_EQ(::unlink(target.c_str()), 0);
    ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), error_target_not_regular);
    struct stat info {};
    ASSERT_EQ(::lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.avi"});
}

// A set of files on a disk that fills while the last one is written: no
// file of the set is replaced, no temporary is left.
TEST_P(AtomicFileKinds, FileSetIsReplacedWholeOrNotAtAll) {
    test::SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string geometry = disk.file("beam.xyz"), modes = disk.file("beam.mdp");
    ASSERT_EQ(write_file_atomically(geometry, "old geometry", 12), 0);
    ASSERT_EQ(write_file_atomically(modes, "old modes", 9), 0);
    {
        AtomicFileSet set;
        AtomicFile* first = set.add(geometry);
        AtomicFile* second = set.add(modes);
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->write("new geometry"));
        const std::string block(16 * 1024, 'm');
        for (int i = 0; i < 8; ++i) second->write(block);
        EXPECT_FALSE(set.commit());
        EXPECT_EQ(set.error(), ENOSPC);
        EXPECT_EQ(set.failed_path(), modes);
    }
    EXPECT_EQ(read_text(geometry), "old geometry");
    EXPECT_EQ(read_text(modes), "old modes");
    EXPECT_EQ(names_in(disk.path()), (std::vector<std::string>{"beam.mdp", "beam.xyz"}));

    AtomicFileSet set;
    ASSERT_TRUE(set.add(geometry)->write("new geometry"));
    ASSERT_TRUE(set.add(modes)->write("new modes"));
    EXPECT_TRUE(set.commit());
    EXPECT_EQ(read_text(geometry), "new geometry");
    EXPECT_EQ(read_text(modes), "new modes");
    EXPECT_EQ(names_in(disk.path()), (std::vector<std::string>{"beam.mdp", "beam.xyz"}));
}

}  // namespace
}  // namespace kinor
