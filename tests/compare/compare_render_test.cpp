// kinor-render comparing the open modes with a second file: the numbers and
// the MAC picture written, the pair shown side by side or overlaid, a click
// on the MAC picture, and refused input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using render_test::RunResult;

std::string read_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The integer after "key": in a JSON text (the first one after `after`).
int json_int(const std::string& json, const std::string& key, const std::string& after = "") {
    const std::size_t from = after.empty() ? 0 : json.find(after);
    const std::size_t at = json.find("\"" + key + "\":", from);
    if (at == std::string::npos) return -1;
    return std::stoi(json.substr(at + key.size() + 3));
}

class CompareRender : public render_test::RenderRunner {
  protected:
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    // The beam written as a universal file: the same modes, with labels.
    std::string beam_uff() const {
        const std::string uff = (dir / "beam.unv").string();
        const RunResult made = run("'" + beam + "' 'export-uff " + uff + "'");
        EXPECT_EQ(made.status, 0) << made.err;
        return uff;
    }
};

TEST_F(CompareRender, FilesOfTheNumbersAndThePicture) {
    const std::string uff = beam_uff();
    const RunResult r =
        run("'" + beam + "' --compare '" + uff + "' 'mac " + quoted("mac.csv") + "' 'mac " +
            quoted("mac.json") + "' 'mac " + quoted("mac.png") + "' 'pairs " + quoted("pairs.csv") +
            "' 'comac " + quoted("comac.csv") + "' 'automac " + quoted("auto.csv") +
            "' 'automac-b " + quoted("auto_b.png") + "'");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.out.find("Compared with beam.unv: 8 modes against 8; 8 pairs."), std::string::npos)
        << r.out;
    // Every mode is paired with itself at MAC 1 and no frequency error.
    const std::string pairs = read_text(dir / "pairs.csv");
    EXPECT_EQ(pairs.substr(0, pairs.find('\n')), "mode A,Hz A,mode B,Hz B,df %,dzeta %,MAC");
    EXPECT_NE(pairs.find("\n3,42.0829,3,42.0829,0,0,1\n"), std::string::npos) << pairs;
    EXPECT_NE(pairs.find("\n8,285,8,285,0,0,1\n"), std::string::npos) << pairs;
    const std::string mac = read_text(dir / "mac.csv");
    EXPECT_NE(mac.find("\n1,6.7151,1,"), std::string::npos) << mac;
    const std::string json = read_text(dir / "mac.json");
    EXPECT_NE(json.find("\"method\":\"order\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"unpaired_a\":[]"), std::string::npos) << json;
    // CoMAC of a set against itself: 1 at every node that moves.
    const std::string comac = read_text(dir / "comac.csv");
    EXPECT_NE(comac.find("node A,node B,x,y,z,CoMAC\n1,1,"), std::string::npos) << comac;
    std::istringstream rows(comac);
    std::string row;
    std::getline(rows, row);
    int moving = 0;
    while (std::getline(rows, row)) {
        const std::string value = row.substr(row.rfind(',') + 1);
        if (value.empty()) continue;
        ++moving;
        EXPECT_NEAR(std::stod(value), 1.0, 1e-9) << row;
    }
    EXPECT_GT(moving, 0);
    EXPECT_EQ(read_text(dir / "auto.csv").substr(0, 15), "A mode \\ B mode");
    for (const char* png : {"mac.png", "auto_b.png"})
        EXPECT_EQ(read_text(dir / png).substr(1, 3), "PNG") << png;
}

