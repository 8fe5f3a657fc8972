#include "model/geometry_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>

#include "model/model_messages.h"
#include "model/model_open.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

const std::string three_parts = std::string(KINOR_TEST_DATA) + "/model/three_parts/tp";

// Structure, allocation and parts, as an open command runs them.
int load(AnimationModel& model, const std::string& base_path, MessageSink* sink = nullptr,
         bool english = true) {
    model.base_path = base_path;
    return load_geometry(model, {sink, english}, text::out_of_memory, false);
}

struct Point {
    float x, y, z;
};
void expect_node(const AnimationModel& model, int index, Point p) {
    EXPECT_NEAR(model.node_x[index], p.x, 1e-5) << "node " << index;
    EXPECT_NEAR(model.node_y[index], p.y, 1e-5) << "node " << index;
    EXPECT_NEAR(model.node_z[index], p.z, 1e-5) << "node " << index;
}

TEST(GeometryReader, ReadsPartsIntoGlobalCoordinates) {
    AnimationModel model;
    RecordingSink sink;
    ASSERT_EQ(load(model, three_parts, &sink), 1);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(model.part_count, 3);
    EXPECT_EQ(model.node_count, 33);
    EXPECT_EQ(model.view_mode, view_structure);
    EXPECT_EQ(model.part_node_end, 33);
    EXPECT_EQ(model.part_coord_type[1], coord_cylindrical);
    EXPECT_EQ(model.part_line_count[3], 3);  // extra line file count after the parts

    expect_node(model, 4, {4, 0, 0});  // Cartesian, identity axes
    // Cylindrical (r 2, theta 90, z 1) about origin (1, 0, 0).
    expect_node(model, 10, {1, 2, 1});
    // Spherical part at (10, 0, 0) whose local x axis is global y and local y
    // axis is global -x: (1, 90, 0) lies on the local x axis, (1, 0, 0) on
    // the local z axis, (2, 90, 90) on the local y axis.
    expect_node(model, 30, {10, 1, 0});
    expect_node(model, 31, {10, 0, 1});
    expect_node(model, 32, {8, 0, 0});
    // The numbers as read stay beside the converted ones.
    EXPECT_EQ(model.local_c1[32], 2.0f);
    EXPECT_EQ(model.local_c2[32], 90.0f);
    EXPECT_EQ(model.local_c3[32], 90.0f);
}

TEST(GeometryReader, ConvertsAnglesWithTheSinglePrecisionFactor) {
    AnimationModel model;
    ASSERT_EQ(load(model, three_parts), 1);
    // Node 12 of the model: r 2 at 36 degrees; the angle is rounded to float.
    const double t = static_cast<float>(36.0f * 0.017453294);
    EXPECT_EQ(model.node_x[12], static_cast<float>(1.0f + static_cast<float>(2.0 * std::cos(t))));
    EXPECT_EQ(model.node_y[12], static_cast<float>(2.0 * std::sin(t)));
}

TEST(GeometryReader, ShiftsLineEntriesIntoGlobalNumbering) {
    AnimationModel model;
    ASSERT_EQ(load(model, three_parts), 1);
    const std::vector<int> expected = {
        -5,  6,   7,               // part 1: the first entry always starts a polyline
        -11, 12,  13, 0, -14, 15,  // part 2, after 10 nodes; 0 stays 0
        -33, 37,                   // part 3, after 30 nodes
        -3,  -12, 25,              // extra line file: global numbers, first one negative
    };
    ASSERT_EQ(model.line_entry_count, static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<int>(model.line_table.begin(),
                               model.line_table.begin() + model.line_entry_count),
              expected);
}

TEST(GeometryReader, OnePartModelNeverReadsAnExtraLineFile) {
    ScratchFolder folder;
    folder.write("one.xyz", "1\n1 2 1\n2\n0 0 0\n1 0 0 0 1 0 0 0 1\n");
    folder.write("one1.xyz", "0 0 0 1 0 0");
    folder.write("one1.lin", "1");
    folder.write("one2.lin", "1 2");  // would be the extra line file of a two-part model
    AnimationModel model;
    ASSERT_EQ(load(model, folder.file("one")), 1);
    EXPECT_EQ(model.line_entry_count, 1);
    EXPECT_EQ(model.line_table[0], -1);
}

