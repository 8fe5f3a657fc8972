// kinor-render's command-line conveniences: where the model comes from,
// the start view (--layout, --view-mode, --style, --mode), --help and
// --version, checked by exit status, messages and the model report.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using render_test::read_file;

const std::string examples = std::string(KINOR_SOURCE_DIR) + "/examples";
const std::string plate = "'" + examples + "/plate/plate.mdp'";

class RenderOptions : public render_test::RenderRunner {
  protected:
    // kinor-render in the source folder (the examples' relative names) in a
    // small view; its exit status, standard output in `out`, standard error
    // in `err`.
    int render(const std::string& args) {
        const render_test::RunResult result = run("--size 96x64 " + args, KINOR_SOURCE_DIR);
        out = result.out;
        err = result.err;
        return result.status;
    }
    std::string dump() const { return "'dump-model " + (dir / "model.json").string() + "'"; }
    // A number field of the model report.
    std::string field(const std::string& key) const {
        const std::string json = read_file(dir / "model.json");
        const std::string start = "\"" + key + "\":";
        const std::size_t at = json.find(start);
        if (at == std::string::npos) return "missing";
        const std::size_t begin = at + start.size();
        return json.substr(begin, json.find_first_of(",}", begin) - begin);
    }
    std::string out, err;
};

TEST_F(RenderOptions, AnActionThatMentionsAModelIsNoModel) {
    // The first argument ends in .mdp but is an action: it is played, and
    // the open it answers finds its answer queued.
    ASSERT_EQ(render("--folder examples/frame --test hg8 'answer-open examples/plate/plate.mdp' "
                     "'command 32816' info"),
              0)
        << err;
    EXPECT_NE(out.find("nodes: 117\n"), std::string::npos) << out;
}

TEST_F(RenderOptions, ModelFromTheOptionOrAnExistingFirstFile) {
    ASSERT_EQ(render("--model " + plate + " info"), 0) << err;
    EXPECT_NE(out.find("nodes: 117\n"), std::string::npos) << out;
    ASSERT_EQ(render(plate + " info"), 0) << err;
    EXPECT_NE(out.find("nodes: 117\n"), std::string::npos) << out;
    // A folder is no model file.
    EXPECT_EQ(render("examples/plate info"), 2);
    EXPECT_NE(err.find("'examples/plate' is neither an action nor an existing model file"),
              std::string::npos)
        << err;
}

