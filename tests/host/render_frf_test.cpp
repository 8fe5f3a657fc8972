// kinor-render with measured functions: a plate's FRFs (dataset 58 and 58b)
// open with the file or beside it (--frf), info tells what was read, peaks
// become the modes, the operating shape shows at any frequency of the band,
// the fill and the equations are chosen by actions, the function view is
// saved, and the nodes view tells measured nodes from filled ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/host/render_runner.h"
#include "tests/model/measured_fixture.h"

namespace {

using render_test::RunResult;

class RenderFrf : public render_test::RenderRunner {
  protected:
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name, std::ios::binary) << text;
        return quoted(name);
    }
};

TEST_F(RenderFrf, InfoListsTheFunctionsTheirKindsReferencesAndBand) {
    for (bool binary : {false, true}) {
        kinor::test::MeasuredPlate plate;
        plate.binary = binary;
        const RunResult r = run(write("plate.uff", plate.file()) + " info");
        ASSERT_EQ(r.status, 0) << r.err;
        for (const char* line : {"nodes: 35\n", "datasets read: 15 x1, 82 x1, 58 x12\n",
                                 "functions: 12\n", "functions FRF: 12\n", "references: 10:+z\n",
                                 "reference shown: 10:+z (12 response directions)\n",
                                 "band: 0 to 60 Hz\n", "fill: spline\n"})
            EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    }
}

TEST_F(RenderFrf, PeaksBecomeTheModesWithinALineOfTheBuiltResonances) {
    kinor::test::MeasuredPlate plate;
    const RunResult r = run(write("plate.uff", plate.file()) + " 'peaks 3' info");
    ASSERT_EQ(r.status, 0) << r.err;
    for (std::size_t k = 0; k < plate.modes.size(); ++k) {
        const std::string head = "peak " + std::to_string(k + 1) + ": ";
        const std::size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << r.out;
        const double hz = std::strtod(r.out.c_str() + at + head.size(), nullptr);
        EXPECT_NEAR(hz, plate.modes[k].hz, plate.line_step) << r.out;
    }
    EXPECT_NE(r.out.find("modes: 3\nmode 1: 11.99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pseudo-modes from peaks: 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nodes measured 12, interpolated 23, fixed 0"), std::string::npos)
        << r.out;
}

