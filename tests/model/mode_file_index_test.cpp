// The indexed mode load against the sequential one: the same slots, counts,
// view mode and messages for every current mode of files that are whole,
// truncated, garbled, laid out oddly or hold six numbers per record; and an
// index that is built again when its file changes.
#include "model/mode_file_index.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/file_reader.h"
#include "model/mode_file_index.h"
#include "model/mode_record_cache.h"
#include "model/mode_shape_loader.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

constexpr int few_nodes = 5;

// Records of `modes` modes, one node a line; value v of mode q, node i,
// component c is q + i / 10 + c / 100 (and a filler after each with six).
std::string records(int modes, bool six, int nodes = few_nodes) {
    std::string text;
    char number[32];
    for (int q = 1; q <= modes; ++q)
        for (int i = 0; i < nodes; ++i) {
            for (int c = 0; c < 3; ++c) {
                std::snprintf(number, sizeof number, "%.2f ", q + (i % 1000) / 10.0 + c / 100.0);
                text += number;
                if (six) text += "7 ";
            }
            text += "\n";
        }
    return text;
}

std::string header(int modes, int header_nodes) {
    std::string text = std::to_string(modes) + " " + std::to_string(header_nodes) + "\n";
    for (int q = 1; q <= modes; ++q) text += std::to_string(10 * q) + " ";
    text += "\n";
    for (int q = 1; q <= modes; ++q) text += "0.0" + std::to_string(q) + " ";
    return text + "\n";
}

// Everything a mode load leaves in the model.
struct Loaded {
    std::vector<float> x, y, z, signs;
    int mode_count, current_mode, view_mode;
    std::vector<std::string> messages;
    bool operator==(const Loaded&) const = default;
};

Loaded load(const std::string& base, int current_mode, int nodes = few_nodes) {
    test::reset_module_scales();
    AnimationModel model;
    model.base_path = base;
    model.part_count = 1;
    model.part_coord_type[0] = coord_cartesian;
    model.part_node_count[0] = nodes;
    for (int k = 0; k < 3; ++k) model.part_matrix[k][k][0] = 1.0f;
    model.node_count = nodes;
    EXPECT_EQ(allocate_node_arrays(model), 1);
    for (int i = 0; i < nodes; ++i) model.node_x[i] = static_cast<float>(i);
    model.ortho_half_width = model.ortho_half_height = 100.0f;
    model.view_mode = view_animation;
    model.current_mode = current_mode;
    RecordingSink sink;
    load_mode_shapes(model, -1, {&sink, true});
    const std::size_t n = shape_slot_count * nodes;
    auto copy = [n](const FloatArray& a) { return std::vector<float>(a.get(), a.get() + n); };
    return {copy(model.shape_x), copy(model.shape_y), copy(model.shape_z), copy(model.shape_sign),
            model.mode_count,    model.current_mode,  model.view_mode,     sink.texts};
}

struct Fixture {
    const char* name;
    std::string text;
};

class IndexedModeLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        forget_mode_file_indexes();
        forget_kept_modes();
        set_mode_index_piece_bytes(7);  // a small file in many pieces
    }
    void TearDown() override {
        use_mode_file_indexes(true);
        set_mode_index_piece_bytes(std::size_t{4} << 20);
        forget_mode_file_indexes();
        forget_kept_modes();
    }
};