TEST_F(RenderOptions, StartViewFollowsTheOptions) {
    struct Case {
        const char* options;
        const char* view_mode;
        const char* layout;
        const char* style;
        const char* mode;
    };
    // The plate opens in the structure view with display style 7.
    const Case cases[] = {
        {"", "1", "1", "7", "1"},
        {"--mode 3", "11", "1", "7", "3"},
        {"--layout multi", "11", "2", "7", "1"},
        {"--layout projections --view-mode positive --mode 2", "5", "3", "7", "2"},
        {"--view-mode negative --style 4", "6", "1", "4", "1"},
        {"--view-mode trace", "3", "1", "7", "1"},
        {"--view-mode two-direction", "4", "1", "7", "1"},
        {"--view-mode nodes", "2", "1", "7", "1"},
        {"--view-mode structure", "1", "1", "7", "1"},
        {"--view-mode animation --style 0", "11", "1", "0", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(render(std::string(c.options) + " --model " + plate + " 'wait 50' " + dump()), 0)
            << err;
        EXPECT_EQ(field("view_mode"), c.view_mode);
        EXPECT_EQ(field("layout"), c.layout);
        EXPECT_EQ(field("display_style"), c.style);
        EXPECT_EQ(field("current_mode"), c.mode);
    }
}

// The first action after --mode N already sees mode N in the slots, as it
// does after the first paint.
TEST_F(RenderOptions, TheFirstActionSeesTheStartMode) {
    const auto frame = [&](const std::string& before) {
        const fs::path path = dir / "frame.json";
        fs::remove(path);
        EXPECT_EQ(render("--mode 3 --model " + plate + " " + before + "'dump-frame 5 0 " +
                         path.string() + "'"),
                  0)
            << err;
        return read_file(path);
    };
    const std::string at_once = frame("");
    ASSERT_FALSE(at_once.empty());
    EXPECT_EQ(at_once, frame("'wait 50' "));
    ASSERT_EQ(render("--model " + plate + " 'wait 50' 'dump-frame 5 0 " +
                     (dir / "first.json").string() + "'"),
              0)
        << err;
    EXPECT_NE(at_once, read_file(dir / "first.json")) << "mode 3 moves as mode 1 does";
}

TEST_F(RenderOptions, UnusableValuesAreNamed) {
    struct Case {
        const char* args;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"--view-mode sideways", 2, "--view-mode takes structure, nodes, trace"},
        {"--layout quad", 2, "--layout takes single, multi or projections, not 'quad'"},
        {"--style 10", 2, "--style takes a display style from 0 to 9, not '10'"},
        {"--mode 0", 2, "--mode takes a mode number from 1, not '0'"},
        {"--mode", 2, "--mode needs a value"},
        {"--model", 2, "--model needs a value"},
        // The plate has six modes.
        {"--mode 7 --model examples/plate/plate.mdp", 1, "--mode 7: the view shows no such mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(render(c.args), c.status);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST_F(RenderOptions, HelpAndVersion) {
    ASSERT_EQ(render("--help"), 0);
    for (const char* listed :
         {"--model FILE", "--mode N", "--view-mode", "--layout", "--style", "save-png FILE.png",
          "gif [--swings N] FILE.gif", "export-modes [--swings N] DIR [png|gif|mp4|glb|html]",
          "glb FILE.glb", "html FILE.html", "dump-frame", "video FILE.avi", "--version"})
        EXPECT_NE(out.find(listed), std::string::npos) << listed;
    ASSERT_EQ(render("--version"), 0) << err;
    EXPECT_EQ(out.rfind("kinor-render 1.", 0), 0u) << out;
    for (const char* listed :
         {"\nkinor 1.", "\nzlib ", "\nlibavcodec ", "\nH.264 encoder: libx264"})
        EXPECT_NE(out.find(listed), std::string::npos) << listed;
    EXPECT_EQ(out.find("message:"), std::string::npos) << "no start-up messages: " << out;
}

// The first words of the actions kinor-render's --help lists ("command ID |
// wait MS | ...", after its "Actions (see the README):" line).
std::set<std::string> help_actions(const std::string& help) {
    std::set<std::string> words;
    const std::size_t start = help.find("\nActions (");
    std::istringstream lines(help.substr(start == std::string::npos ? help.size() : start + 1));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        for (std::size_t at = 0; at < line.size();) {
            const std::size_t bar = line.find(" | ", at);
            const std::string segment = line.substr(at, bar == std::string::npos ? bar : bar - at);
            std::istringstream words_of(segment);
            std::string first;
            if (words_of >> first) words.insert(first);
            at = bar == std::string::npos ? line.size() : bar + 3;
        }
    }
    return words;
}

// The first words of the actions the README's action tables describe: every
// `...` in the first cell of a row under a "| action | effect |" header.
std::set<std::string> readme_actions(const std::string& readme) {
    std::set<std::string> words;
    std::istringstream lines(readme);
    std::string line;
    bool in_table = false;
    while (std::getline(lines, line)) {
        if (line == "| action | effect |") {
            in_table = true;
            continue;
        }
        if (line.rfind('|', 0) != 0) in_table = false;
        if (!in_table || line.rfind("|---", 0) == 0) continue;
        const std::string first_cell = line.substr(1, line.find(" | ", 1));
        // The first word of each `...` there.
        for (std::size_t open = first_cell.find('`'); open != std::string::npos;) {
            const std::size_t close = first_cell.find('`', open + 1);
            if (close == std::string::npos) break;
            const std::string inside = first_cell.substr(open + 1, close - open - 1);
            words.insert(inside.substr(0, inside.find(' ')));
            open = first_cell.find('`', close + 1);
        }
    }
    return words;
}

TEST_F(RenderOptions, HelpAndReadmeNameTheSameActions) {
    ASSERT_EQ(render("--help"), 0);
    const std::set<std::string> listed = help_actions(out);
    const std::set<std::string> described =
        readme_actions(read_file(fs::path(KINOR_SOURCE_DIR) / "README.md"));
    ASSERT_GT(listed.size(), 20u) << out;
    EXPECT_EQ(listed, described);
    // Each listed word is an action: used as one, it fails on its arguments
    // or runs, but is never taken for an unknown action.
    for (const std::string& action : listed) {
        render("'" + action + "'");
        EXPECT_EQ(err.find("neither an action"), std::string::npos) << action << ": " << err;
    }
}

}  // namespace
