#include "model/plane_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "model/geometry_reader.h"
#include "tests/model/model_test_support.h"
#include "tests/model/write_failure_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

// A model of n nodes whose plane file is text.
struct PlaneCase {
    ScratchFolder folder;
    AnimationModel model;
    RecordingSink sink;

    PlaneCase(int nodes, const std::string& text) {
        model.base_path = folder.file("p");
        model.node_count = nodes;
        model.display_style = 2;
        folder.write("p.pcl", text);
    }
    void read() { read_plane_file(model, folder.file("p.pcl"), {&sink, true}); }
};

TEST(PlaneFile, ReadsPlanesWithColoursAndFirstPoints) {
    PlaneCase c(10, "2\n7\n3 ff00 1 2 3 \n4 12abcd 4 5 6 7 ");
    c.read();
    EXPECT_TRUE(c.sink.texts.empty());
    ASSERT_EQ(c.model.planes_loaded, 1);
    EXPECT_EQ(c.model.display_style, 7);
    EXPECT_EQ(c.model.plane_count, 2);
    EXPECT_EQ(c.model.plane_point_total, 7);
    EXPECT_EQ(c.model.plane_point_count[1], 4);
    EXPECT_EQ(c.model.plane_color[0], 0xff00);
    EXPECT_EQ(c.model.plane_color[1], 0x12abcd);
    EXPECT_EQ(c.model.plane_first[1], 3);
    EXPECT_EQ(c.model.plane_points[6], 7);
    EXPECT_EQ(c.model.plane_points_capacity, 240);
    EXPECT_EQ(c.model.plane_capacity, 60);
}

TEST(PlaneFile, WrittenFileReadsBackIntoTheSamePlaneSet) {
    PlaneCase c(10, "3\n9\n3 ff 1 2 3 \n4 ffffff 4 5 6 7 \n2 0 9 10 ");
    c.read();
    ASSERT_EQ(c.model.planes_loaded, 1);
    const std::string first = test::read_text(c.folder.file("p.pcl"));
    EXPECT_EQ(write_plane_file(c.model), 1);
    const std::string written = test::read_text(c.folder.file("p.pcl"));
    EXPECT_EQ(written, "3\n9\n3 ff 1 2 3 \n4 ffffff 4 5 6 7 \n2 0 9 10 ");  // no final line break

    AnimationModel again;
    again.node_count = 10;
    read_plane_file(again, c.folder.file("p.pcl"), {});
    ASSERT_EQ(again.planes_loaded, 1);
    EXPECT_EQ(again.plane_count, 3);
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(again.plane_point_count[j], c.model.plane_point_count[j]);
        EXPECT_EQ(again.plane_color[j], c.model.plane_color[j]);
        EXPECT_EQ(again.plane_first[j], c.model.plane_first[j]);
    }
    for (int p = 0; p < 9; ++p) EXPECT_EQ(again.plane_points[p], c.model.plane_points[p]);
}

TEST(PlaneFile, WriterToAnUnwritablePathDoesNothing) {
    PlaneCase c(10, "1\n1\n1 ff 1 ");
    c.read();
    c.model.base_path = c.folder.file("no-such-folder/p");
    EXPECT_EQ(write_plane_file(c.model), 0);  // no crash, nothing created
    EXPECT_FALSE(std::filesystem::exists(c.folder.file("no-such-folder")));
}

TEST(PlaneFile, RefusedPlaneSetsStayUnloaded) {
    struct Case {
        const char* name;
        int nodes;
        const char* text;
        const char* in_message;
    };
    const Case cases[] = {
        {"negative plane count", 10, "-1 0", "-1 is negative"},
        {"negative point total", 10, "1 -5", "-5 is negative"},
        {"more planes than the limit", 10, "50000001 3", "50000001 exceeds the limit of 50000000"},
        {"more points than the limit", 10, "1 50000001", "50000001 exceeds the limit of 50000000"},
        {"negative points in a plane", 10, "2 4\n2 ff 1 2\n-2 ff", "-2 is negative"},
        {"plane points running past the limit", 1,
         "2 20\n20 ff 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n49999990 ff",
         "50000010 exceeds the limit of 50000000"},
        {"50 million planes in 30 bytes", 10, "50000000 3\n3 ff 1 2 3\n1 ff 4 \n",
         "the plane count 50000000 cannot be right: its 30 bytes hold at most 15 numbers"},
    };
    for (const Case& c : cases) {
        PlaneCase p(c.nodes, c.text);
        p.read();
        EXPECT_EQ(p.model.planes_loaded, 0) << c.name;
        EXPECT_FALSE(p.model.plane_points) << c.name;
        EXPECT_EQ(p.model.plane_count, 0) << c.name;
        EXPECT_EQ(p.model.display_style, 2) << c.name;
        ASSERT_EQ(p.sink.texts.size(), 1u) << c.name;
        EXPECT_NE(p.sink.texts[0].find(p.folder.file("p.pcl")), std::string::npos) << c.name;
        EXPECT_NE(p.sink.texts[0].find(c.in_message), std::string::npos)
            << c.name << ": " << p.sink.texts[0];
    }
}

