// kinor-render on the examples: a model given on the command line opens as
// Open Animation File opens it, a static shape loads the modes, and
// dump-model and dump-frame write what the view holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;

using render_test::read_file;

// The numbers of the JSON array under "key" (the first one in the text).
std::vector<double> json_numbers(const std::string& json, const std::string& key) {
    std::vector<double> values;
    const std::size_t at = json.find("\"" + key + "\":[");
    if (at == std::string::npos) return values;
    const char* p = json.c_str() + at + key.size() + 4;
    while (*p != ']' && *p != '\0') {
        char* end = nullptr;
        values.push_back(std::strtod(p, &end));
        if (end == p) break;
        p = end;
        if (*p == ',') ++p;
    }
    return values;
}

// The number under "key".
double json_number(const std::string& json, const std::string& key) {
    const std::size_t at = json.find("\"" + key + "\":");
    if (at == std::string::npos) return std::nan("");
    return std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

class ViewRender : public render_test::RenderRunner {
  protected:
    // kinor-render with `args`; its exit status, standard output in `out`,
    // standard error in `err`.
    int render(const std::string& args) {
        const render_test::RunResult result = run(args);
        out = result.out;
        err = result.err;
        return result.status;
    }
    std::string file(const char* name) const { return quoted(name); }
    std::string out, err;
};

const std::string beam = "'" + std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp'";

TEST_F(ViewRender, ModelArgumentOpensTheFileAndInfoListsIt) {
    ASSERT_EQ(render("--folder '" + std::string(KINOR_SOURCE_DIR) + "/examples/beam' " + beam +
                     " 'command 32797' info"),
              0)
        << err;
    EXPECT_NE(out.find("parts: 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("nodes: 84\n"), std::string::npos) << out;
    EXPECT_NE(out.find("modes: 8\n"), std::string::npos) << out;
    EXPECT_NE(out.find("mode 1: 6.7151 Hz, 1.248 %, MPC 1.000, MPD 0 deg\n"), std::string::npos)
        << out;
}

TEST_F(ViewRender, MissingModelFileIsAnUnusableArgument) {
    // A first argument that is no action must name an existing model file.
    EXPECT_EQ(render("/nonexistent/none.mdp info"), 2);
    EXPECT_NE(err.find("'/nonexistent/none.mdp' is neither an action nor an existing model file"),
              std::string::npos)
        << err;
    EXPECT_EQ(render("--model /nonexistent/none.mdp info"), 2);
    EXPECT_NE(err.find("--model /nonexistent/none.mdp: there is no such file"), std::string::npos)
        << err;
    // A folder named like a model is said to be one.
    const std::filesystem::path folder = dir / "model.uff";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(render("--model " + folder.string() + " info"), 2);
    EXPECT_NE(err.find("--model " + folder.string() + ": this is a folder, not a model file"),
              std::string::npos)
        << err;
}

TEST_F(ViewRender, DumpsShowTheClockAndTheFramesFollowPhaseAmplitudeAndZoom) {
    const std::string script_path = (dir / "frames.script").string();
    std::ofstream(script_path) << "command 32797\n"  // positive shape: the modes load now
                               << "dump-model " << (dir / "model.json").string() << "\n"
                               << "dump-frame 0 0 " << (dir / "rest.json").string() << "\n"
                               << "dump-frame 0 2 " << (dir / "rest2.json").string() << "\n"
                               << "dump-frame 1 0 " << (dir / "up.json").string() << "\n"
                               << "dump-frame -1 0 " << (dir / "down.json").string() << "\n"
                               << "command 32805\n"
                               << "dump-frame 1 0 " << (dir / "up_amp.json").string() << "\n";
    ASSERT_EQ(render(beam + " --script '" + script_path + "'"), 0) << err;

    const std::string model = read_file(dir / "model.json");
    EXPECT_EQ(json_number(model, "view_mode"), 5);
    EXPECT_EQ(json_number(model, "timer_running"), 1);
    EXPECT_EQ(json_number(model, "mode_count"), 8);
    for (const char* key : {"swing_frame", "swing_rising", "timer_period_ms",
                            "frames_per_half_swing", "zoom_exponent", "amplitude_exponent", "pan_x",
                            "pan_y", "current_mode", "layout", "display_style", "color_direction"})
        EXPECT_FALSE(std::isnan(json_number(model, key))) << key;
    EXPECT_NE(model.find("\"source_labels\":[]"), std::string::npos);

    // The frames are in view-volume units, which the surface's size handler
    // sets; without it every frame is scaled to nothing.
    ASSERT_GT(json_number(model, "ortho_half_width"), 0);
    const std::string rest = read_file(dir / "rest.json"), up = read_file(dir / "up.json"),
                      down = read_file(dir / "down.json"), up_amp = read_file(dir / "up_amp.json");
    for (const char* axis : {"frame_x", "frame_y", "frame_z"}) {
        SCOPED_TRACE(axis);
        const std::vector<double> r = json_numbers(rest, axis),
                                  r2 = json_numbers(read_file(dir / "rest2.json"), axis),
                                  u = json_numbers(up, axis), d = json_numbers(down, axis),
                                  ua = json_numbers(up_amp, axis);
        ASSERT_EQ(r.size(), 84u);
        ASSERT_EQ(u.size(), 84u);
        ASSERT_EQ(d.size(), 84u);
        ASSERT_EQ(ua.size(), 84u);
        EXPECT_EQ(r, r2);  // phase 0 is the rest shape whatever the slot
        double moved = 0;
        for (std::size_t i = 0; i < r.size(); ++i) {
            // A Cartesian part swings along straight lines: the two extremes
            // lie either side of the rest position, one amplitude step is 1.05.
            EXPECT_NEAR(u[i] - r[i], r[i] - d[i], 1e-4) << i;
            EXPECT_NEAR(ua[i] - r[i], 1.05 * (u[i] - r[i]), 1e-4) << i;
            moved = std::max(moved, std::abs(u[i] - r[i]));
        }
        // Mode 1 of the beam is its first bending in z, the weak direction:
        // the nodes move in z and nowhere else.
        if (std::string(axis) == "frame_z")
            EXPECT_GT(moved, 0.1);
        else
            EXPECT_LT(moved, 1e-4);
    }
}

TEST_F(ViewRender, FramesByAngleMoveARealModeByTheCosine) {
    const std::string script_path = (dir / "angles.script").string();
    std::ofstream script(script_path);
    script << "command 32797\n";  // the modes load now
    struct Pair {
        const char* angle;
        const char* phase;
    };
    // Quarter turns are exact; an angle beyond a turn comes round again.
    const Pair pairs[] = {{"0", "1"},   {"180", "-1"}, {"90", "0"},
                          {"450", "0"}, {"-90", "0"},  {"60", "0.5"}};
    for (const Pair& p : pairs) {
        script << "dump-frame-angle " << p.angle << " 1 "
               << (dir / ("a" + std::string(p.angle))).string() << "\n"
               << "dump-frame " << p.phase << " 1 " << (dir / ("p" + std::string(p.angle))).string()
               << "\n";
    }
    script << "dump-model " << (dir / "model.json").string() << "\n";
    script.close();
    ASSERT_EQ(render(beam + " --script '" + script_path + "'"), 0) << err;
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.angle);
        const std::string a = read_file(dir / ("a" + std::string(p.angle)));
        const std::string b = read_file(dir / ("p" + std::string(p.angle)));
        if (std::string(p.angle) != "60") {
            EXPECT_EQ(a, b);
            continue;
        }
        const std::vector<double> x = json_numbers(a, "frame_z"), y = json_numbers(b, "frame_z");
        ASSERT_EQ(x.size(), 84u);
        for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(x[i], y[i], 1e-5) << i;
    }
    // The native file's modes are real: collinear, without imaginary parts.
    const std::string model = read_file(dir / "model.json");
    EXPECT_EQ(json_numbers(model, "mode_phase_collinearity"), std::vector<double>(8, 1.0));
    EXPECT_EQ(json_numbers(model, "mode_complex"), std::vector<double>(8, 0.0));
    EXPECT_NE(model.find("\"shape_imag_x\":null"), std::string::npos);
    EXPECT_NE(model.find("\"slot_complex\":[0,0,0,0]"), std::string::npos);
}

TEST_F(ViewRender, FrameByAngleRefusesWhatIsNoAngleOrSlot) {
    const char* bad[] = {"'dump-frame-angle nan 0 f.json'", "'dump-frame-angle 30 4 f.json'",
                         "'dump-frame-angle x 0 f.json'", "'dump-frame-angle 30 0'"};
    for (const char* action : bad) {
        EXPECT_EQ(render(beam + " " + action), 1) << action;
        EXPECT_NE(err.find("dump-frame-angle"), std::string::npos) << action << ": " << err;
    }
}

const std::string examples = std::string(KINOR_SOURCE_DIR) + "/examples";
const std::string fixtures = std::string(KINOR_TEST_DATA) + "/model";

TEST_F(ViewRender, HostsTestShowsItsResultSourcesBeforeAnyOpenCommand) {
    struct Case {
        const char* folder;  // under examples/
        const char* test;
        const char* sources;  // the line `info` prints
        std::vector<std::string> combo;
        int pick;                     // combo entry picked before the shape is shown
        const char* first_mode_line;  // what the picked source's file holds
    };
    const Case cases[] = {
        {"methods",
         "fit1",
         "result sources: Current, FIT2, SSI\n",
         {"Current", "FIT2", "SSI"},
         2,
         "mode 1: 6.6949 Hz, 1.123 %, MPC 1.000, MPD 0 deg\n"},
        {"methods",
         "fit1",
         "result sources: Current, FIT2, SSI\n",
         {"Current", "FIT2", "SSI"},
         0,
         "mode 1: 6.7151 Hz, 1.248 %, MPC 1.000, MPD 0 deg\n"},
        {"temperature",
         "temp1",
         "result sources: 20.00, 45.50, 71.25\n",
         {"20.00", "45.50", "71.25"},
         2,
         "mode 1: 40.5122 Hz, 1.53 %, MPC 1.000, MPD 0 deg\n"},
        {"frame",
         "hg8",
         "result sources: none\n",
         {},
         -1,
         "mode 1: 3.2 Hz, 2 %, MPC 1.000, MPD 0 deg\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " pick " + std::to_string(c.pick));
        const std::string dump = (dir / "model.json").string();
        // The window opens on the host's test (base name TEST#); no open command runs.
        std::string args = "--folder '" + examples + "/" + c.folder + "' --test " + c.test +
                           " info 'dump-model " + dump + "'";
        if (c.pick >= 0) args += " 'panel combo " + std::to_string(c.pick) + "'";
        args += " 'command 32797' info";
        ASSERT_EQ(render(args), 0) << err;
        EXPECT_EQ(out.find("message:"), std::string::npos) << out;
        EXPECT_EQ(out.find(c.sources), out.find("result sources:")) << out;
        const std::string model = read_file(dir / "model.json");
        std::string entries = "\"method_combo_entries\":[";
        for (std::size_t i = 0; i < c.combo.size(); ++i)
            entries += (i == 0 ? "\"" : ",\"") + c.combo[i] + "\"";
        EXPECT_NE(model.find(entries + "]"), std::string::npos) << model;
        EXPECT_EQ(json_number(model, "method_combo_selection"), c.combo.empty() ? -1 : 0);
        // The shape shown is read from the selected source.
        EXPECT_NE(out.find(c.first_mode_line), std::string::npos) << out;
    }
}

TEST_F(ViewRender, SignsFollowEachPartsDominantDirection) {
    struct Case {
        const char* model;          // under tests/data/model/
        std::vector<double> signs;  // slot 0, one per node
        const char* why;
    };
    const Case cases[] = {
        // Parts 1 and 3 move in z; part 2 has no nodes and is skipped.
        {"empty_part/ep.mdp", {1, 1, -1, 1}, "a part after an empty part is signed"},
        // Node 1 sits at azimuth 0 and moves a little towards -y; node 2
        // moves out radially, which dominates: both move outwards (+1).
        {"azimuth_seam/as.mdp", {1, 1}, "a node beside the 0/360 seam steps back a little"},
        // The mode file covers the first two of three nodes: the third has
        // no shape and keeps its sign 0.
        {"short_header/sh.mdp", {1, 1}, "nodes past the header's count are not signed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string dump = (dir / "model.json").string();
        ASSERT_EQ(
            render("'" + fixtures + "/" + c.model + "' 'command 32797' 'dump-model " + dump + "'"),
            0)
            << err;
        const std::vector<double> signs = json_numbers(read_file(dir / "model.json"), "shape_sign");
        const std::size_t n = c.signs.size();
        ASSERT_GE(signs.size(), 4 * n);
        // Slots 1..3 repeat the only mode (or the two modes) the file has.
        EXPECT_EQ(std::vector<double>(signs.begin(), signs.begin() + n), c.signs);
        for (std::size_t i = 0; i < 4 * n; ++i) EXPECT_NE(signs[i], 0.0) << i;
        // Entries past the four slots of the header's nodes stay unwritten.
        for (std::size_t i = 4 * n; i < signs.size(); ++i) EXPECT_EQ(signs[i], 0.0) << i;
    }
}

// The header of overstated_modes/om.mdp announces 200 modes; the file holds
// 8 (frequencies 10.5 .. 80.5 Hz, dampings 1 .. 8 %). The 8 are listed with
// their own values and the message names the file, in either language.
TEST_F(ViewRender, ModeFileWithAnOverstatedModeCountShowsTheModesItHolds) {
    const std::string model = fixtures + "/overstated_modes/om.mdp";
    struct Case {
        const char* lang;
        std::string message;
    };
    const Case cases[] = {
        {"en", "File " + model +
                   ": the header announces 200 modes, but the file holds the data "
                   "of only 8; those were read."},
        {"zh", "文件 " + model + ": 文件头声明 200 个模态,但文件只含 8 个模态的数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        ASSERT_EQ(render(std::string("--lang ") + c.lang + " '" + model + "' 'command 32797' info"),
                  0)
            << err;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_NE(out.find("modes: 8\n"), std::string::npos) << out;
        EXPECT_NE(out.find("mode 1: 10.5 Hz, 1 %"), std::string::npos) << out;
        EXPECT_NE(out.find("mode 8: 80.5 Hz, 8 %"), std::string::npos) << out;
        EXPECT_EQ(out.find("mode 9:"), std::string::npos) << out;
    }
}

TEST_F(ViewRender, DumpFrameReadsEachSlotWhereTheLoaderPutIt) {
    // Three nodes in the geometry, two in the mode file's header: slot s of
    // the shape arrays starts at s * 2. Mode 2 moves node 1 by (0, 1, 0) and
    // node 2 by (0, 2, 0), scaled to a largest displacement of 5.
    ASSERT_EQ(render("'" + fixtures + "/short_header/sh.mdp' 'command 32797' 'dump-frame 0 1 " +
                     (dir / "rest.json").string() + "' 'dump-frame 1 1 " +
                     (dir / "up.json").string() + "'"),
              0)
        << err;
    const std::string rest = read_file(dir / "rest.json"), up = read_file(dir / "up.json");
    const std::vector<double> expected[3] = {{0, 0}, {2.5, 5}, {0, 0}};
    const char* axes[3] = {"frame_x", "frame_y", "frame_z"};
    for (int a = 0; a < 3; ++a) {
        SCOPED_TRACE(axes[a]);
        const std::vector<double> r = json_numbers(rest, axes[a]), u = json_numbers(up, axes[a]);
        ASSERT_EQ(r.size(), 2u);
        ASSERT_EQ(u.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) EXPECT_NEAR(u[i] - r[i], expected[a][i], 1e-4) << i;
    }
}

TEST_F(ViewRender, DumpModelHoldsTheModuleWideValues) {
    ASSERT_EQ(render(beam + " 'command 32830' 'wait 100' 'char S' 'dump-model " +
                     (dir / "model.json").string() + "'"),
              0)
        << err;
    const std::string model = read_file(dir / "model.json");
    EXPECT_GT(json_number(model, "scene_scale"), 0);
    EXPECT_GT(json_number(model, "shape_scale"), 0);
    EXPECT_EQ(json_number(model, "show_mode_parameters"), 1);
    EXPECT_EQ(json_number(model, "current_view_index"), 0);
    EXPECT_EQ(json_number(model, "timer_period_ms"), 15);
    EXPECT_FALSE(std::isnan(json_number(model, "last_tick")));
    // The bitmap-font record of the last surface set-up: 256 advance widths.
    EXPECT_NE(model.find("\"glyph_font\":{\"list_base\":"), std::string::npos);
    EXPECT_EQ(json_numbers(model, "char_widths").size(), 256u);
    EXPECT_EQ(json_number(model, "glyph_height"), 16);
    // Each value appears once.
    EXPECT_EQ(model.find("\"show_mode_parameters\""), model.rfind("\"show_mode_parameters\""));
}

TEST_F(ViewRender, PanelRangeCheckMessageHasTheModulesCaption) {
    // The slider's release takes the typed angles up and checks them.
    ASSERT_EQ(render(beam + " 'panel edit 1008 400' 'panel slider 17031 2'"), 0) << err;
    EXPECT_NE(out.find("message: kinor: Please enter an integer between 0 and 360.\n"),
              std::string::npos)
        << out;
}

TEST_F(ViewRender, ClickInTheViewGivesItTheKeysAfterTypingInThePanel) {
    struct Case {
        const char* gesture;  // after typing into the panel's x edit
        double zoom_exponent, pan_x;
    };
    const Case cases[] = {
        {"", 0, 0},  // the edit keeps the focus: the view hears nothing
        {"'press 400 300' 'release 400 300'", 1, -5},
        {"'press 10 10'", 1, -5},  // a press alone, the drag still going on
        {"'drag 4 0'", 1, -5},
        {"rclick", 1, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gesture);
        ASSERT_EQ(render(beam + " 'panel edit 1008 100' " + c.gesture + " 'char A' 'key Left' " +
                         "'dump-model " + (dir / "model.json").string() + "'"),
                  0)
            << err;
        const std::string model = read_file(dir / "model.json");
        EXPECT_EQ(json_number(model, "zoom_exponent"), c.zoom_exponent);
        EXPECT_EQ(json_number(model, "pan_x"), c.pan_x);
    }
}

TEST_F(ViewRender, FrameAndDisplayStyleDialogShowTheirIcons) {
    struct Case {
        const char* lang;
        const char* frame_icon;
    };
    for (const Case c : {Case{"en", "131"}, Case{"zh", "130"}}) {
        SCOPED_TRACE(c.lang);
        // Display Mode (32843) stays open while the dump is written.
        ASSERT_EQ(render(std::string("--lang ") + c.lang + " " + beam + " 'command 32843' " +
                         "'dump-model " + (dir / "model.json").string() + "'"),
                  0)
            << err;
        const std::string model = read_file(dir / "model.json");
        EXPECT_NE(model.find(std::string("\"frame_icon\":{\"resource\":") + c.frame_icon +
                             ",\"sizes\":[16,32]}"),
                  std::string::npos)
            << model;
        EXPECT_NE(model.find("\"template\":17045"), std::string::npos) << model;
        EXPECT_NE(model.find("\"icons\":[{\"resource\":135,\"sizes\":[16,32]}]"), std::string::npos)
            << model;
    }
}

}  // namespace
