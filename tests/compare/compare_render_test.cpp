// kinor-render comparing the open modes with a second file: the numbers and
// the MAC picture written, the pair shown side by side or overlaid, a click
// on the MAC picture, and refused input.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// A universal file of nodes (label, x, y, z), trace lines (labels, 0 lifts
// the pen) and real modes (Hz, then x, y, z per node in the nodes' order).
struct UffNode {
    int label;
    double x, y, z;
};
struct UffMode {
    double hz;
    std::vector<std::array<double, 3>> values;
};
std::string uff_text(const std::vector<UffNode>& nodes, const std::vector<std::vector<int>>& lines,
                     const std::vector<UffMode>& modes) {
    std::string out = "    -1\n    15\n";
    char row[320];
    for (const UffNode& n : nodes) {
        std::snprintf(row, sizeof row, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", n.label, 0, 0, 1,
                      n.x, n.y, n.z);
        out += row;
    }
    out += "    -1\n";
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::snprintf(row, sizeof row, "    -1\n    82\n%10zu%10zu%10zu\nline\n", k + 1,
                      lines[k].size(), k + 2);
        out += row;
        for (int label : lines[k])
            out += std::string(10 - std::to_string(label).size(), ' ') + std::to_string(label);
        out += "\n    -1\n";
    }
    for (std::size_t m = 0; m < modes.size(); ++m) {
        std::snprintf(row, sizeof row,
                      "    -1\n    55\nmode\nNONE\nNONE\nNONE\nNONE\n%10d%10d%10d%10d%10d%10d\n"
                      "%10d%10d%10d%10zu\n%13.5E%13.5E%13.5E%13.5E\n",
                      1, 2, 2, 8, 2, 3, 2, 4, 1, m + 1, modes[m].hz, 1.0, 0.01, 0.0);
        out += row;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const auto& v = modes[m].values[i];
            std::snprintf(row, sizeof row, "%10d\n%13.5E%13.5E%13.5E\n", nodes[i].label, v[0], v[1],
                          v[2]);
            out += row;
        }
        out += "    -1\n";
    }
    return out;
}

// A strip of five nodes along x at height y, labelled from `first`.
std::vector<UffNode> strip(int first, double y) {
    std::vector<UffNode> nodes;
    for (int i = 0; i < 5; ++i) nodes.push_back({first + i, static_cast<double>(i), y, 0.0});
    return nodes;
}

// One mode moving every node along z only: seen along z (angles 0, 0, 0)
// the structure keeps its rest picture at every moment of the swing.
UffMode z_mode(const std::vector<UffNode>& nodes, double hz) {
    UffMode mode{hz, {}};
    for (const UffNode& n : nodes) mode.values.push_back({0.0, 0.0, 0.5 + 0.1 * n.x});
    return mode;
}

