// Stepping through the modes of an indexed file in one model, as Next Mode
// and Previous Mode do: the slots the last load finished are moved into
// their new places and only the new modes are read, scaled and signed. Each
// step must leave the model exactly as the same steps read sequentially do,
// also when the file, a curved part's coordinate file or the geometry
// changes between the steps.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/file_reader.h"
#include "model/mode_file_index.h"
#include "model/mode_record_cache.h"
#include "model/mode_shape_loader.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::ScratchFolder;

// A Cartesian part of 4 nodes and a cylindrical ring of 6 nodes.
constexpr int flat_nodes = 4;
constexpr int ring_nodes = 6;
constexpr int all_nodes = flat_nodes + ring_nodes;

// The ring's part file: radius 2, every 60 degrees from `first_angle` on.
std::string ring_file(int first_angle) {
    std::string text;
    for (int k = 0; k < ring_nodes; ++k)
        text += "2 " + std::to_string(first_angle + 60 * k) + " " + std::to_string(k) + "\n";
    return text;
}

// The geometry files of the two parts; the ring turned by `turn` (a quarter
// turn about z swaps its local x and y).
void write_geometry(const ScratchFolder& folder, bool turn = false) {
    const std::string matrix = turn ? "0 1 0 -1 0 0 0 0 1\n" : "1 0 0 0 1 0 0 0 1\n";
    folder.write("m.xyz", "2\n1 " + std::to_string(flat_nodes) + " 0\n2 " +
                              std::to_string(ring_nodes) + " 0\n0\n0 0 0\n1 0 0\n" +
                              "1 0 0 0 1 0 0 0 1\n" + matrix);
    folder.write("m1.xyz", "0 0 0\n1 0 0\n0 1 0\n1 1 0\n");
    folder.write("m2.xyz", ring_file(0));
    for (const char* lines : {"m1.lin", "m2.lin", "m3.lin"}) folder.write(lines, "");
}

using Shape = std::function<double(int mode, int node, int component)>;

// A mode-shape file of `modes` modes; six_numbers puts a filler after each
// value.
std::string mode_file(int modes, const Shape& shape, bool six_numbers = false) {
    std::string text =
        std::to_string(modes) + " " + std::to_string(six_numbers ? -all_nodes : all_nodes) + "\n";
    for (int q = 1; q <= modes; ++q) text += std::to_string(3 * q) + " ";
    text += "\n";
    for (int q = 1; q <= modes; ++q) text += "0.01 ";
    text += "\n";
    char number[32];
    for (int q = 1; q <= modes; ++q)
        for (int i = 0; i < all_nodes; ++i) {
            for (int c = 0; c < 3; ++c) {
                std::snprintf(number, sizeof number, "%.4g ", shape(q, i, c));
                text += number;
                if (six_numbers) text += "9 ";
            }
            text += "\n";
        }
    return text;
}

// Shapes of all kinds: the dominant component changes from mode to mode,
// mode 3 does not move at all and mode 5 moves only the ring.
double varied(int q, int i, int c) {
    if (q == 3) return 0.0;
    if (q == 5 && i < flat_nodes) return 0.0;
    const double wave = std::sin(0.7 * q + 1.3 * i + 2.1 * c);
    return (c == q % 3 ? 3.0 : 1.0) * wave * (1.0 + 0.1 * q);
}

// Everything a mode load leaves in the model and the module.
struct Loaded {
    std::vector<float> x, y, z, signs;
    int mode_count = 0, view_mode = 0;
    float slot_max_amplitude = 0.0f, shape_scale = 0.0f;
    std::vector<std::string> messages;
    bool operator==(const Loaded&) const = default;
};

// One model of the folder's files, loaded again and again as a view does.
struct Viewed {
    AnimationModel model;
    explicit Viewed(const ScratchFolder& folder) {
        model.base_path = folder.file("m");
        EXPECT_EQ(load_geometry(model, {}, text::out_of_memory, false), 1);
        model.ortho_half_width = model.ortho_half_height = 100.0f;
    }
    Loaded load(int current_mode) {
        test::reset_module_scales();
        model.view_mode = view_animation;
        model.current_mode = current_mode;
        test::RecordingSink sink;
        load_mode_shapes(model, -1, {&sink, true});
        const std::size_t n = shape_slot_count * static_cast<std::size_t>(model.node_count);
        auto copy = [n](const FloatArray& a) { return std::vector<float>(a.get(), a.get() + n); };
        return {copy(model.shape_x),
                copy(model.shape_y),
                copy(model.shape_z),
                copy(model.shape_sign),
                model.mode_count,
                model.view_mode,
                model.slot_max_amplitude,
                module_state().scales.shape_scale,
                sink.texts};
    }
};

