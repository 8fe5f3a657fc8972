// The 3-D exports through kinor-render as a user meets them: the files
// written, what a model without modes gives, targets that cannot be
// written, a missing player, a cancel, and a folder of every mode with its
// table. The player is a stand-in script here; the real one is judged in
// share_judges_test.py.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "share/share_export.h"
#include "tests/host/render_runner.h"

namespace {

using render_test::example;
using render_test::quote;
using render_test::read_file;
namespace fs = std::filesystem;

// Runs kinor-render as a child process through the shell and judges it by exit status, captured
// output and the files left in dir. A test builds one argument string, passes it to render() with
// a player path, and then reads the exported files back. player() supplies a small script whose
// text can be recognised inside a page, and base64() encodes a file so that it can be searched for
// there. The captures have fixed names in dir, so each run replaces the last one's; render()
// copies them into its result before returning.
class ShareRender : public render_test::RenderRunner {
  protected:
    // kinor-render with KINOR_VIEWER set to `player`.
    render_test::RunResult render(const std::string& args, const std::string& player) const {
        const fs::path out_file = dir / "stdout.txt", err_file = dir / "stderr.txt";
        // The assignment in front of the program sets the variable for this one command and leaves
        // the test's own environment alone. args is inserted as it is, so callers must quote each
        // action that contains spaces.
        const std::string command = "KINOR_VIEWER=" + quote(player) + " " +
                                    quote(std::string(KINOR_BINARY_DIR) + "/bin/kinor-render") +
                                    " " + args + " >" + quote(out_file.string()) + " 2>" +
                                    quote(err_file.string());
        render_test::RunResult result;
        // On POSIX std::system returns a wait status rather than the plain exit code, so it goes
        // through exit_status before tests compare it with 0 or 1.
        result.status = render_test::exit_status(std::system(command.c_str()));
        result.out = read_file(out_file);
        result.err = read_file(err_file);
        return result;
    }
    std::string player() const {
        const fs::path path = dir / "player.js";
        // The unnamed stream is closed at the end of the statement, so the script is completely on
        // disk before its path reaches the child process.
        std::ofstream(path) << "/* stand-in player */ window.played = true;";
        return path.string();
    }
    std::string base64(const std::string& bytes) const {
        std::string out;
        kinor::Base64Writer writer([&out](const void* data, std::size_t size) {
            out.append(static_cast<const char*>(data), size);
            return true;
        });
        writer.write(bytes.data(), bytes.size());
        // Must come before out is returned: base64 turns three bytes into four characters, so an
        // input whose length is not a multiple of three needs its ending completed.
        writer.finish();
        return out;
    }
};

// Both formats are written in one run, so the page can be compared with the very file that was
// exported beside it.
TEST_F(ShareRender, GlbAndPageOfEveryMode) {
    const auto r =
        render(example("plate/plate.mdp") + " " + quote("glb " + (dir / "plate.glb").string()) +
                   " " + quote("html " + (dir / "plate.html").string()),
               player());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string glb = read_file(dir / "plate.glb");
    ASSERT_GT(glb.size(), 20u);
    EXPECT_EQ(glb.substr(0, 4), "glTF");
    // Every mode's animation by its label; the model's name and version.
    for (const char* label :
         {"\"name\":\"mode 1: ", "\"name\":\"mode 6: ", "\"generator\":\"kinor "})
        EXPECT_NE(glb.find(label), std::string::npos) << label;
    const std::string page = read_file(dir / "plate.html");
    // Finds the whole encoded file as one unbroken run, so a single differing byte or a line break
    // inside the data would fail.
    EXPECT_NE(page.find(base64(glb)), std::string::npos) << "the page inlines the same file";
    EXPECT_NE(page.find("window.played = true;"), std::string::npos);
    EXPECT_EQ(r.out.find("message:"), std::string::npos) << r.out;
    // Nothing but the two files (no temporaries left behind).
    int files = 0;
    // Adds 1 for each .glb, .html or ".tmp" name. player.js and the two captured outputs lie in
    // the same folder and are deliberately not counted.
    for (const auto& entry : fs::directory_iterator(dir))
        files += entry.path().extension() == ".glb" || entry.path().extension() == ".html" ||
                 entry.path().filename().string().find(".tmp") != std::string::npos;
    EXPECT_EQ(files, 2);
}

// A complex mode moves as a travelling wave (two targets), or, with
// Realised Shape on, as its standing shape (one target, not marked complex).
TEST_F(ShareRender, ComplexModeOrItsRealisedShape) {
    const std::string ring = quote(std::string(KINOR_TEST_DATA) + "/share/complex_ring.unv");
    struct Case {
        const char* actions;
        const char* label;
        const char* complex;
        const char* targets;
    };
    // The real part of (a + ib)e^(it) is a cos t - b sin t, hence the weights "cos" for Re and
    // "-sin" for Im. The second case puts its command before the glb action and expects the one
    // cosine target.
    const Case cases[] = {
        {"", "\"name\":\"mode 1: 10.000 Hz, 2.000 %, complex\"", "\"complex\":true",
         "\"targets\":[{\"name\":\"mode 1 Re\",\"weight\":\"cos\"},"
         "{\"name\":\"mode 1 Im\",\"weight\":\"-sin\"}]"},
        {"'command 32861'", "\"name\":\"mode 1: 10.000 Hz, 2.000 %\"", "\"complex\":false",
         "\"targets\":[{\"name\":\"mode 1\",\"weight\":\"cos\"}]"},
    };
    // Both cases write the same ring.glb, so each result is read before the next run replaces it.
    for (const Case& c : cases) {
        const fs::path glb = dir / "ring.glb";
        const auto r =
            render(ring + " --mode 1 " + c.actions + " " + quote("glb " + glb.string()), player());
        ASSERT_EQ(r.status, 0) << c.actions << r.err;
        const std::string bytes = read_file(glb);
        const std::size_t first = bytes.find("\"animations\"");
        // Cuts out the part from the animations up to mode 2, so a match in another mode cannot
        // satisfy the checks. Without an "animations" key first is npos and substr throws, which
        // fails the test.
        const std::string mode1 = bytes.substr(first, bytes.find("\"mode\":2", first) - first);
        for (const char* expected : {c.label, c.complex, c.targets})
            EXPECT_NE(mode1.find(expected), std::string::npos)
                << c.actions << ": " << expected << "\n"
                << mode1;
    }
}

TEST_F(ShareRender, ModelWithoutModesGivesTheStructureAndSaysSo) {
    const fs::path glb = dir / "nodes.glb";
    const auto r = render(quote(std::string(KINOR_TEST_DATA) + "/uff/nodes_15.unv") + " " +
                              quote("glb " + glb.string()),
                          player());
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // A model without modes counts as success: the status is 0 and the notice is looked for in
    // standard output, with the path as it was given.
    EXPECT_NE(r.out.find("message: kinor: The model has no modes: " + glb.string() +
                         " holds the structure alone."),
              std::string::npos)
        << r.out;
    const std::string bytes = read_file(glb);
    EXPECT_EQ(bytes.substr(0, 4), "glTF");
    EXPECT_EQ(bytes.find("\"animations\""), std::string::npos);
    // In glTF a primitive's mode 0 means points.
    EXPECT_NE(bytes.find("\"mode\":0"), std::string::npos) << "the nodes as points";
}

// Targets that cannot be written fail the action with the file's name and
// leave nothing new; a file that was there keeps its bytes.
TEST_F(ShareRender, UnwritableTargetsAndMissingPlayer) {
    // A folder that bears the target's name gives a path that exists but cannot be replaced by a
    // file.
    fs::create_directories(dir / "folder.glb");
    std::ofstream(dir / "kept.html") << "old page";
    struct Case {
        std::string action;
        std::string player;
        std::string says;
    };
    // In turn: a parent folder that does not exist, a target that is a folder, and a player path
    // where nothing was written. The last one aims at an existing page, so the check after the
    // loop can show it untouched.
    const Case cases[] = {
        {"glb " + (dir / "missing" / "x.glb").string(), player(),
         "x.glb: No such file or directory"},
        {"glb " + (dir / "folder.glb").string(), player(), "folder.glb"},
        {"html " + (dir / "kept.html").string(), (dir / "no-player.js").string(),
         "the HTML player " + (dir / "no-player.js").string() + " is missing"},
    };
    for (const Case& c : cases) {
        const auto r = render(example("beam/beam.mdp") + " " + quote(c.action), c.player);
        EXPECT_EQ(r.status, 1) << c.action << r.out << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.action << "\n" << r.err;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.glb"));
    // The export must not create the missing parent folder on its way to failing.
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(read_file(dir / "kept.html"), "old page");
    // Without the player the glTF export still works.
    const auto r =
        render(example("beam/beam.mdp") + " " + quote("glb " + (dir / "beam.glb").string()),
               (dir / "no-player.js").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir / "beam.glb").substr(0, 4), "glTF");
}

// The cancel action stands before the export it is meant to stop, and is quoted so that the shell
// passes it as one argument. A cancel is expected to end like a failure, with status 1, and to
// leave no partial file.
TEST_F(ShareRender, CancelLeavesNoFile) {
    const auto r = render(example("plate/plate.mdp") + " 'cancel-progress 2' " +
                              quote("glb " + (dir / "plate.glb").string()),
                          player());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cancelled"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "plate.glb"));
}

TEST_F(ShareRender, EveryModeIntoAFolderBesideItsTable) {
    for (const char* format : {"glb", "html"}) {
        // The test does not create this folder, so the export has to. Each format gets its own,
        // which keeps the two tables apart.
        const fs::path folder = dir / format;
        const auto r = render(example("beam/beam.mdp") + " " +
                                  quote("export-modes " + folder.string() + " " + format),
                              player());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string name = std::string("modes.") + format;
        EXPECT_TRUE(fs::is_regular_file(folder / name));
        const std::string csv = read_file(folder / "modes.csv");
        EXPECT_EQ(csv.substr(0, csv.find('\n')), "mode,frequency_hz,damping_ratio,mpc,file");
        int rows = 0;
        // at is the newline before a row, so the header is skipped. The walk relies on the table
        // ending in a newline: there at + 1 equals the size and the loop stops.
        for (std::size_t at = csv.find('\n'); at + 1 < csv.size(); at = csv.find('\n', at + 1)) {
            const std::size_t end = csv.find('\n', at + 1);
            // Takes the last column, from behind the row's last comma up to its newline. With the
            // comma at 30 and the newline at 40, that is 40 - 30 - 1 = 9 characters, the length of
            // "modes.glb". All rows name the same file.
            EXPECT_EQ(csv.substr(csv.rfind(',', end) + 1, end - csv.rfind(',', end) - 1), name);
            ++rows;
        }
        EXPECT_EQ(rows, 8) << csv;
        EXPECT_NE(read_file(folder / "modes.json").find("\"file\":\"" + name + "\""),
                  std::string::npos);
    }
}

}  // namespace
