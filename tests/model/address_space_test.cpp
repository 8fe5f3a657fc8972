// Memory under an address-space limit (ulimit -v): a real limit, set in a
// child process (setrlimit), not an allocator that pretends. What cannot fit
// is refused before it is asked for, the worker threads are fewer, and a
// model that cannot fit leaves an empty model, never the new counts beside
// the previous model's tables.
#include "model/address_space.h"

#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "model/model_open.h"
#include "model/node_ranges.h"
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

// A pass over many nodes as the mode load makes it (the longest of a
// million lengths), and the threads that took part in it.
struct PassResult {
    double longest = 0.0;
    std::set<std::thread::id> threads;
};
constexpr int pass_nodes = 1 << 20;
double longest_of(int begin, int end, double found) {
    for (int i = begin; i < end; ++i)
        found = std::max(found, std::abs(std::sin(i * 0.001) * (1.0 + i % 97)));
    return found;
}
PassResult longest_length_pass() {
    PassResult result;
    std::mutex mutex;
    result.longest = reduce_node_ranges(
        pass_nodes, 0.0,
        [&](int begin, int end, double found) {
            {
                const std::lock_guard lock(mutex);
                result.threads.insert(std::this_thread::get_id());
            }
            return longest_of(begin, end, found);
        },
        [](double a, double b) { return std::max(a, b); });
    return result;
}

// The address space left to take, mapped and never touched: what a large
// model does to a process under a limit after its worker threads were
// counted.
void take_address_space_but(std::uint64_t left) {
    const auto free = free_address_space();
    if (!free || *free <= left) return;
    ::mmap(nullptr, *free - left, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
}

// Worker threads are started when they are counted: once a model has taken
// the address space, a pass over a million nodes needs no thread it could
// not have (starting one inside the pass ended the process), and gives the
// result it gives without a limit.
TEST(AddressSpace, WorkerThreadsStartedBeforeAModelTakesTheAddressSpace) {
    ScratchFolder folder;
    const int failed = with_address_space_room(
        std::uint64_t{640} << 20,
        [](const ScratchFolder&) {
            const int threads = limit_worker_threads();
            if (threads < 2) return 1;  // 640 MB afford several
            take_address_space_but(std::uint64_t{2} << 20);
            const PassResult pass = longest_length_pass();
            if (pass.threads.size() > static_cast<std::size_t>(threads)) return 2;
            // The largest |sin| x 97 of the million: within a hair of 97.
            if (!(pass.longest > 96.9 && pass.longest <= 97.0)) return 3;
            // The process ends as a host's does, with the pool's threads
            // alive: the limit goes only after them.
            std::exit(0);
        },
        folder);
    EXPECT_EQ(failed, 0);
}

// Makes the kernel refuse every new thread of this process (EAGAIN, as
// when a limit on tasks is reached), root or not; false where the filter
// cannot be set.
bool refuse_new_threads() {
#if defined(__x86_64__)
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return false;
#endif
}

// Where no thread can be started at all, the passes run on the caller's
// thread alone, with the result of one loop over the nodes (a pool that
// found it could not start a worker inside a pass ended the process).
TEST(AddressSpace, WithoutThreadsToStartThePassesRunOnTheCallersThread) {
    ScratchFolder folder;
    const pid_t child = ::fork();
    if (child == 0) {
        if (!refuse_new_threads()) ::_exit(100);
        if (startable_threads(4, 0) != 0) ::_exit(1);
        if (limit_worker_threads() != 1) ::_exit(2);
        const PassResult pass = longest_length_pass();
        if (pass.threads.size() != 1 || *pass.threads.begin() != std::this_thread::get_id())
            ::_exit(3);
        // One loop over all the nodes (the parent starts no pool of its
        // own: a pool does not survive a fork).
        ::_exit(pass.longest == longest_of(0, pass_nodes, 0.0) ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "no system call filter on this machine";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A probe starts as many threads as asked where nothing stands in the way,
// and none of them is left running.
TEST(AddressSpace, StartableThreadsAreCountedAndEndedAgain) {
    EXPECT_EQ(startable_threads(0, 0), 0);
    EXPECT_EQ(startable_threads(6, std::size_t{1} << 20), 6);
    EXPECT_EQ(startable_threads(3, 0), 3);
}

}  // namespace
}  // namespace kinor
