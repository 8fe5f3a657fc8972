// kinor-render end to end: the program run as a user runs it, with a script
// and actions, checked by exit status, standard output, standard error and
// the files it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/host/render_runner.h"
#include "tests/model/write_failure_support.h"

namespace {

namespace fs = std::filesystem;

using render_test::read_file;
using render_test::RunResult;

class RenderCli : public render_test::RenderRunner {
  protected:
    RunResult render(const std::string& args) const { return run(args); }
    std::string script(const std::string& name, const std::string& text) {
        const fs::path path = dir / name;
        std::ofstream(path) << text;
        return render_test::quote(path.string());
    }
};

const std::string tiny_script = std::string(KINOR_TEST_DATA) + "/host/tiny.script";

TEST_F(RenderCli, ModelInAFolderNamedWithQuotesAndSpacesOpens) {
    // The shell sees each quoted word whole, whatever characters the path holds.
    const fs::path folder = dir / "it's a \"beam\" $HOME";
    fs::create_directories(folder);
    for (const char* name : {"beam.mdp", "beam.xyz", "beam1.lin", "beam1.xyz"})
        fs::copy_file(fs::path(KINOR_SOURCE_DIR) / "examples" / "beam" / name, folder / name);
    const RunResult run =
        render(render_test::quote((folder / "beam.mdp").string()) + " 'command 32797' info " +
               render_test::quote("dump-model " + (folder / "model.json").string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("nodes: 84\n"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(folder / "model.json"));
}

TEST_F(RenderCli, TinyScriptRunsAndTheModelDumpShowsTheHostValues) {
    const fs::path json = dir / "model.json";
    const RunResult run = render(
        "--colors 0x112233,0x000000,0x00FF00,0xFFFFFF,0x00FFFF,0xFF0000 "
        "--folder /data/tests --test beam --number 7 --host-open --script '" +
        tiny_script + "' 'dump-model " + json.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("nodes: 0\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("result sources: none\n"), std::string::npos) << run.out;
    const std::string model = read_file(json);
    EXPECT_NE(model.find("\"colors\":[1122867,0,65280,16777215,65535,16711680]"), std::string::npos)
        << model;
    EXPECT_NE(model.find("\"project_folder\":\"/data/tests\""), std::string::npos);
    EXPECT_NE(model.find("\"base_name\":\"beam7#\""), std::string::npos);
    EXPECT_NE(model.find("\"host_open_request\":1"), std::string::npos);
    // Single View took effect, though nothing could be loaded.
    EXPECT_NE(model.find("\"view_mode\":11"), std::string::npos);
}

TEST_F(RenderCli, FailingActionStopsWithItsLineAndStatusOne) {
    struct Case {
        const char* options;
        const char* script_text;
        const char* stderr_part;
    };
    const Case cases[] = {
        {"--strain 0", "info\ncommand 32919\ninfo\n", "two.script:2: command 32919 is disabled"},
        {"--efdd 0", "# gated\n\ncommand 32976\n", "two.script:3: command 32976 is disabled"},
        {"", "command 40000\n", "two.script:1: command 40000 is disabled"},  // no handler at all
        {"", "key F9\n", "two.script:1: key takes Escape, Left, Right, Up, Down, F1, F2 or F5"},
        {"", "panel list 99\n", "two.script:1: the list has no item 99"},
        {"", "answer-color blue\n",
         "two.script:1: answer-color takes a colour 0xBBGGRR, not 'blue'"},
        // Nothing loaded: the paint shows the hint and serves no capture.
        {"", "save /nonexistent-folder/out.bmp\n", "two.script:1: no picture was saved"},
        {"", "jump 3\n", "two.script:1: unknown action 'jump'"},
        {"", "wait soon\n", "two.script:1: wait takes milliseconds"},
        {"", "resize 0 10\n", "two.script:1: the view size must be"},
        {"", "dump-model /nonexistent-folder/x.json\n", "two.script:1: cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script_text);
        const RunResult run =
            render(std::string(c.options) + " --script " + script("two.script", c.script_text));
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.stderr_part), std::string::npos) << run.err;
        // The actions before the failing one ran; none after it.
        const std::size_t infos = std::string(c.script_text).find("info") == 0 ? 1 : 0;
        std::size_t printed = 0;
        for (std::size_t at = run.out.find("parts:"); at != std::string::npos;
             at = run.out.find("parts:", at + 1))
            ++printed;
        EXPECT_EQ(printed, infos);
    }
}

TEST_F(RenderCli, GatedCommandsRunWhenTheHostAllowsThem) {
    const RunResult run = render("'command 32919' 'command 32976' 'command 32830'");
    EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(RenderCli, UnusableArgumentsGiveStatusTwo) {
    for (const char* args : {"--lang fr", "--size 0x600", "--size 800", "--colors 1,2,3",
                             "--colors 0x1000000,0,0,0,0,0", "--angles 1,2", "--efdd 2", "--folder",
                             "--unknown", "--script /nonexistent/script"}) {
        SCOPED_TRACE(args);
        const RunResult run = render(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("kinor-render: "), std::string::npos);
    }
}

const std::string beam_model = "'" + std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp'";

// save reports the file the module wrote: the dialog adds its default
// extension to a name without one, then the last character (a whole UTF-8
// character) becomes p.
TEST_F(RenderCli, SaveFindsTheFileByTheModulesOwnRule) {
    struct Case {
        const char* typed;
        const char* written;
    };
    const Case cases[] = {
        {"figure2", "figure2.bmp"},
        {"\xE5\x9B\xBE\xE7\x89\x87.\xE5\x9B\xBE", "\xE5\x9B\xBE\xE7\x89\x87.p"},
        {"plain.bmx", "plain.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const fs::path typed = dir / c.typed, written = dir / c.written;
        const RunResult run = render(beam_model + " 'save " + typed.string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("saved: " + written.string() + "\n"), std::string::npos) << run.out;
        EXPECT_EQ(read_file(written).substr(0, 2), "BM");
    }
}

// A failure message means a failed run, and the user's old file stays.
TEST_F(RenderCli, FailedSaveOrVideoGivesStatusOneAndKeepsTheOldFile) {
    const fs::path old_video = dir / "old.avi";
    std::ofstream(old_video, std::ios::binary) << "old video";
    const RunResult video =
        render(beam_model + " 'command 32830' 'answer-compressor No Such Codec' 'video " +
               old_video.string() + "'");
    EXPECT_EQ(video.status, 1);
    EXPECT_NE(video.err.find("the video export failed: AVIMakeCompressedStream Failure!"),
              std::string::npos)
        << video.err;
    EXPECT_EQ(read_file(old_video), "old video");

    kinor::test::SmallDisk disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string old_bitmap = disk.file("old.bmp");
    std::ofstream(old_bitmap, std::ios::binary) << "the user's good bitmap";
    const RunResult save = render(beam_model + " 'save " + old_bitmap + "'");
    EXPECT_EQ(save.status, 1);
    EXPECT_NE(save.err.find("Save Bitmap failed: "), std::string::npos) << save.err;
    EXPECT_EQ(read_file(old_bitmap), "the user's good bitmap");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(disk.path())) ++entries;
    EXPECT_EQ(entries, 1u) << "no fragment beside the old file";
}

TEST_F(RenderCli, ModelThatDoesNotOpenOrScriptThatIsNoFileGivesAFailingStatus) {
    // A model file that exists but does not open fails the run after the script.
    const fs::path broken = dir / "broken.mdp";
    std::ofstream(broken) << "garbage\n";
    const RunResult model = render("'" + broken.string() + "' info");
    EXPECT_EQ(model.status, 1);
    EXPECT_NE(model.err.find("cannot open the model " + broken.string()), std::string::npos)
        << model.err;
    // A model argument naming no file is an unusable argument.
    const RunResult absent = render("'" + (dir / "absent.mdp").string() + "' info");
    EXPECT_EQ(absent.status, 2);
    EXPECT_NE(absent.err.find((dir / "absent.mdp").string()), std::string::npos) << absent.err;
    const RunResult folder = render("--script '" + dir.string() + "'");
    EXPECT_EQ(folder.status, 2);
    EXPECT_NE(folder.err.find("cannot read script " + dir.string()), std::string::npos)
        << folder.err;
}

TEST_F(RenderCli, ScriptFromStandardInputAndChineseHost) {
    const RunResult run =
        render("--lang zh --hide-panel --size 64x48 --script - < " + script("in.script", "info\n"));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("modes: 0"), std::string::npos);
}

TEST_F(RenderCli, ModelArgumentOpensAsOpenAnimationFileDoes) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const fs::path json = dir / "model.json";
    const RunResult run =
        render("--folder '" + std::string(KINOR_SOURCE_DIR) + "/examples/beam' --test beam '" +
               beam + "' info 'dump-model " + json.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    // The window first looked for the host's test "beam#", which is not there.
    EXPECT_NE(run.out.find("message: kinor: Input geometry structure"), std::string::npos);
    EXPECT_NE(run.out.find("parts: 1\nnodes: 84\n"), std::string::npos) << run.out;
    const std::string model = read_file(json);
    EXPECT_NE(model.find("\"base_name\":\"beam\""), std::string::npos);
    EXPECT_NE(model.find("\"view_mode\":1"), std::string::npos);
    EXPECT_NE(model.find("\"current_mode\":1"), std::string::npos);
}

}  // namespace
