// Memory under an address-space limit (ulimit -v): a real limit, set in a
// child process (setrlimit), not an allocator that pretends. What cannot fit
// is refused before it is asked for, the worker threads are fewer, and a
// model that cannot fit leaves an empty model, never the new counts beside
// the previous model's tables.
#include "model/address_space.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "model/model_open.h"
#include "model/plane_file.h"
#include "model/whole_file.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

std::uint64_t mapped_now() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long long pages = 0;
    if (statm) {
        if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// Runs check in a child process whose address space may grow by `room`
// bytes more; the child's exit status is the first failed check's number.
int with_address_space_room(std::uint64_t room, int (*check)(const ScratchFolder&),
                            const ScratchFolder& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = mapped_now() + room;
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(100);
        ::_exit(check(folder));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

TEST(AddressSpace, WithoutALimitEverythingTheMachineHoldsIsAllowed) {
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &limit), 0);
    if (limit.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "this test runs under a limit";
    EXPECT_FALSE(free_address_space().has_value());
    EXPECT_TRUE(memory_allows(std::uint64_t{1} << 20));
    EXPECT_EQ(affordable_threads(8), 8);
    ASSERT_GT(machine_memory(), 0u);
    EXPECT_FALSE(memory_allows(machine_memory() + 1)) << "more than memory and swap together";
}

TEST(AddressSpace, ALimitRefusesWhatCannotFitAndAffordsFewerThreads) {
    ScratchFolder folder;
    const int failed = with_address_space_room(
        std::uint64_t{256} << 20,
        [](const ScratchFolder&) {
            const auto left = free_address_space();
            if (!left || *left > (std::uint64_t{256} << 20)) return 1;
            if (!memory_allows(std::uint64_t{1} << 20)) return 2;
            if (memory_allows(std::uint64_t{1} << 30)) return 3;
            if (affordable_threads(64) >= 64 || affordable_threads(64) < 1) return 4;
            if (affordable_threads(1) != 1) return 5;
            return 0;
        },
        folder);
    EXPECT_EQ(failed, 0);
}

// A model opened, then one of three million nodes (336 MB of node arrays)
// with 256 MB of room: "Out of memory", and the model is empty, not the new
// node count over the previous model's line table.
TEST(AddressSpace, AModelThatCannotFitIsRefusedAndLeavesNoMix) {
    ScratchFolder folder;
    folder.write("small.xyz", "1\n1 3 2\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    folder.write("small1.xyz", "0 0 0\n1 0 0\n2 0 0\n");
    folder.write("small1.lin", "-1 2\n");
    folder.write("huge.xyz", "1\n1 3000000 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    folder.write("huge1.xyz", "0 0 0\n");
    folder.write("huge1.lin", "1\n");
    const int failed = with_address_space_room(
        std::uint64_t{256} << 20,
        [](const ScratchFolder& f) {
            AnimationModel model;
            RecordingSink sink;
            model.base_path = f.file("small");
            if (load_geometry(model, {&sink, true}, text::out_of_memory, false) != 1) return 1;
            if (model.line_entry_count != 2) return 2;
            model.base_path = f.file("huge");
            if (load_geometry(model, {&sink, true}, text::out_of_memory, false) != 0) return 3;
            if (sink.texts.size() != 1 || sink.texts[0] != "Out of memory") return 4;
            if (model.node_count != 0 || model.part_count != 0) return 5;
            if (model.line_entry_count != 0 || !model.line_table.empty()) return 6;
            if (has_node_arrays(model) || model.view_mode != view_nothing) return 7;
            // The earlier model opens again as it was.
            model.base_path = f.file("small");
            if (load_geometry(model, {&sink, true}, text::out_of_memory, false) != 1) return 8;
            return model.node_count == 3 && model.line_entry_count == 2 ? 0 : 9;
        },
        folder);
    EXPECT_EQ(failed, 0);
}

// A file read whole that the memory left cannot hold (a file padded to a
// gigabyte) is refused by name, before any of it is read.
TEST(AddressSpace, AFileBeyondTheMemoryLeftIsRefusedNamingIt) {
    ScratchFolder folder;
    const std::string padded = folder.write("padded.unv", "    -1\n  2411\n");
    ASSERT_EQ(::truncate(padded.c_str(), std::int64_t{1} << 30), 0);  // sparse: no disk used
    const int failed = with_address_space_room(
        std::uint64_t{256} << 20,
        [](const ScratchFolder& f) {
            WholeFile file;
            if (file.open(f.file("padded.unv"))) return 1;
            return file.refusal() == FileRefusal::beyond_memory ? 0 : 2;
        },
        folder);
    EXPECT_EQ(failed, 0);
}

// The native files are streamed: a model whose every file is padded to a
// gigabyte (structure, coordinates, line files, the extra line file and the
// planes) opens whole with 256 MB of room, as it does unpadded; read whole,
// each of them was refused for memory.
TEST(AddressSpace, NativeFilesPaddedFarBeyondTheirNumbersOpenUnderALimit) {
    ScratchFolder folder;
    const std::string files[][2] = {
        {"m.xyz", "2\n1 3 3\n1 3 2\n2\n0 0 0\n0 0 1\n1 0 0 0 1 0 0 0 1\n1 0 0 0 1 0 0 0 1\n"},
        {"m1.xyz", "0 0 0\n1 0 0\n2 0 0\n"},
        {"m1.lin", "1 2 3\n"},
        {"m2.xyz", "0 1 0\n1 1 0\n2 1 0\n"},
        {"m2.lin", "1 3\n"},
        {"m3.lin", "1 4\n"},
        {"m.pcl", "1 4\n4 ff 1 2 5 4\n"},
    };
    for (const auto& [name, text] : files) {
        const std::string path = folder.write(name, text);
        ASSERT_EQ(::truncate(path.c_str(), std::int64_t{1} << 30), 0) << name;  // sparse
    }
    const int failed = with_address_space_room(
        std::uint64_t{256} << 20,
        [](const ScratchFolder& f) {
            AnimationModel model;
            RecordingSink sink;
            model.base_path = f.file("m");
            if (load_geometry(model, {&sink, true}, text::out_of_memory, false) != 1) return 1;
            if (!sink.texts.empty()) return 2;
            if (model.node_count != 6 || model.part_count != 2) return 3;
            if (model.node_x[4] != 1.0f || model.node_y[4] != 1.0f || model.node_z[4] != 1.0f)
                return 4;
            if (model.line_entry_count != 7 || model.line_table[4] != 6 || model.line_table[6] != 4)
                return 5;
            if (model.planes_loaded != 1 || model.plane_count != 1) return 6;
            return model.plane_point_count[0] == 4 && model.plane_points[3] == 4 ? 0 : 7;
        },
        folder);
    EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace kinor