TEST_F(RenderFrf, FunctionsOfAnotherFileOpenBesideTheGeometry) {
    kinor::test::MeasuredPlate plate;
    plate.with_functions = false;
    const std::string geometry = write("plate.uff", plate.file());
    plate.with_functions = true;
    const std::string functions = write("frf.uff", plate.functions());
    const RunResult r = run(geometry + " --frf " + functions + " 'ods 27' info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("functions: 12\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("operating shape at 27 Hz\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("mode 1: 27 Hz, 0 %"), std::string::npos) << r.out;
}

struct Refusal {
    const char* name;
    std::string actions;
    const char* said;
};

TEST_F(RenderFrf, UnusableRequestsFailTheRunWithTheirReason) {
    kinor::test::MeasuredPlate plate;
    const std::string file = write("plate.uff", plate.file());
    write("loop.eqn", "# a loop\n4:z = 7:z\n7:z = 0.5*4:z + 0.5*1:z\n");
    write("unknown.eqn", "4:z = 99:z\n");
    const Refusal cases[] = {
        {"outside the band", "'ods 75'", "75 Hz lies outside the band 0 to 60 Hz"},
        {"not a frequency", "'ods fast'", "ods takes a frequency in Hz, not 'fast'"},
        {"unknown fill", "'fill cubic'", "The fill cubic is none of none, spline, idw, shape"},
        {"loop", "'equations " + (dir / "loop.eqn").string() + "'",
         "loop.eqn, line 2: the equations for 4:z lead back to it (a loop)"},
        {"unknown node", "'equations " + (dir / "unknown.eqn").string() + "'",
         "unknown.eqn, line 1: node 99 does not exist"},
        {"no such reference", "'reference 2'", "The functions have no reference 2"},
    };
    for (const Refusal& c : cases) {
        const RunResult r = run(file + " " + c.actions);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.name << ": " << r.err;
    }
    // Without functions the measured actions say so.
    plate.with_functions = false;
    const RunResult r = run(write("bare.uff", plate.file()) + " 'ods 10'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No functions are loaded"), std::string::npos) << r.err;
}

TEST_F(RenderFrf, ABrokenFunctionDatasetIsNamedAndTheFileNotOpened) {
    kinor::test::MeasuredPlate plate;
    std::string text = plate.file();
    // The first function's ordinate type becomes 3, which is no precision.
    const std::size_t at = text.find("         5       601         1");
    ASSERT_NE(at, std::string::npos);
    text[at + 9] = '3';
    const RunResult r = run(write("plate.uff", text) + " info");
    EXPECT_NE(r.out.find("dataset 58, line 63: the ordinate data type 3 is none of 2, 4, 5, 6"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("functions:"), std::string::npos) << r.out;
}

TEST_F(RenderFrf, SweepFillEquationsAndTheFunctionViewRun) {
    kinor::test::MeasuredPlate plate;
    // Node 2 has no function: fixed in every direction; node 3 follows 1 and 4.
    write("fixed.eqn", "2:x = 0\n2:y = 0\n2:z = 0\n3:z = 0.5*1:z + 0.5*4:z\n");
    const RunResult r =
        run(write("plate.uff", plate.file()) + " 'ods-sweep 10 14 0.5' 'fill shape' 'fill idw'" +
            " 'equations " + (dir / "fixed.eqn").string() + "' 'save-frf " +
            (dir / "frf.png").string() + "' info 'ods off' info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("operating shape at 14 Hz\nfill: idw\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("nodes measured 12, interpolated 22, fixed 1"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("equations: 4 from"), std::string::npos) << r.out;
    const std::string png = render_test::read_file(dir / "frf.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // After "ods off" the file's (absent) fitted modes are back.
    EXPECT_NE(r.out.rfind("modes: 0\n"), std::string::npos) << r.out;
}

// The pixels of a 24-bit BMP with the given blue, green, red bytes.
long count_pixels(const std::string& bmp, unsigned char b, unsigned char g, unsigned char r) {
    if (bmp.size() < 54) return -1;
    const auto u32 = [&](std::size_t at) {
        return static_cast<long>(
            static_cast<unsigned char>(bmp[at]) | static_cast<unsigned char>(bmp[at + 1]) << 8 |
            static_cast<unsigned char>(bmp[at + 2]) << 16 |
            static_cast<unsigned long>(static_cast<unsigned char>(bmp[at + 3])) << 24);
    };
    const long offset = u32(10), width = u32(18), height = u32(22);
    const long row = (width * 3 + 3) / 4 * 4;
    long count = 0;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const std::size_t p = static_cast<std::size_t>(offset + y * row + x * 3);
            if (p + 2 < bmp.size() && static_cast<unsigned char>(bmp[p]) == b &&
                static_cast<unsigned char>(bmp[p + 1]) == g &&
                static_cast<unsigned char>(bmp[p + 2]) == r)
                ++count;
        }
    return count;
}

TEST_F(RenderFrf, NodesViewDrawsInterpolatedNodesInTheirOwnColour) {
    kinor::test::MeasuredPlate plate;
    const std::string file = write("plate.uff", plate.file());
    // Before any shape is worked out every node counts as measured.
    RunResult r =
        run(file + " 'command 32772' 'wait 50' 'save " + (dir / "before.bmp").string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(file + " 'ods 27' 'command 32772' 'wait 50' 'save " + (dir / "after.bmp").string() +
            "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The interpolated colour (0.25, 0.55, 1.0) as bytes.
    const long before = count_pixels(render_test::read_file(dir / "before.bmp"), 255, 140, 64);
    const long after = count_pixels(render_test::read_file(dir / "after.bmp"), 255, 140, 64);
    EXPECT_EQ(before, 0);
    EXPECT_GT(after, 0);
}

}  // namespace

namespace {

TEST_F(RenderFrf, MenuCommandsChooseTheFillAndThePeaks) {
    kinor::test::MeasuredPlate plate;
    const RunResult r = run(write("plate.uff", plate.file()) +
                            " 'command 34172' 'command 34174' info 'command 34175' info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("modes: 3\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("pseudo-modes from peaks: 3\nfill: idw\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.rfind("modes: 0\n"), std::string::npos) << r.out;
    // Without functions the peaks and fitted modes are disabled.
    plate.with_functions = false;
    const RunResult bare = run(write("bare.uff", plate.file()) + " 'command 34174'");
    EXPECT_EQ(bare.status, 1);
    EXPECT_NE(bare.err.find("command 34174 is disabled"), std::string::npos) << bare.err;
}

}  // namespace

namespace {

TEST_F(RenderFrf, PseudoModesAreWrittenAsModesByTheExports) {
    kinor::test::MeasuredPlate plate;
    const std::string out = (dir / "peaks.uff").string();
    RunResult r = run(write("plate.uff", plate.file()) + " 'peaks 2' 'export-uff " + out + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    r = run(quoted("peaks.uff") + " info");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("modes: 2\nmode 1: 11.99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nmode 2: 26.99"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("complex"), std::string::npos) << r.out;
}

}  // namespace