// A PNG's pixels (libpng's reader), rows from the top; empty when the
// file does not decode.
struct Picture {
    long width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    std::array<std::uint8_t, 3> at(long x, long y) const {
        const std::size_t i = static_cast<std::size_t>(y * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};
Picture read_png(const fs::path& path) {
    const std::string bytes = read_text(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGB;
    Picture p;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return {};
    p.width = image.width;
    p.height = image.height;
    return p;
}

// The rows between `top` and `bottom` where columns x0..x1 hold a pixel
// `drawn` accepts, gathered into bands of adjacent rows: each band's middle
// row.
template <class Drawn>
std::vector<long> line_rows(const Picture& p, long x0, long x1, long top, long bottom,
                            Drawn drawn) {
    std::vector<long> bands;
    long first = -1;
    for (long y = top; y <= bottom + 1; ++y) {
        bool lit = false;
        for (long x = x0; x <= x1 && y <= bottom && !lit; ++x) lit = drawn(p.at(x, y));
        if (lit && first < 0) first = y;
        if (!lit && first >= 0) {
            bands.push_back((first + y - 1) / 2);
            first = -1;
        }
    }
    return bands;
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

// A second set with a mesh of its own (more nodes, other lines) is drawn on
// that mesh: two strips where A has one. Seen along z with shapes along z,
// each structure's picture is its rest picture.
TEST_F(CompareRender, SecondSetIsDrawnOnItsOwnMesh) {
    const std::vector<UffNode> a_nodes = strip(1, 0.0);
    std::vector<UffNode> b_nodes = strip(1, 0.0);
    for (const UffNode& n : strip(6, 1.0)) b_nodes.push_back(n);
    std::ofstream(dir / "a.unv") << uff_text(a_nodes, {{1, 2, 3, 4, 5}}, {z_mode(a_nodes, 10.0)});
    std::ofstream(dir / "b.unv") << uff_text(b_nodes, {{1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10}},
                                             {z_mode(b_nodes, 10.5)});
    // B's nodes without lines: nothing of its own to draw.
    std::ofstream(dir / "b_points.unv") << uff_text(b_nodes, {}, {z_mode(b_nodes, 10.5)});
    // A as native files: no labels, so B's nodes are matched by position.
    RunResult made = run(quoted("a.unv") + " 'convert " + (dir / "native").string() + "'");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string native = quoted("native/a.mdp");
    const auto drawn = [](const std::array<std::uint8_t, 3>& c) {
        return c[0] > 100 || c[1] > 100 || c[2] > 100;
    };
    const auto cyan = [](const std::array<std::uint8_t, 3>& c) {
        return c[0] < 80 && c[1] > 150 && c[2] > 200;
    };
    struct Case {
        const char* name;
        std::string a, b, how;
        const char* match;
        bool own_mesh;
    };
    const std::vector<Case> cases = {
        {"labels, side by side", quoted("a.unv"), quoted("b.unv"), "compare-modes", "labels", true},
        {"position, side by side", native, quoted("b.unv"), "compare-modes", "position", true},
        {"position, overlaid", native, quoted("b.unv"), "compare-overlay", "position", true},
        // Matched by labels the two sets need not share their axes: the
        // overlay puts B on A's nodes.
        {"labels, overlaid", quoted("a.unv"), quoted("b.unv"), "compare-overlay", "labels", false},
        {"no lines of its own", native, quoted("b_points.unv"), "compare-modes", "position", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run("--angles 0,0,0 " + c.a + " 'compare " + c.b + "' '" + c.how +
                                " 1 1' 'wait 30' info 'dump-model " + quoted("m.json") +
                                "' 'save-png " + quoted("pair.png") + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(std::string("5 nodes matched by ") + c.match), std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find(c.own_mesh ? "compare B drawn on: its own mesh (10 nodes)"
                                        : "compare B drawn on: A's nodes"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(read_text(dir / "m.json")
                      .find(std::string("\"b_on_own_mesh\":") + (c.own_mesh ? "true" : "false")),
                  std::string::npos);
        const Picture p = read_png(dir / "pair.png");
        ASSERT_GT(p.width, 100);
        // The labels' and the watermark's rows left out.
        const long top = p.height / 10, bottom = p.height - p.height / 10;
        if (c.how == std::string("compare-modes")) {
            const long half = p.width / 2;
            const std::vector<long> left = line_rows(p, 5, half - 5, top, bottom, drawn);
            const std::vector<long> right = line_rows(p, half + 5, p.width - 5, top, bottom, drawn);
            ASSERT_EQ(left.size(), 1u);
            // B's strips one unit apart, in a half where A's four units
            // fill about the width: about a quarter of the half apart.
            ASSERT_EQ(right.size(), c.own_mesh ? 2u : 1u);
            if (c.own_mesh)
                EXPECT_NEAR(right[1] - right[0], half / 4.0, half / 20.0);
            else
                EXPECT_NEAR(right[0], left[0], 2);
        } else {
            // B's second strip in cyan a unit above A's: A's four units span
            // the whole view's width.
            const std::vector<long> a_rows = line_rows(p, 5, p.width - 5, top, bottom, drawn);
            const std::vector<long> b_rows = line_rows(p, 5, p.width - 5, top, bottom, cyan);
            ASSERT_FALSE(a_rows.empty());
            if (c.own_mesh) {
                ASSERT_EQ(b_rows.size(), 1u);
                EXPECT_NEAR(a_rows.back() - b_rows[0], p.width / 4.0, p.width / 40.0);
            } else {
                for (long row : b_rows) EXPECT_NEAR(row, a_rows.back(), 2);
            }
        }
    }
}

// The nodes coloured by CoMAC come with a legend of their colours at the
// left edge, its texts in the user's language, switched off with the
// colour map's legend; the nodes keep their places with either legend.
TEST_F(CompareRender, CoMacColoursHaveALegend) {
    const std::string plate = std::string(KINOR_SOURCE_DIR) + "/examples/plate/plate.mdp";
    RunResult r = run("'" + plate + "' 'export-uff " + (dir / "plate.unv").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    struct Case {
        const char* name;
        std::string options, actions;
        bool legend;
    };
    const std::vector<Case> cases = {
        {"en", "", "", true},
        {"zh", "--lang zh ", "", true},
        {"switched_off", "", "'command 34163' ", false},
    };
    std::vector<Picture> pictures;
    std::vector<std::array<int, 4>> boxes;  // left, top, width, height
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string png = std::string(c.name) + ".png";
        r = run(c.options + "--style 2 '" + plate + "' 'compare " + quoted("plate.unv") + "' " +
                c.actions + "comac-view 'wait 30' 'dump-model " + quoted("m.json") +
                "' 'save-png " + quoted(png) + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string model = read_text(dir / "m.json");
        boxes.push_back(
            {json_int(model, "left", "comac_legend"), json_int(model, "top", "comac_legend"),
             json_int(model, "width", "comac_legend"), json_int(model, "height", "comac_legend")});
        pictures.push_back(read_png(dir / png));
        ASSERT_GT(pictures.back().width, 200);
        const auto [left, top, width, height] = boxes.back();
        if (!c.legend) {
            EXPECT_EQ(width, 0);
            continue;
        }
        ASSERT_GT(width, 0);
        ASSERT_GT(height, 20);
        EXPECT_LT(left, pictures.back().width / 8);
        // 1 (agree) white at the top, 0.5 orange, 0 (disagree) dark red at
        // the bottom.
        struct Expected {
            int row;
            std::array<int, 3> rgb;
        };
        const Picture& p = pictures.back();
        for (const Expected& e :
             {Expected{top, {255, 255, 255}}, Expected{top + height / 2, {255, 165, 0}},
              Expected{top + height - 1, {130, 0, 0}}}) {
            const auto pixel = p.at(left + width / 2, e.row);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(pixel[k], e.rgb[k], 12) << "row " << e.row;
        }
    }
    // The bar alike in both languages, the texts beside it not.
    const auto [left, top, width, height] = boxes[0];
    ASSERT_EQ(boxes[1], boxes[0]);
    bool bar_alike = true, texts_alike = true;
    for (long y = top - 20; y < top + height + 25; ++y) {
        for (long x = left; x < left + width && y >= top && y < top + height; ++x)
            bar_alike = bar_alike && pictures[0].at(x, y) == pictures[1].at(x, y);
        for (long x = left + width + 2; x < left + width + 120; ++x)
            texts_alike = texts_alike && pictures[0].at(x, y) == pictures[1].at(x, y);
    }
    EXPECT_TRUE(bar_alike);
    EXPECT_FALSE(texts_alike);
    // Away from both legends the pictures with and without them are one:
    // the coloured nodes stand where they did.
    const Picture& on = pictures[0];
    const Picture& off = pictures[2];
    long differing = 0;
    for (long y = 20; y < on.height - 20; ++y)
        for (long x = on.width / 5; x < on.width - on.width / 5; ++x)
            differing += on.at(x, y) != off.at(x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// Verify > Position Tolerance...: the dialog shows the tolerance asked for
// and the one the last match by position used; OK with a distance compares
// again with it (told as after opening), a text that is no distance keeps
// the dialog open and says so, Cancel and a tolerance that matches nothing
// leave the comparison and its tolerance as they were.
TEST_F(CompareRender, PositionToleranceDialogComparesAgain) {
    // A: five nodes on a line (native files: matched by position). B: the
    // same five, the first three 0.001 off the line, the last two 0.3, and
    // a sixth.
    const std::vector<UffNode> a_nodes = strip(1, 0.0);
    std::ofstream(dir / "a.unv") << uff_text(a_nodes, {{1, 2, 3, 4, 5}}, {z_mode(a_nodes, 10.0)});
    ASSERT_EQ(run(quoted("a.unv") + " 'convert " + (dir / "native").string() + "'").status, 0);
    std::vector<UffNode> b_nodes = strip(1, 0.0);
    for (int i = 0; i < 3; ++i) b_nodes[static_cast<std::size_t>(i)].y = 0.001;
    b_nodes[3].z = b_nodes[4].z = 0.3;
    b_nodes.push_back({6, 2.0, 1.0, 0.0});
    std::ofstream(dir / "b.unv") << uff_text(b_nodes, {{1, 2, 3, 4, 5, 0, 3, 6}},
                                             {z_mode(b_nodes, 10.5)});
    const std::string opened = quoted("native/a.mdp") + " 'compare " + quoted("b.unv") + "' ";
    const std::string refused = "is not a distance of 0 or more";
    struct Case {
        const char* name;
        std::string dialog;  // the actions inside the dialog
        int matched;         // nodes matched afterwards
        std::string told;    // in the output, "" for nothing more
        std::string field;   // the edit's text when the dialog opens again
    };
    const std::vector<Case> cases = {
        {"a larger tolerance", "'dialog edit 17112  0.5 ' 'dialog click 1'", 5,
         "Nodes matched by position: 5; left out: 0 of a.mdp, 1 of b.unv.", "0.5"},
        {"0 is the default", "'dialog edit 17112 0' 'dialog key Enter'", 3,
         "Nodes matched by position: 3; left out: 2 of a.mdp, 3 of b.unv.", "0"},
        {"cancelled", "'dialog edit 17112 0.5' 'dialog click 2'", 3, "", "0"},
        {"matches nothing", "'dialog edit 17112 1e-9' 'dialog click 1'", 3, "matches a node of",
         "0"},
        {"not a number", "'dialog edit 17112 abc' 'dialog click 1' 'dialog click 2'", 3, refused,
         "0"},
        {"negative", "'dialog edit 17112 -1' 'dialog click 1' 'dialog click 2'", 3, refused, "0"},
        {"empty", "'dialog edit 17112 ' 'dialog click 1' 'dialog click 2'", 3, refused, "0"},
        {"too large", "'dialog edit 17112 1e999' 'dialog click 1' 'dialog click 2'", 3, refused,
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run(opened + "'command 34125' " + c.dialog + " info 'command 34125' " +
                                "'dump-model " + quoted("m.json") + "' 'dialog click 2'");
        const std::string all = r.out + r.err;
        EXPECT_NE(r.out.find("compare: " + (dir / "b.unv").string() + " (1 modes, " +
                             std::to_string(c.matched) + " nodes matched by position"),
                  std::string::npos)
            << all;
        // The message after opening, and the one the dialog gave.
        const std::size_t first = all.find("Nodes matched by position: 3");
        ASSERT_NE(first, std::string::npos) << all;
        if (!c.told.empty())
            EXPECT_NE(all.find(c.told, first + 1), std::string::npos) << all;
        else
            EXPECT_EQ(all.find("message:", all.find("message:") + 1), std::string::npos) << all;
        const std::string model = read_text(dir / "m.json");
        EXPECT_NE(model.find("{\"id\":17112,\"kind\":\"edit\",\"text\":\"" + c.field + "\""),
                  std::string::npos)
            << model;
        EXPECT_NE(model.find(c.matched == 5 ? "The last match by position used 0.5."
                                            : "The last match by position used 0.0413401."),
                  std::string::npos)
            << model;
    }
    // In Chinese, before any second set.
    const RunResult zh =
        run("--lang zh " + quoted("native/a.mdp") +
            " 'command 34125' 'dialog edit 17112 x' 'dialog click 1' 'dump-model " +
            quoted("m.json") + "' 'dialog click 2'");
    EXPECT_NE((zh.out + zh.err).find("“x”不是大于或等于 0 的距离。"), std::string::npos)
        << zh.out << zh.err;
    const std::string model = read_text(dir / "m.json");
    EXPECT_NE(model.find("\"caption\":\"位置容差\""), std::string::npos) << model;
    EXPECT_NE(model.find("尚未按位置匹配。"), std::string::npos) << model;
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