TEST_F(IndexedModeLoad, EqualsTheSequentialLoadForEveryCurrentMode) {
    const std::string whole = records(6, false);
    const std::string whole_six = records(6, true);
    // Where mode 3 begins in the three-number records.
    const std::size_t mode3 = [&] {
        std::size_t at = 0;
        for (int line = 0; line < 2 * few_nodes; ++line) at = whole.find('\n', at) + 1;
        return at;
    }();
    std::string one_line = whole;
    for (char& c : one_line)
        if (c == '\n') c = ' ';
    std::string uneven;  // records split across lines, blank lines, tabs
    for (std::size_t k = 0; k < whole.size(); ++k) {
        uneven += whole[k] == ' ' && k % 3 == 0 ? std::string("\n\n\t") : std::string(1, whole[k]);
    }
    std::string nan_in_mode_5 = whole;
    nan_in_mode_5.replace(nan_in_mode_5.find("5.20"), 4, "nan ");
    const Fixture fixtures[] = {
        {"whole file", header(6, few_nodes) + whole},
        {"six numbers a record", header(6, -few_nodes) + whole_six},
        {"six numbers, cut in mode 4",
         header(6, -few_nodes) + whole_six.substr(0, whole_six.size() / 2 + 9)},
        {"cut inside a record of mode 3", header(6, few_nodes) + whole.substr(0, mode3 + 7)},
        {"cut at the end of mode 2", header(6, few_nodes) + whole.substr(0, mode3)},
        {"cut inside a number", header(6, few_nodes) + whole.substr(0, mode3 + 2)},
        {"text in mode 2",
         header(6, few_nodes) + whole.substr(0, mode3 - 30) + " oops " + whole.substr(mode3 - 30)},
        {"two numbers run together",
         header(6, few_nodes) + whole.substr(0, mode3 - 12) + "1-2" + whole.substr(mode3 - 12)},
        {"all on one line", header(6, few_nodes) + one_line},
        {"uneven lines", header(6, few_nodes) + uneven},
        {"not a number in mode 5", header(6, few_nodes) + nan_in_mode_5},
        {"more records than modes", header(3, few_nodes) + whole},
        {"header only", header(6, few_nodes)},
        {"fewer modes than slots", header(2, few_nodes) + records(2, false)},
        {"header announces 9 modes, the file holds 4",
         "9" + header(4, few_nodes).substr(1) + records(4, false)},
        {"header announces 7 six-number modes, the file holds 2",
         "7" + header(2, -few_nodes).substr(1) + records(2, true)},
        {"overstated header and a cut record",
         "9" + header(4, few_nodes).substr(1) + whole.substr(0, mode3 * 2 - 4)},
        {"one frequency short", header(6, few_nodes).erase(5, 3) + whole},
        {"text among the frequencies", header(6, few_nodes).insert(7, "Hz ") + whole},
        // The head of a file is read in steps from 64 KiB on.
        {"frequencies spread over lines past the first 64 KiB",
         header(6, few_nodes).insert(7, std::string(70000, ' ') + "\n\n") + whole},
        {"the damping ratios cut past the first 64 KiB",
         header(6, few_nodes).insert(7, std::string(140000, '\n')).substr(0, 140020)},
    };
    for (const Fixture& f : fixtures) {
        ScratchFolder folder;
        folder.write("m.mdp", f.text);
        const std::string base = folder.file("m");
        for (int current = 1; current <= 6; ++current) {
            use_mode_file_indexes(false);
            const Loaded sequential = load(base, current);
            use_mode_file_indexes(true);
            const Loaded indexed = load(base, current);
            EXPECT_TRUE(indexed == sequential) << f.name << ", current mode " << current;
        }
    }
}

// Modes of many nodes are read in pieces on several threads from marks
// inside them; the result is still that of the sequential read, also where a
// value that is no number stops it.
TEST_F(IndexedModeLoad, ModesReadInPiecesEqualTheSequentialLoad) {
    constexpr int many = 20000;  // 60 000 numbers a mode: nineteen marks
    set_mode_index_piece_bytes(std::size_t{64} << 10);
    const std::string whole = records(5, false, many);
    const std::string six = records(5, true, many);
    std::string late_nan = whole;  // in mode 2, past its tenth mark
    late_nan.insert(whole.find('\n', whole.size() / 5 + whole.size() / 8) + 1, "inf ");
    std::string lines_of_modes;  // each mode on a line running over many pieces
    for (std::size_t k = 0; k < whole.size(); ++k) {
        const bool mode_ends = (k + 1) % (whole.size() / 5) == 0;
        lines_of_modes += whole[k] == '\n' && !mode_ends ? ' ' : whole[k];
    }
    const Fixture fixtures[] = {
        {"whole file", header(5, many) + whole},
        {"a line a mode", header(5, many) + lines_of_modes},
        {"six numbers a record", header(5, -many) + six},
        {"not a number late in mode 2", header(5, many) + late_nan},
        {"cut inside mode 4", header(5, many) + whole.substr(0, whole.size() * 7 / 10)},
    };
    for (const Fixture& f : fixtures) {
        ScratchFolder folder;
        folder.write("m.mdp", f.text);
        const std::string base = folder.file("m");
        for (int current : {1, 2, 4, 5}) {
            use_mode_file_indexes(false);
            const Loaded sequential = load(base, current, many);
            use_mode_file_indexes(true);
            const Loaded indexed = load(base, current, many);
            EXPECT_TRUE(indexed == sequential) << f.name << ", current mode " << current;
        }
    }
}