TEST_F(CompareRender, PairSideBySideAndOverlaid) {
    const std::string uff = beam_uff();
    for (const char* how : {"compare-modes", "compare-overlay"}) {
        SCOPED_TRACE(how);
        const RunResult r = run("'" + beam + "' 'compare " + uff + "' '" + how + " 3 4' 'wait 60'" +
                                " info 'dump-model " + quoted("m.json") + "' 'dump-frame 1 1 " +
                                quoted("b.json") + "' 'dump-frame 0 1 " + quoted("rest.json") +
                                "' 'save-png " + quoted("pair.png") + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string side = std::string(how) == "compare-modes" ? "side by side" : "overlaid";
        EXPECT_NE(r.out.find("compare showing: A mode 3 and B mode 4 " + side), std::string::npos)
            << r.out;
        const std::string model = read_text(dir / "m.json");
        EXPECT_EQ(json_int(model, "mode_a", "\"compare\""), 3);
        EXPECT_EQ(json_int(model, "mode_b", "\"compare\""), 4);
        EXPECT_EQ(json_int(model, "layout"), std::string(how) == "compare-modes" ? 4 : 5);
        // Slot 1 holds B's mode: its frame at full swing is not the rest shape.
        EXPECT_NE(read_text(dir / "b.json"), read_text(dir / "rest.json"));
        EXPECT_TRUE(fs::exists(dir / "pair.png"));
    }
}

TEST_F(CompareRender, ClickOnTheMacPictureShowsThatPair) {
    const std::string uff = beam_uff();
    // Where the cells lie in an 800 x 600 view.
    RunResult r = run("'" + beam + "' 'compare " + uff + "' mac-view paint 'dump-model " +
                      quoted("m.json") + "' 'save-png " + quoted("view.png") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string model = read_text(dir / "m.json");
    const int left = json_int(model, "left", "picture_cells");
    const int top = json_int(model, "top", "picture_cells");
    const int cell = json_int(model, "cell", "picture_cells");
    ASSERT_GT(cell, 0) << model;
    EXPECT_TRUE(fs::exists(dir / "view.png"));
    // Row 2 (A mode 2), column 5 (B mode 5).
    const std::string x = std::to_string(left + 4 * cell + cell / 2);
    const std::string y = std::to_string(top + 1 * cell + cell / 2);
    r = run("'" + beam + "' 'compare " + uff + "' mac-view paint 'press " + x + " " + y +
            "' 'release " + x + " " + y + "' info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("compare showing: A mode 2 and B mode 5 side by side"), std::string::npos)
        << r.out;
    // A click beside the cells leaves the picture.
    r = run("'" + beam + "' 'compare " + uff +
            "' mac-view paint 'press 2 590' 'release 2 590' info");
    EXPECT_NE(r.out.find("compare showing: MAC matrix"), std::string::npos) << r.out;
}

TEST_F(CompareRender, BadInputIsRefusedWithAMessage) {
    const std::string uff = beam_uff();
    std::ofstream(dir / "garbled.unv") << "    -1\n    15\n  garbled\n";
    struct Case {
        const char* name;
        std::string actions;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"missing file", "'compare " + (dir / "missing.unv").string() + "'", "missing.unv"},
        {"garbled file", "'compare " + (dir / "garbled.unv").string() + "'", "garbled.unv"},
        {"numbers before a second set", "'mac " + quoted("x.csv") + "'",
         "Open a second set of modes first"},
        {"mode out of range", "'compare " + uff + "' 'compare-modes 3 9'",
         "There is no mode 3 in A or no mode 9 in B (A has 8, B has 8)"},
        {"not mode numbers", "'compare " + uff + "' 'compare-modes a b'", "two mode numbers"},
        {"unknown kind of file", "'compare " + uff + "' 'mac " + quoted("x.txt") + "'",
         "must end in .png | .csv | .json"},
        {"unwritable file", "'compare " + uff + "' 'pairs /nonexistent-folder/p.csv'",
         "/nonexistent-folder/p.csv: the file cannot be written"},
        {"bad tolerance", "'compare-tolerance -1'", "usage: compare-tolerance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run("'" + beam + "' " + c.actions);
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "x.txt"));
    // A refused second set leaves the first one compared.
    const RunResult kept = run("'" + beam + "' 'compare " + uff + "' 'compare " +
                               (dir / "missing.unv").string() + "'");
    EXPECT_NE(kept.status, 0);
    const RunResult info = run("'" + beam + "' 'compare " + uff + "' info");
    EXPECT_NE(info.out.find("compare: " + uff + " (8 modes, 84 nodes matched by order, 8 pairs)"),
              std::string::npos)
        << info.out;
}

TEST_F(CompareRender, MenuCommandsCompareAsTheActionsDo) {
    const std::string uff = beam_uff();
    // Without a second set only Compare With... is enabled.
    RunResult r = run("'" + beam + "' 'command 34121'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("command 34121 is disabled"), std::string::npos) << r.err;
    r = run("'" + beam + "' 'answer-open " + uff +
            "' 'command 34120' 'command 34121' info 'command 34122' 'command 34124' info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("compare showing: MAC matrix"), std::string::npos) << r.out;
    // The pairing table's message box.
    EXPECT_NE(r.out.find("mode A\tHz A\tmode B\tHz B\tdf %\tdzeta %\tMAC\n1\t6.7151\t1\t"),
              std::string::npos)
        << r.out;
    // Back to Own Modes: the last report names the comparison but shows none.
    const std::string last = r.out.substr(r.out.rfind("parts:"));
    EXPECT_NE(last.find("compare: " + uff), std::string::npos) << last;
    EXPECT_EQ(last.find("compare showing"), std::string::npos) << last;
    // A cancelled dialog compares nothing.
    r = run("'" + beam + "' answer-cancel 'command 34120' info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("compare:"), std::string::npos) << r.out;
}

TEST_F(CompareRender, AnotherOpenFileEndsTheComparison) {
    const std::string uff = beam_uff();
    const std::string plate = std::string(KINOR_SOURCE_DIR) + "/examples/plate/plate.mdp";
    const RunResult r = run("'" + beam + "' 'compare " + uff + "' 'answer-open " + plate +
                            "' 'command 32816' 'pairs " + quoted("p.csv") + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("Open a second set of modes first"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "p.csv"));
}

TEST_F(CompareRender, ChineseMessages) {
    const RunResult r = run("--lang zh '" + beam + "' 'mac " + quoted("x.csv") + "'");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("请先打开第二组模态"), std::string::npos) << r.err;
}

}  // namespace