TEST(PlaneFile, SetsBeyondTheNodeBasedSizesGetTheRoomTheyNeed) {
    // One node had room for 4 planes and 24 points; this file has 30 planes
    // of 3 points, and announces fewer points than its planes hold.
    std::string text = "30 12";
    for (int j = 0; j < 30; ++j) text += "\n3 a" + std::to_string(j) + " 1 1 1";  // hex colours
    PlaneCase c(1, text);
    c.read();
    EXPECT_TRUE(c.sink.texts.empty());
    ASSERT_EQ(c.model.planes_loaded, 1);
    ASSERT_EQ(c.model.plane_count, 30);
    EXPECT_GE(c.model.plane_capacity, 30);
    EXPECT_GE(c.model.plane_points_capacity, 90);
    for (int j = 0; j < 30; ++j) {
        EXPECT_EQ(c.model.plane_point_count[j], 3) << j;
        EXPECT_EQ(c.model.plane_first[j], 3 * j) << j;
        EXPECT_EQ(c.model.plane_color[j], std::stoi("a" + std::to_string(j), nullptr, 16)) << j;
    }
    EXPECT_EQ(c.model.plane_points[89], 1);
}

// A point total a small file cannot hold makes no room of its size: the
// planes' own points are read and the arrays grow as they need.
TEST(PlaneFile, PointTotalBeyondTheFileMakesNoRoomOfItsSize) {
    PlaneCase c(10, "1 40000000\n3 ff 1 2 3");
    c.read();
    EXPECT_TRUE(c.sink.texts.empty());
    ASSERT_EQ(c.model.planes_loaded, 1);
    EXPECT_EQ(c.model.plane_point_count[0], 3);
    EXPECT_EQ(c.model.plane_points[2], 3);
    EXPECT_LT(c.model.plane_points_capacity, 1000);
}

TEST(PlaneFile, MissingFileLeavesPlanesUnloadedAndStyleAlone) {
    AnimationModel model;
    model.node_count = 5;
    model.display_style = 3;
    ScratchFolder folder;
    read_plane_file(model, folder.file("absent.pcl"), {});
    EXPECT_EQ(model.planes_loaded, 0);
    EXPECT_EQ(model.display_style, 3);
}

TEST(PlaneFile, TruncatedFileKeepsThePlanesReadSoFar) {
    PlaneCase c(10, "3\n9\n3 ff 1 2 3 \n4 ee 4 5");
    c.read();
    ASSERT_EQ(c.model.planes_loaded, 1);
    EXPECT_EQ(c.model.plane_point_count[1], 4);
    EXPECT_EQ(c.model.plane_points[4], 5);
    EXPECT_EQ(c.model.plane_points[5], 0);  // never in the file
    EXPECT_EQ(c.model.plane_point_count[2], 0);
}

// A plane file that does not state its counts (or is not a regular file)
// leaves no plane set, whatever the previous model had.
TEST(PlaneFile, UnreadableCountsLeaveNoPlanes) {
    struct Case {
        const char* name;
        const char* text;
        const char* in_message;
    };
    const Case cases[] = {
        {"empty file", "", "the plane count cannot be read"},
        {"count only", "2\n", "the plane point count cannot be read"},
        {"garbled", "planes", "the plane count cannot be read"},
    };
    for (const Case& c : cases) {
        PlaneCase p(10, c.text);
        p.model.plane_count = 2;
        p.model.plane_point_total = 7;
        p.read();
        EXPECT_EQ(p.model.planes_loaded, 0) << c.name;
        EXPECT_EQ(p.model.plane_count, 0) << c.name;
        EXPECT_EQ(p.model.plane_point_total, 0) << c.name;
        EXPECT_EQ(p.model.display_style, 2) << c.name;
        ASSERT_EQ(p.sink.texts.size(), 1u) << c.name;
        EXPECT_EQ(p.sink.texts[0], "File " + p.folder.file("p.pcl") + ": " + c.in_message + ".");
    }
}

TEST(PlaneFile, FifoIsRefusedWithoutWaiting) {
    PlaneCase p(10, "");
    std::filesystem::remove(p.folder.file("p.pcl"));
    ASSERT_EQ(::mkfifo(p.folder.file("p.pcl").c_str(), 0600), 0);
    p.model.plane_count = 3;
    p.read();
    EXPECT_EQ(p.model.plane_count, 0);
    ASSERT_EQ(p.sink.texts.size(), 1u);
    EXPECT_NE(p.sink.texts[0].find("is not a regular file"), std::string::npos);
}

// A write that fails part-way leaves the previous plane file as it was and
// no temporary beside it.
TEST(PlaneFile, FailedWriteKeepsThePreviousFile) {
    std::string many = "40\n40\n";
    for (int j = 0; j < 40; ++j) many += "1 ffffff " + std::to_string(j % 10 + 1) + " \n";
    PlaneCase c(10, many);
    c.read();
    ASSERT_EQ(c.model.planes_loaded, 1);
    const std::string before = test::read_text(c.folder.file("p.pcl"));
    {
        test::FileSizeLimit limit(64);
        EXPECT_EQ(write_plane_file(c.model), 0);
    }
    EXPECT_EQ(test::read_text(c.folder.file("p.pcl")), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(c.folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace kinor