TEST_F(IndexedModeLoad, ModeStartsAreWhereTheSequentialScannerStands) {
    const std::string text = header(6, few_nodes) + records(6, false);
    const std::size_t records_at = header(6, few_nodes).size();
    const ModeFileIndex index = build_mode_file_index(text.data(), text.data() + records_at,
                                                      text.data() + text.size(), 6, 3 * few_nodes);
    EXPECT_EQ(index.complete_modes, 6);
    ASSERT_EQ(index.mode_offset.size(), 6u);
    // Mode q's first number is q.00 at the start of a line.
    for (int q = 1; q <= 6; ++q) {
        const std::size_t at = index.mode_offset[static_cast<std::size_t>(q - 1)];
        const std::size_t first = text.find_first_not_of(" \n", at);
        EXPECT_EQ(text.compare(first, 4, std::to_string(q) + ".00"), 0) << q;
    }
}

// After a load of modes c .. c + 3 the mode Next Mode will need, c + 4, is
// read ahead: kept with the file's own values, and the next load equals the
// sequential one.
TEST_F(IndexedModeLoad, TheModeAfterTheFourShownIsReadAheadForNextMode) {
    ScratchFolder folder;
    const std::string text = header(8, few_nodes) + records(8, false);
    const std::string path = folder.write("m.mdp", text);
    const std::string base = folder.file("m");
    const Loaded first = load(base, 1);
    finish_reading_ahead();

    FileReader file;
    ASSERT_TRUE(file.open(path));
    // The index the load keeps: its records start where the scanner stood
    // after the last damping value (before the header's closing " \n").
    const auto index =
        mode_file_index(path, file, header(8, few_nodes).size() - 2, 8, 3 * few_nodes);
    ASSERT_TRUE(index);
    EXPECT_TRUE(is_kept_mode(index, 5, few_nodes));
    EXPECT_FALSE(is_kept_mode(index, 6, few_nodes));
    std::vector<float> x(few_nodes), y(few_nodes), z(few_nodes);
    ASSERT_TRUE(copy_kept_mode(index, 5, few_nodes, x.data(), y.data(), z.data()));
    for (int i = 0; i < few_nodes; ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%.2f", 5 + i / 10.0);
        EXPECT_EQ(x[static_cast<std::size_t>(i)], std::strtof(number, nullptr)) << i;
        std::snprintf(number, sizeof number, "%.2f", 5 + i / 10.0 + 0.02);
        EXPECT_EQ(z[static_cast<std::size_t>(i)], std::strtof(number, nullptr)) << i;
    }

    const Loaded next = load(base, 2);
    use_mode_file_indexes(false);
    EXPECT_TRUE(next == load(base, 2));
    EXPECT_TRUE(first == load(base, 1));
}

TEST_F(IndexedModeLoad, IsKeptWhileTheFileStaysAndBuiltAgainWhenItChanges) {
    ScratchFolder folder;
    const std::string path = folder.write("m.mdp", header(6, few_nodes) + records(6, false));
    const std::string base = folder.file("m");
    const long long before = mode_file_indexes_built();
    const Loaded first = load(base, 1);
    EXPECT_EQ(mode_file_indexes_built(), before + 1);
    load(base, 5);
    EXPECT_EQ(mode_file_indexes_built(), before + 1);  // kept

    // Same size, other values (mode 1 becomes 8.xx), a later time.
    std::string changed = header(6, few_nodes) + records(6, false);
    changed[header(6, few_nodes).size()] = '8';
    folder.write("m.mdp", changed);
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    const Loaded second = load(base, 1);
    EXPECT_EQ(mode_file_indexes_built(), before + 2);
    EXPECT_FALSE(second == first);

    // A longer file (two more modes' records after the announced six) too.
    folder.write("m.mdp", changed + records(2, false));
    const Loaded third = load(base, 1);
    EXPECT_EQ(mode_file_indexes_built(), before + 3);
    EXPECT_TRUE(third == second);
}

