#include "model/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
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
        EXPECT_TRUE(fs::exists(file.temporary_path()));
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

TEST(AtomicFile, LinkedTargetIsReplacedThroughTheLink) {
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
         EINVAL},
        {"a device", [](const ScratchFolder&) { return std::string("/dev/null"); }, EINVAL},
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

}  // namespace
}  // namespace kinor