// A fresh model's load of current_mode, read from the file's start.
Loaded sequential_load(const ScratchFolder& folder, int current_mode) {
    use_mode_file_indexes(false);
    Viewed fresh(folder);
    const Loaded loaded = fresh.load(current_mode);
    use_mode_file_indexes(true);
    return loaded;
}

class ModeSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        forget_mode_file_indexes();
        forget_kept_modes();
    }
    void TearDown() override {
        use_mode_file_indexes(true);
        forget_mode_file_indexes();
        forget_kept_modes();
    }
};

TEST_F(ModeSteps, EveryStepEqualsAFreshSequentialLoad) {
    const std::string seven = mode_file(7, varied);
    struct Case {
        const char* name;
        std::string text;
        int modes;
    };
    const Case cases[] = {
        {"seven modes", seven, 7},
        {"six numbers a record", mode_file(6, varied, true), 6},
        // Next Mode turns the four slots round: one of them is read again.
        {"four modes", mode_file(4, varied), 4},
        {"five modes", mode_file(5, varied), 5},
        {"two modes", mode_file(2, varied), 2},
        // The last mode is cut: loads that show it read as the file allows.
        {"cut inside mode 7", seven.substr(0, seven.size() - 40), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        write_geometry(folder);
        folder.write("m.mdp", c.text);
        // The same steps read sequentially, in a model of their own: what
        // a cut file leaves in the slots it does not reach, and what it told
        // before, stay from step to step.
        Viewed view(folder);
        Viewed twin(folder);
        // Forwards twice round (past the last mode to the first), backwards
        // once round, and a jump as the four-mode layout makes.
        std::vector<int> currents;
        for (int k = 0; k < 2 * c.modes + 1; ++k) currents.push_back(k % c.modes + 1);
        for (int k = c.modes; k >= 1; --k) currents.push_back(k);
        currents.push_back(c.modes > 4 ? 5 % c.modes + 1 : 1);
        for (int current : currents) {
            const Loaded stepped = view.load(current);
            use_mode_file_indexes(false);
            const Loaded sequential = twin.load(current);
            use_mode_file_indexes(true);
            EXPECT_TRUE(stepped == sequential) << "current mode " << current;
        }
    }
}

TEST_F(ModeSteps, AStepAfterTheFileChangedReadsTheNewFile) {
    ScratchFolder folder;
    write_geometry(folder);
    const std::string text = mode_file(6, varied);
    const std::string path = folder.write("m.mdp", text);
    Viewed view(folder);
    view.load(1);
    view.load(2);
    const Loaded old = sequential_load(folder, 3);
    // Same size, other digits in every record, a later time.
    std::string changed = text;
    for (std::size_t k = text.find('\n', text.find("0.01")); k < changed.size(); ++k)
        if (changed[k] >= '0' && changed[k] <= '8') ++changed[k];
    folder.write("m.mdp", changed);
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    const Loaded stepped = view.load(3);
    EXPECT_TRUE(stepped == sequential_load(folder, 3));
    EXPECT_FALSE(stepped == old);
}

// The mode file replaced by another model's file while the model is open
// (the same name, another structure's node count): the next step says so and
// shows no shapes of it; opening the model again reads it as it is now.
TEST_F(ModeSteps, AStepAfterTheFileWasReplacedByAnotherModelsStops) {
    ScratchFolder folder;
    write_geometry(folder);
    folder.write("m.mdp", mode_file(6, varied));
    Viewed view(folder);
    EXPECT_TRUE(view.load(1).messages.empty());
    EXPECT_TRUE(view.load(2).messages.empty());
    // Another model's file of 7 nodes: a count the geometry could hold.
    std::string other = "3 7\n1 2 3\n0.01 0.01 0.01\n";
    for (int k = 0; k < 21; ++k) other += "0.5 0.25 0.125\n";
    folder.write("m.mdp", other);
    const Loaded stepped = view.load(3);
    ASSERT_EQ(stepped.messages.size(), 1u);
    EXPECT_NE(stepped.messages[0].find(folder.file("m.mdp") + " was replaced"), std::string::npos)
        << stepped.messages[0];
    EXPECT_NE(stepped.messages[0].find("shapes of 7 nodes, not 10"), std::string::npos)
        << stepped.messages[0];
    EXPECT_EQ(stepped.view_mode, view_node_numbers);
    // Opened again, the model reads the file as it now is.
    Viewed reopened(folder);
    const Loaded fresh = reopened.load(1);
    EXPECT_TRUE(fresh.messages.empty() ||
                fresh.messages[0].find("was replaced") == std::string::npos);
    EXPECT_EQ(fresh.view_mode, view_animation);
}

// A negative frequency (a sign the writing program lost or added) is shown
// as read but said, once, not again on every step.
TEST_F(ModeSteps, ANegativeFrequencyIsToldOnce) {
    ScratchFolder folder;
    write_geometry(folder);
    std::string text = mode_file(5, varied);
    text.replace(text.find("\n") + 1, 2, "-45 ");  // mode 1's "3 " becomes "-45 "
    folder.write("m.mdp", text);
    Viewed view(folder);
    const Loaded first = view.load(1);
    ASSERT_EQ(first.messages.size(), 1u);
    EXPECT_EQ(first.messages[0], "File " + folder.file("m.mdp") +
                                     ": mode 1 has a negative frequency (-45 Hz), 1 mode(s) in "
                                     "all; they are shown as read.");
    EXPECT_EQ(first.view_mode, view_animation);
    EXPECT_EQ(view.model.mode_frequency[0], -45.0);
    EXPECT_TRUE(view.load(2).messages.empty()) << "not again on the next step";
}

// The sign pass reads a curved part's numbers from its coordinate file: a
// file changed between two steps is read again for the modes moved too.
TEST_F(ModeSteps, AStepAfterACurvedPartFileChangedSignsAnew) {
    ScratchFolder folder;
    write_geometry(folder);
    folder.write("m.mdp", mode_file(6, varied));
    Viewed view(folder);
    view.load(1);
    const Loaded before = view.load(2);
    // The ring's angles a quarter turn on: its radial and tangential
    // components swap, and with them the direction its signs follow.
    const std::string path = folder.write("m2.xyz", ring_file(90));
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
    const Loaded stepped = view.load(3);

    // A fresh model of the old geometry with the new part file beside it.
    write_geometry(folder);
    use_mode_file_indexes(false);
    Viewed fresh(folder);
    folder.write("m2.xyz", ring_file(90));
    const Loaded expected = fresh.load(3);
    use_mode_file_indexes(true);
    EXPECT_TRUE(stepped == expected);
    // Mode 4, in slot 2 before and in slot 1 now, is signed otherwise.
    const auto n = static_cast<std::size_t>(all_nodes);
    const std::vector<float> old_signs(before.signs.begin() + 2 * n, before.signs.begin() + 3 * n);
    const std::vector<float> new_signs(stepped.signs.begin() + n, stepped.signs.begin() + 2 * n);
    EXPECT_NE(old_signs, new_signs);
}

TEST_F(ModeSteps, AStepAfterANewGeometryFinishesEverySlotAnew) {
    ScratchFolder folder;
    write_geometry(folder);
    folder.write("m.mdp", mode_file(6, varied));
    Viewed view(folder);
    view.load(1);
    // The ring turned a quarter: its local directions are others.
    write_geometry(folder, true);
    ASSERT_EQ(load_geometry(view.model, {}, text::out_of_memory, false), 1);
    EXPECT_TRUE(view.load(2) == sequential_load(folder, 2));
}

// After a load showing the last mode, Next Mode needs mode 1: it is read
// ahead as the mode after the last one.
TEST_F(ModeSteps, TheFirstModeIsReadAheadAfterTheLast) {
    ScratchFolder folder;
    write_geometry(folder);
    const std::string text = mode_file(6, varied);
    const std::string path = folder.write("m.mdp", text);
    Viewed view(folder);
    view.load(3);  // modes 3..6
    finish_reading_ahead();
    forget_kept_modes();  // only what the next load reads ahead stays
    view.load(3);
    finish_reading_ahead();

    FileReader file;
    ASSERT_TRUE(file.open(path));
    // The records start where the scanner stands after the last damping
    // value (before the header's closing " \n").
    const std::size_t records_at = text.find('\n', text.find('\n', text.find('\n') + 1) + 1) - 1;
    const auto index = mode_file_index(path, file, records_at, 6, 3LL * all_nodes);
    ASSERT_TRUE(index);
    EXPECT_TRUE(is_kept_mode(index, 1, all_nodes));
    EXPECT_TRUE(view.load(4) == sequential_load(folder, 4));
}

}  // namespace
}  // namespace kinor