TEST(GeometryReader, MissingExtraLineFileIsNoFailure) {
    ScratchFolder folder;
    folder.write("two.xyz",
                 "2\n1 1 1\n1 1 1\n5\n0 0 0\n0 0 0\n1 0 0 0 1 0 0 0 1\n1 0 0 0 1 0 0 0 1\n");
    for (const char* part : {"1", "2"}) {
        folder.write(std::string("two") + part + ".xyz", "0 0 0");
        folder.write(std::string("two") + part + ".lin", "1");
    }
    AnimationModel model;
    RecordingSink sink;
    ASSERT_EQ(load(model, folder.file("two"), &sink), 1);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(model.line_entry_count, 2);  // the five extra entries are not counted
    EXPECT_EQ(model.line_table[1], -2);
}

TEST(GeometryReader, MissingFilesStopWithTheirMessage) {
    struct Case {
        const char* missing;
        BilingualText message;
        int nodes_after;  // parts completed before the missing file
    };
    const Case cases[] = {
        {"tp.xyz", text::structure_missing, 0},
        {"tp1.xyz", text::local_coordinates_missing, 0},
        {"tp2.lin", text::local_lines_missing, 10},
        {"tp3.xyz", text::local_coordinates_missing, 30},
    };
    for (const Case& c : cases) {
        for (bool english : {true, false}) {
            ScratchFolder folder;
            for (const char* name :
                 {"tp.xyz", "tp1.xyz", "tp1.lin", "tp2.xyz", "tp2.lin", "tp3.xyz", "tp3.lin"})
                if (std::string(name) != c.missing)
                    folder.write(name, test::read_text(
                                           three_parts.substr(0, three_parts.size() - 2) + name));
            AnimationModel model;
            RecordingSink sink;
            EXPECT_EQ(load(model, folder.file("tp"), &sink, english), 0) << c.missing;
            EXPECT_EQ(model.view_mode, view_nothing);
            ASSERT_EQ(sink.texts.size(), 1u) << c.missing;
            // The structure's message names the file it looked for.
            const std::string named = std::string(c.missing) == "tp.xyz"
                                          ? "\n" + folder.file("tp") + ".xyz"
                                          : std::string();
            EXPECT_EQ(sink.texts[0], c.message.pick(english) + named);
            if (c.nodes_after > 0) {
                EXPECT_EQ(model.node_count, c.nodes_after) << c.missing;
            }
        }
    }
}

