// kinor-render with universal files: a .unv or .uff named on the command
// line opens as Open Animation File would, `info` tells what was read, and
// export-uff and convert write the open model.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/host/render_runner.h"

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

}  // namespace