// Another program cuts the file short: between two loads, or while a load
// reads it (after the load's first, third or tenth read of the file, so
// inside the head, the index build or the modes' own reads). The load then
// reads the file as the truncated file it has become: the slots, counts and
// messages of a load of that file, and no fault.
TEST_F(IndexedModeLoad, AFileCutWhileItIsReadLoadsAsTheTruncatedFile) {
    // One thread, so that "the n-th read" is the same read on every run.
    const tbb::global_control one_thread(tbb::global_control::max_allowed_parallelism, 1);
    const std::string whole = header(6, few_nodes) + records(6, false);
    const std::size_t records_at = header(6, few_nodes).size();
    const std::size_t mode3 = [&] {
        std::size_t at = records_at;
        for (int line = 0; line < 2 * few_nodes; ++line) at = whole.find('\n', at) + 1;
        return at;
    }();
    struct Cut {
        const char* name;
        std::size_t size;
    };
    const Cut cuts[] = {
        {"inside a record of mode 3", mode3 + 7},
        {"at the end of mode 2", mode3},
        {"inside a number of mode 1", records_at + 3},
        {"inside the damping ratios", records_at - 6},
    };
    enum class When { between_loads, after_kept_index, during_first_load };
    struct Moment {
        const char* name;
        When when;
        int reads_before_cut;
    };
    const Moment moments[] = {
        {"between two loads", When::between_loads, 0},
        {"after the head of a load with a kept index", When::after_kept_index, 1},
        {"in the modes of a load with a kept index", When::after_kept_index, 3},
        {"after the head of a first load", When::during_first_load, 1},
        {"in the index build of a first load", When::during_first_load, 10},
    };
    for (const Cut& cut : cuts) {
        for (const Moment& moment : moments) {
            for (int current : {1, 4}) {
                ScratchFolder folder;
                const std::string path = folder.write("m.mdp", whole.substr(0, cut.size));
                const std::string base = folder.file("m");
                use_mode_file_indexes(false);
                const Loaded truncated = load(base, current);
                use_mode_file_indexes(true);
                forget_mode_file_indexes();
                forget_kept_modes();
                folder.write("m.mdp", whole);
                if (moment.when != When::during_first_load) {
                    load(base, current);
                    // The index stays kept; the modes are read from the file again.
                    finish_reading_ahead();
                    forget_kept_modes();
                }
                int reads = 0;
                if (moment.when == When::between_loads) {
                    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut.size)), 0);
                } else {
                    set_file_read_hook([&](const std::string& read_path) {
                        if (read_path == path && ++reads == moment.reads_before_cut) {
                            EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut.size)), 0);
                        }
                    });
                }
                const Loaded cut_load = load(base, current);
                set_file_read_hook(nullptr);
                finish_reading_ahead();
                EXPECT_TRUE(cut_load == truncated)
                    << "cut " << cut.name << ", " << moment.name << ", current mode " << current;
                // The next load finds the file as it now is.
                EXPECT_TRUE(load(base, current) == truncated) << cut.name << ", " << moment.name;
            }
        }
    }
}

// A header announcing more modes than the file holds is looked at with the
// layout it announces and read with the one the file holds: both indexes are
// kept, so a later load builds neither again.
TEST_F(IndexedModeLoad, BothLayoutsOfAnOverstatedHeaderAreKept) {
    constexpr int nodes = 30;  // the announced parameters end inside the records
    ScratchFolder folder;
    folder.write("m.mdp", "9" + header(4, nodes).substr(1) + records(4, false, nodes));
    const std::string base = folder.file("m");
    const long long before = mode_file_indexes_built();
    const Loaded first = load(base, 1, nodes);
    ASSERT_EQ(first.mode_count, 4);
    EXPECT_EQ(mode_file_indexes_built(), before + 2);
    EXPECT_TRUE(load(base, 3, nodes) == load(base, 3, nodes));
    EXPECT_TRUE(load(base, 1, nodes) == first);
    EXPECT_EQ(mode_file_indexes_built(), before + 2);
}

}  // namespace
}  // namespace kinor
