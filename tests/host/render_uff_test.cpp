// kinor-render with universal files: a .unv or .uff named on the command
// line opens as Open Animation File would, `info` tells what was read, and
// export-uff and convert write the open model.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/host/render_runner.h"
#include "tests/model/write_failure_support.h"

namespace {

namespace fs = std::filesystem;

using render_test::RunResult;

class RenderUff : public render_test::RenderRunner {
  protected:
    RunResult render(const std::string& arguments) const { return run(arguments); }
};

const std::string data = std::string(KINOR_TEST_DATA) + "/uff/";

TEST_F(RenderUff, UnvFileOpensAndInfoTellsWhatWasRead) {
    const RunResult run = render("'" + data + "modes_55_normal.unv' 'command 32797' info");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("nodes: 2\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("modes: 2\nmode 1: 12.25 Hz, 1 %"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nmode 2: 42.5 Hz, 2 %"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("datasets read: 15 x1, 55 x3"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("shapes skipped: velocity"), std::string::npos) << run.out;
    // The notice about the two kinds is shown once, as a message box.
    EXPECT_NE(run.out.find("displacement is shown"), std::string::npos) << run.out;
}

TEST_F(RenderUff, ExportAndConvertWriteFilesThatOpenAgain) {
    const std::string uff = (dir / "beam.uff").string();
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    RunResult run = render("'" + beam + "' 'export-uff " + uff + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    run = render("'" + uff + "' info 'convert " + (dir / "native").string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("nodes: 84\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("modes: 8\n"), std::string::npos) << run.out;
    for (const char* name : {"beam.xyz", "beam1.xyz", "beam1.lin", "beam.mdp"})
        EXPECT_TRUE(fs::exists(dir / "native" / name)) << name;
    run = render("'" + (dir / "native" / "beam.mdp").string() + "' info");
    EXPECT_NE(run.out.find("nodes: 84\n"), std::string::npos) << run.out;
}

TEST_F(RenderUff, AnUnwritableExportFailsTheRun) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const RunResult run = render("'" + beam + "' 'export-uff /nonexistent-folder/x.uff'");
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find("/nonexistent-folder/x.uff"), std::string::npos) << run.err;
}

// convert into a folder that holds an earlier conversion of the same name,
// on a disk that fills during the new one: the earlier files stay as they
// were, all of them, with nothing beside them (not the new geometry with the
// old modes).
TEST_F(RenderUff, ConvertOnAFullDiskKeepsTheEarlierFilesWhole) {
    kinor::test::SmallDisk disk(48 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string out = disk.file("out");
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    RunResult run = render("'" + beam + "' 'convert " + out + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto contents = [&] {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& e : fs::directory_iterator(out)) {
            std::ifstream in(e.path(), std::ios::binary);
            files.emplace_back(e.path().filename().string(),
                               std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    const auto before = contents();
    ASSERT_EQ(before.size(), 4u);

    // A larger model under the same name: its files do not fit beside the old.
    const fs::path source = dir / "larger";
    fs::create_directories(source);
    const std::string shell = std::string(KINOR_SOURCE_DIR) + "/examples/shell/";
    for (const char* suffix : {".mdp", ".xyz", "1.lin", "1.xyz"})
        fs::copy_file(shell + "shell" + suffix, source / (std::string("beam") + suffix));
    run = render("'" + (source / "beam.mdp").string() + "' 'convert " + out + "'");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("No space left on device"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(out + "/beam"), std::string::npos) << run.err;
    EXPECT_EQ(contents(), before);
}

// Every export whose target is a FIFO (or a device) refuses it, naming it,
// and leaves it as it was: nothing of kinor renames over a node that is
// not a regular file.
TEST_F(RenderUff, ExportsRefuseATargetThatIsNoRegularFile) {
    const std::string beam = std::string(KINOR_SOURCE_DIR) + "/examples/beam/beam.mdp";
    const char* actions[] = {"save", "save-png", "export-uff", "dump-model",      "gif",
                             "mp4",  "video",    "copy",       "dump-frame 0.5 0"};
    const char* extensions[] = {".bmp", ".png", ".uff", ".json", ".gif",
                                ".mp4", ".avi", ".bmp", ".json"};
    for (std::size_t k = 0; k < std::size(actions); ++k) {
        const std::string fifo =
            (dir / (std::string("pipe") + std::to_string(k) + extensions[k])).string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const RunResult run = render("'" + beam + "' '" + actions[k] + " " + fifo + "'");
        const std::string said = run.out + run.err;
        EXPECT_EQ(run.status, 1) << actions[k] << "\n" << said;
        EXPECT_NE(said.find(fifo), std::string::npos) << actions[k] << "\n" << said;
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << actions[k] << "\n" << said;
        EXPECT_TRUE(fs::is_fifo(fifo)) << actions[k];
    }
}

}  // namespace
