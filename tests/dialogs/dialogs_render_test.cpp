// kinor-render driving the module's dialogs as a user would: the script's
// lines after the command play the open dialog, dump-model shows it, the
// model afterwards holds the choice; a script that leaves a dialog open or
// misuses it; and the picture of the chosen display style.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;

const fs::path examples = fs::path(KINOR_SOURCE_DIR) / "examples";

using render_test::read_file;

// The integer after the first "key": in a compact JSON text; -999 without one.
int int_field(const std::string& json, const std::string& key, std::size_t from = 0) {
    const std::string pattern = "\"" + key + "\":";
    const std::size_t at = json.find(pattern, from);
    if (at == std::string::npos) return -999;
    return std::atoi(json.c_str() + at + pattern.size());
}

class DialogsRender : public render_test::RenderRunner {
  protected:
    // Runs kinor-render with `args` and the script; its exit status.
    int render(const std::string& args, const std::string& script) {
        const render_test::RunResult result = run_script(args, script);
        err = result.err;
        return result.status;
    }
    std::string json(const char* name) const { return read_file(dir / name); }
    std::string path(const char* name) const { return (dir / name).string(); }
    static std::string model(const char* folder, const char* file) {
        return render_test::quote((examples / folder / file).string());
    }

    std::string err;
};

TEST_F(DialogsRender, ScriptChoosesStyleAndPartThroughTheDialogs) {
    // The frame example has planes and three parts of 11, 11 and 21 nodes.
    ASSERT_EQ(render(model("frame", "hg8#.mdp"),
                     "command 32843\n"
                     "dump-model " +
                         path("open.json") +
                         "\n"
                         "dialog combo 3014 4\n"
                         "dialog check 15002 1\n"
                         "dialog radio 3001\n"
                         "dialog click 17039\n"
                         "command 32794\n"
                         "dialog combo 17001 1\n"
                         "dump-model " +
                         path("part.json") +
                         "\n"
                         "dialog click 1\n"
                         "dump-model " +
                         path("after.json") + "\n"),
              0)
        << err;
    const std::string open = json("open.json");
    const std::size_t dialog = open.find("\"dialogs\":[{\"template\":17045");
    ASSERT_NE(dialog, std::string::npos) << open;
    EXPECT_NE(open.find("\"caption\":\"Choose Display Style\",\"modal\":true", dialog),
              std::string::npos);
    EXPECT_NE(
        open.find("\"items\":[\"Line\",\"Color line\",\"Grey line\",\"Static plane\"", dialog),
        std::string::npos);
    EXPECT_EQ(int_field(open, "selection", dialog), int_field(open, "display_style"));

    const std::string part = json("part.json");
    EXPECT_NE(part.find("\"template\":17003,\"caption\":\"Choose Part\""), std::string::npos)
        << part;
    EXPECT_NE(part.find("\"items\":[\"1\",\"2\",\"3\"],\"selection\":1"), std::string::npos)
        << part;
    EXPECT_EQ(int_field(part, "display_style"), 4);  // the first dialog's OK already applied

    const std::string after = json("after.json");
    EXPECT_EQ(int_field(after, "display_style"), 4);
    EXPECT_EQ(int_field(after, "show_static_graph"), 1);
    EXPECT_EQ(int_field(after, "color_direction"), 1);
    EXPECT_EQ(int_field(after, "selected_part"), 2);
    EXPECT_EQ(int_field(after, "part_node_begin"), 11);
    EXPECT_EQ(int_field(after, "part_node_end"), 22);
    EXPECT_NE(after.find("\"dialogs\":[]"), std::string::npos);
}

TEST_F(DialogsRender, ChineseDialogTexts) {
    ASSERT_EQ(render("--lang zh " + model("frame", "hg8#.mdp"),
                     "command 32843\ndump-model " + path("open.json") + "\ndialog key Escape\n"),
              0)
        << err;
    const std::string open = json("open.json");
    EXPECT_NE(open.find("\"caption\":\"选择显示方式\""), std::string::npos) << open;
    EXPECT_NE(open.find("\"text\":\"显示静止图\""), std::string::npos);
}

TEST_F(DialogsRender, ScriptEndingInsideADialogCancelsIt) {
    ASSERT_EQ(render(model("frame", "hg8#.mdp"), "command 32843\ndialog combo 3014 5\n"), 0) << err;
    EXPECT_NE(err.find("dialog 17045"), std::string::npos) << err;
    EXPECT_NE(err.find("ends with Cancel"), std::string::npos) << err;
}

TEST_F(DialogsRender, MisusedDialogActionsStopTheRun) {
    struct Case {
        const char* name;
        std::string script;
        const char* error;
    };
    const Case cases[] = {
        {"no dialog", "dialog click 1\n", "run.script:1: no dialog is open"},
        {"entry beyond the list", "command 32843\ndialog combo 3014 10\n",
         "run.script:2: combo box 3014 has no entry 10"},
        {"no such control", "command 32843\ndialog click 99\n",
         "run.script:2: there is no button 99 of dialog 17045"},
        {"a radio button is no check box", "command 32843\ndialog check 3000 1\n",
         "run.script:2: control 3000 is not a check box"},
        {"bad state", "command 32843\ndialog check 15002 2\n", "usage: dialog check ID 0|1"},
        {"unknown", "command 32843\ndialog poke 1\n", "unknown dialog action 'poke'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(model("frame", "hg8#.mdp"),
                         c.script + "dump-model " + path("never.json") + "\n"),
                  1);
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_FALSE(fs::exists(dir / "never.json"));  // nothing runs after the failure
    }
}

TEST_F(DialogsRender, DisabledPlaneOptionsCannotBeUsedWithoutPlanes) {
    // The beam example has no planes: only the line style, options greyed.
    EXPECT_EQ(render(model("beam", "beam.mdp"), "command 32843\ndialog radio 3001\n"), 1);
    EXPECT_NE(err.find("control 3001 of dialog 17045 is disabled"), std::string::npos) << err;
}

// Pixels of the plate's two plane colours (0x4080C0 and 0xC08040) in a BMP
// file's blue-green-red rows.
int plane_colour_pixels(const std::string& bmp) {
    if (bmp.size() < 54) return -1;
    std::uint32_t offset = 0;
    std::memcpy(&offset, bmp.data() + 10, 4);
    int count = 0;
    for (std::size_t i = offset; i + 2 < bmp.size(); i += 3) {
        const auto b = static_cast<unsigned char>(bmp[i]),
                   g = static_cast<unsigned char>(bmp[i + 1]),
                   r = static_cast<unsigned char>(bmp[i + 2]);
        if (g == 0x80 && ((r == 0xC0 && b == 0x40) || (r == 0x40 && b == 0xC0))) ++count;
    }
    return count;
}

TEST_F(DialogsRender, ChosenDisplayStyleShowsInThePicture) {
    // Static planes draw the plate in its plane colours; the line style draws none.
    ASSERT_EQ(render("--size 160x120 " + model("plate", "plate.mdp"),
                     "command 32797\n"
                     "command 32843\ndialog combo 3014 3\ndialog click 17039\n"
                     "save " +
                         path("planes.bmp") +
                         "\n"
                         "command 32843\ndialog combo 3014 0\ndialog click 17039\n"
                         "save " +
                         path("lines.bmp") + "\n"),
              0)
        << err;
    const int with_planes = plane_colour_pixels(read_file(dir / "planes.bmp"));
    const int with_lines = plane_colour_pixels(read_file(dir / "lines.bmp"));
    EXPECT_GT(with_planes, 160 * 120 / 10);
    EXPECT_EQ(with_lines, 0);
}

}  // namespace
