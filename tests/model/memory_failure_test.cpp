// Memory that runs out on the load path: a test makes every allocation
// above a size throw bad_alloc (tests/support/allocation_limit.h). Nothing
// may leave the load, the user is told "Out of memory" and the model stays
// consistent.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "model/mode_shape_loader.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/uff/uff_file.h"
#include "tests/model/model_test_support.h"
#include "tests/support/allocation_limit.h"

using kinor_test::AllocationLimit;

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

constexpr int nodes = 2000;

// A cylindrical part of `nodes` nodes with one mode: its sign pass reads the
// part's numbers again into 24 bytes a node, more than any node array takes
// (4 bytes a node, 16 for the four shape slots).
void write_cylinder(const ScratchFolder& folder) {
    folder.write("c.xyz", "1\n2 " + std::to_string(nodes) + " 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    std::string coordinates, shape = "1 " + std::to_string(nodes) + "\n12.5\n0.02\n";
    for (int i = 0; i < nodes; ++i) {
        coordinates += "1 " + std::to_string(i % 360) + " " + std::to_string(i) + "\n";
        shape += "0.1 0 " + std::to_string((i % 7) * 0.01) + "\n";
    }
    folder.write("c1.xyz", coordinates);
    folder.write("c1.lin", "1");
    folder.write("c.mdp", shape);
}

TEST(MemoryFailure, SignPassOutOfMemoryIsToldAndShowsNoShapes) {
    ScratchFolder folder;
    write_cylinder(folder);
    for (const bool english : {true, false}) {
        test::reset_module_scales();
        AnimationModel model;
        model.base_path = folder.file("c");
        model.ortho_half_width = model.ortho_half_height = 100.0f;
        RecordingSink sink;
        ASSERT_EQ(load_geometry(model, {&sink, english}, text::out_of_memory, false), 1);
        model.view_mode = view_animation;
        {
            AllocationLimit limit(20 * nodes);
            EXPECT_NO_THROW(load_mode_shapes(model, -1, {&sink, english}));
        }
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0], english ? "Out of memory" : "内存不够");
        EXPECT_EQ(model.view_mode, view_node_numbers);
        for (int i = 0; i < 4 * nodes; ++i) ASSERT_EQ(model.shape_x[i], 0.0f) << i;

        // With memory back, the same load shows the shapes.
        sink.texts.clear();
        model.view_mode = view_animation;
        load_mode_shapes(model, -1, {&sink, english});
        EXPECT_TRUE(sink.texts.empty());
        EXPECT_EQ(model.view_mode, view_animation);
        EXPECT_NE(model.shape_x[0], 0.0f);
    }
}

TEST(MemoryFailure, GeometryLoadOutOfMemoryLeavesAnEmptyModel) {
    ScratchFolder folder;
    write_cylinder(folder);
    AnimationModel model;
    model.base_path = folder.file("c");
    RecordingSink sink;
    int loaded = -1;
    {
        // The first allocation of the load (a file name) fails; the message
        // itself then finds its memory.
        AllocationLimit limit(8, true);
        EXPECT_NO_THROW(loaded = load_geometry(model, {&sink, true}, text::out_of_memory, false));
    }
    EXPECT_EQ(loaded, 0);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], "Out of memory");
    EXPECT_EQ(model.view_mode, view_nothing);
    EXPECT_EQ(model.part_count, 0);
    EXPECT_EQ(model.node_count, 0);
    EXPECT_FALSE(has_node_arrays(model));
}

// A trace line announcing more node labels than its few bytes can hold is
// refused as cut short, without first asking for room for all of them.
TEST(MemoryFailure, TraceLineCountBeyondTheFileAsksForNoRoom) {
    const std::string text =
        "    -1\n    82\n         1 100000000         1\nid\n         1         2\n    -1\n";
    uff::File file;
    uff::Error error;
    bool parsed = true;
    {
        const AllocationLimit limit(1 << 20);
        EXPECT_NO_THROW(parsed = uff::parse(text.data(), text.data() + text.size(),
                                            uff::ParseOptions{}, file, error));
    }
    EXPECT_FALSE(parsed);
    EXPECT_EQ(error.problem, uff::Problem::truncated);
    EXPECT_EQ(error.dataset, 82);
}

}  // namespace
}  // namespace kinor