TEST(GeometryReader, RefusesCountsBeyondCapacityNamingFileAndLimit) {
    struct Case {
        const char* name;
        std::string structure;
        const char* expected_in_message;
    };
    std::string fifty_one = "51\n";
    for (int k = 0; k < 51; ++k) fifty_one += "1 1 1\n";
    std::string two_big_parts = "2\n1 1 30000000\n1 1 19000000\n1000001\n";
    const Case cases[] = {
        {"too many parts", fifty_one, "limit of 50"},
        {"negative part count", "-2\n", "-2 is negative"},
        {"negative node count", "1\n1 -4 0\n0\n", "-4 is negative"},
        {"negative line count", "1\n1 4 -1\n0\n", "-1 is negative"},
        {"negative extra line count", "2\n1 1 0\n1 1 0\n-3\n", "-3 is negative"},
        {"too many line entries", two_big_parts, "50000001 exceeds the limit of 50000000"},
        {"node total too large", "2\n1 2000000000 0\n1 2000000000 0\n0\n", "exceeds the limit"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const std::string file = folder.write("m.xyz", c.structure);
        AnimationModel model;
        model.part_count = 3;
        model.node_count = 12;
        RecordingSink sink;
        EXPECT_EQ(load(model, folder.file("m"), &sink), 0) << c.name;
        ASSERT_EQ(sink.texts.size(), 1u) << c.name;
        EXPECT_NE(sink.texts[0].find(file), std::string::npos) << c.name << ": " << sink.texts[0];
        EXPECT_NE(sink.texts[0].find(c.expected_in_message), std::string::npos)
            << c.name << ": " << sink.texts[0];
        EXPECT_EQ(model.part_count, 0) << c.name;
        EXPECT_EQ(model.node_count, 0) << c.name;
        EXPECT_FALSE(model.node_x) << c.name;
    }
}

TEST(GeometryReader, FiftyPartsFillEveryTableEntry) {
    ScratchFolder folder;
    std::string structure = "50\n";
    for (int k = 0; k < 50; ++k) structure += "1 1 1\n";
    structure += "2\n";
    for (int k = 0; k < 50; ++k) structure += std::to_string(k) + " 0 0\n";
    for (int k = 0; k < 50; ++k) structure += "1 0 0 0 1 0 0 0 1\n";
    folder.write("f.xyz", structure);
    for (int k = 1; k <= 50; ++k) {
        folder.write("f" + std::to_string(k) + ".xyz", "0 0 0");
        folder.write("f" + std::to_string(k) + ".lin", "1");
    }
    folder.write("f51.lin", "-1 50");
    AnimationModel model;
    ASSERT_EQ(load(model, folder.file("f")), 1);
    EXPECT_EQ(model.node_count, 50);
    EXPECT_EQ(model.part_line_count[50], 2);
    EXPECT_EQ(model.line_entry_count, 52);
    EXPECT_EQ(model.node_x[49], 49.0f);
    EXPECT_EQ(model.line_table[49], -50);  // part 50's node 1 in global numbering
    EXPECT_EQ(model.line_table[51], 50);
}

TEST(GeometryReader, TruncatedOrGarbledFilesStopReadingThere) {
    ScratchFolder folder;
    // The structure file ends inside the axes of part 1: the rest of the
    // rotation stays as it was (zero for a fresh model).
    folder.write("t.xyz", "1\n2 3 4\n0\n5 6 7\n1 0 0 0 1");
    // The coordinate file turns to text after the first node.
    folder.write("t1.xyz", "1 2 3\n4 oops 6\n7 8 9");
    folder.write("t1.lin", "-1 2 3");  // one entry fewer than announced
    AnimationModel model;
    model.line_table = {0, 0, 0, 99};  // left by an earlier model
    ASSERT_EQ(load(model, folder.file("t")), 1);
    EXPECT_EQ(model.part_origin_z[0], 7.0f);
    EXPECT_EQ(model.part_matrix[1][1][0], 1.0f);
    EXPECT_EQ(model.part_matrix[2][1][0], 0.0f);
    EXPECT_EQ(model.part_matrix[2][2][0], 0.0f);
    EXPECT_EQ(model.local_c1[0], 1.0f);
    EXPECT_EQ(model.local_c3[0], 3.0f);
    EXPECT_EQ(model.local_c1[1], 0.0f);  // node 2 was never read
    EXPECT_EQ(model.local_c3[2], 0.0f);
    EXPECT_EQ(model.line_entry_count, 4);
    EXPECT_EQ(model.line_table[2], 3);
    EXPECT_EQ(model.line_table[3], 99);  // not in the file: left as it was
}

// The three-part fixture under base name tp in folder, with a plane file.
void copy_three_parts(const ScratchFolder& folder) {
    for (const char* name :
         {"tp.xyz", "tp1.xyz", "tp1.lin", "tp2.xyz", "tp2.lin", "tp3.xyz", "tp3.lin", "tp4.lin"})
        folder.write(name, test::read_text(three_parts.substr(0, three_parts.size() - 2) + name));
    folder.write("tp.pcl", "2\n6\n3 ff 1 2 3 \n3 ee 4 5 6 ");
}

// Opening a model after another must take nothing from the previous one: a
// structure file without its counts is refused naming the file, and a model
// without a plane file has no planes.
TEST(GeometryReader, NothingOfThePreviousModelIsReused) {
    struct Case {
        const char* name;
        const char* structure;  // null: the fixture's own
        bool has_plane_file;
        const char* in_message;  // null: opens without a message
    };
    const Case cases[] = {
        {"empty structure file", "", false, "the part count cannot be read"},
        {"garbled structure file", "three parts", true, "the part count cannot be read"},
        {"part counts missing", "2\n1 3 1\n1", false, "the node count cannot be read"},
        {"line count missing", "1\n1 3", false, "the line entry count cannot be read"},
        {"extra line count missing with two parts", "2\n1 1 0\n1 1 0", false,
         "the line entry count cannot be read"},
        {"no plane file", nullptr, false, nullptr},
    };
    for (const Case& c : cases) {
        ScratchFolder previous_folder;
        copy_three_parts(previous_folder);
        AnimationModel model;
        ASSERT_EQ(load(model, previous_folder.file("tp")), 1);
        ASSERT_EQ(model.plane_count, 2);
        ASSERT_EQ(model.part_count, 3);

        ScratchFolder folder;
        copy_three_parts(folder);
        if (!c.has_plane_file) std::filesystem::remove(folder.file("tp.pcl"));
        if (c.structure) folder.write("tp.xyz", c.structure);
        RecordingSink sink;
        const int loaded = load(model, folder.file("tp"), &sink);
        EXPECT_EQ(model.plane_count, 0) << c.name;
        EXPECT_EQ(model.plane_point_total, 0) << c.name;
        EXPECT_EQ(model.planes_loaded, 0) << c.name;
        if (!c.in_message) {
            EXPECT_EQ(loaded, 1) << c.name;
            EXPECT_TRUE(sink.texts.empty()) << c.name;
            continue;
        }
        EXPECT_EQ(loaded, 0) << c.name;
        EXPECT_EQ(model.view_mode, view_nothing) << c.name;
        EXPECT_EQ(model.part_count, 0) << c.name;
        EXPECT_EQ(model.node_count, 0) << c.name;
        EXPECT_EQ(model.line_entry_count, 0) << c.name;
        ASSERT_EQ(sink.texts.size(), 1u) << c.name;
        EXPECT_NE(sink.texts[0].find(folder.file("tp.xyz")), std::string::npos) << sink.texts[0];
        EXPECT_NE(sink.texts[0].find(c.in_message), std::string::npos) << sink.texts[0];
    }
}

TEST(GeometryReader, OnePartModelNeedsNoExtraLineCount) {
    ScratchFolder folder;
    folder.write("o.xyz", "1\n1 2 1");
    folder.write("o1.xyz", "1 2 3\n4 5 6");
    folder.write("o1.lin", "1");
    AnimationModel model;
    RecordingSink sink;
    EXPECT_EQ(load(model, folder.file("o"), &sink), 1);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(model.node_count, 2);
}

// NaN or infinity anywhere in a coordinate file (or a conversion that leaves
// the float range) refuses the geometry with the file and line.
TEST(GeometryReader, RefusesNonFiniteCoordinatesNamingFileAndLine) {
    struct Case {
        const char* name;
        const char* structure;
        const char* coordinates;
        const char* in_message;
        bool in_structure = false;  // the structure file is the one named
    };
    const char* cartesian = "1\n1 3 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1";
    const char* nodes = "1 2 3\n4 5 6\n7 8 9";
    const Case cases[] = {
        {"NaN", cartesian, "1 2 3\n4 nan 6\n7 8 9", "line 2: a number is not finite"},
        {"infinity", cartesian, "1 2 3\n4 5 6\n7 8 -inf", "line 3: a number is not finite"},
        {"NaN where the file ends inside a node", cartesian, "1 2 3\nnan", "line 2: a number"},
        {"too large for a float", cartesian, "1e39 0 0\n0 0 0\n0 0 0", "line 1"},
        {"origin and node add past the float range", "1\n1 3 1\n0\n3e38 0 0\n1 0 0 0 1 0 0 0 1",
         "0 0 0\n3e38 0 0\n0 0 0", "line 2"},
        {"NaN in the structure file's origin", "1\n1 3 1\n0\n0 nan 0\n1 0 0 0 1 0 0 0 1", nodes,
         "line 4: a number is not finite", true},
        {"infinity in the structure file's axes", "1\n1 3 1\n0\n0 0 0\n1 0 0\n0 inf 0\n0 0 1",
         nodes, "line 6: a number is not finite", true},
    };
    for (const Case& c : cases) {
        for (bool english : {true, false}) {
            ScratchFolder folder;
            folder.write("n.xyz", c.structure);
            const std::string coordinates = folder.write("n1.xyz", c.coordinates);
            folder.write("n1.lin", "1");
            AnimationModel model;
            RecordingSink sink;
            EXPECT_EQ(load(model, folder.file("n"), &sink, english), 0) << c.name;
            EXPECT_EQ(model.view_mode, view_nothing) << c.name;
            ASSERT_EQ(sink.texts.size(), 1u) << c.name;
            const std::string named = c.in_structure ? folder.file("n.xyz") : coordinates;
            EXPECT_NE(sink.texts[0].find(named), std::string::npos)
                << c.name << ": " << sink.texts[0];
            if (english) {
                EXPECT_NE(sink.texts[0].find(c.in_message), std::string::npos) << sink.texts[0];
            }
        }
    }
}

// A count the file's size is out of all proportion to is refused, naming
// the file: no node or line array of its size is made.
TEST(GeometryReader, RefusesCountsTheFilesCannotHold) {
    struct Case {
        const char* name;
        const char* structure;
        const char* coordinates;
        const char* lines;
        const char* named;
        const char* in_message;
    };
    const Case cases[] = {
        {"nodes", "1\n1 400000 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1", "1 2 3\n", "1", "c1.xyz",
         "the node count 400000 cannot be right: its 6 bytes hold at most 3 numbers"},
        {"line entries", "1\n1 1 900000\n0\n0 0 0\n1 0 0 0 1 0 0 0 1", "1 2 3\n", "-1 1\n",
         "c1.lin", "the line entry count 900000 cannot be right: its 5 bytes"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        folder.write("c.xyz", c.structure);
        folder.write("c1.xyz", c.coordinates);
        folder.write("c1.lin", c.lines);
        AnimationModel model;
        RecordingSink sink;
        EXPECT_EQ(load(model, folder.file("c"), &sink), 0) << c.name;
        ASSERT_EQ(sink.texts.size(), 1u) << c.name;
        EXPECT_NE(sink.texts[0].find("File " + folder.file(c.named) + ": "), std::string::npos)
            << sink.texts[0];
        EXPECT_NE(sink.texts[0].find(c.in_message), std::string::npos) << sink.texts[0];
    }
    // A file that ends a little early (cut in a copy) still has what it holds read.
    ScratchFolder folder;
    folder.write("c.xyz", "1\n1 4 1\n0\n0 0 0\n1 0 0 0 1 0 0 0 1");
    folder.write("c1.xyz", "1 2 3\n4 5 6\n");
    folder.write("c1.lin", "1");
    AnimationModel model;
    RecordingSink sink;
    EXPECT_EQ(load(model, folder.file("c"), &sink), 1);
    EXPECT_TRUE(sink.texts.empty());
    EXPECT_EQ(model.local_c1[1], 4.0f);
}

// A FIFO would block the open forever and /dev/zero never ends: readers take
// regular files only and say which file they refused.
TEST(GeometryReader, RefusesSpecialFilesNamingThem) {
    struct Case {
        const char* name;
        const char* special;  // the file made special
    };
    const Case cases[] = {
        {"structure file a FIFO", "tp.xyz"},
        {"coordinate file a link to /dev/zero", "tp2.xyz"},
        {"line file a folder", "tp1.lin"},
        {"extra line file a FIFO", "tp4.lin"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        copy_three_parts(folder);
        const std::string special = folder.file(c.special);
        std::filesystem::remove(special);
        const std::string kind = c.name;
        if (kind.find("FIFO") != std::string::npos)
            ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
        else if (kind.find("folder") != std::string::npos)
            std::filesystem::create_directory(special);
        else
            std::filesystem::create_symlink("/dev/zero", special);
        AnimationModel model;
        RecordingSink sink;
        const int loaded = load(model, folder.file("tp"), &sink);
        EXPECT_EQ(loaded, kind.find("extra") != std::string::npos ? 1 : 0) << c.name;
        ASSERT_EQ(sink.texts.size(), 1u) << c.name;
        EXPECT_EQ(sink.texts[0], "File " + special + " is not a regular file; it was not read.");
    }
}

TEST(GeometryReader, EveryGeometryLoadClearsTheSceneScale) {
    test::reset_module_scales();
    module_state().scales.scene_scale = 3.0f;
    AnimationModel model;
    ASSERT_EQ(load(model, three_parts), 1);
    EXPECT_EQ(module_state().scales.scene_scale, 0.0f);
}

}  // namespace
}  // namespace kinor
