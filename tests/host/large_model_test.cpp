// kinor-render on a generated model larger than the line table and plane
// arrays used to hold: it opens without a message and every line is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr int side = 120;  // plate: 14 400 nodes, 28 800 line entries, 14 161 planes

using render_test::read_file;

// A straight beam of segments + 1 nodes along x drawn as separate segments
// (two entries each, 2 * segments in all); the line file keeps the first
// line_entries of them.
void write_beam(const fs::path& folder, int segments, int line_entries) {
    fs::create_directories(folder);
    const std::string base = (folder / "plate").string();
    std::ofstream(base + ".xyz") << "1\n1 " << segments + 1 << " " << line_entries
                                 << "\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n";
    std::ofstream nodes(base + "1.xyz");
    for (int i = 0; i <= segments; ++i) nodes << i << " 0 0\n";
    std::ofstream lines(base + "1.lin");
    for (int e = 0; e < line_entries; ++e) lines << (e % 2 == 0 ? -(e / 2 + 1) : e / 2 + 2) << "\n";
    std::ofstream mdp(base + ".mdp");
    mdp << "1 " << segments + 1 << "\n12.5\n0.01\n";
    for (int i = 0; i <= segments; ++i) mdp << "0 " << (i % 100) / 100.0 << " 0\n";
}

// A flat plate of side x side nodes: every row, then every column, one
// polyline; the first line_entries entries of that table are kept. With
// planes, one grey quad per grid cell.
void write_plate(const fs::path& folder, int line_entries, bool planes) {
    fs::create_directories(folder);
    const std::string base = (folder / "plate").string();
    std::ofstream(base + ".xyz") << "1\n1 " << side * side << " " << line_entries
                                 << "\n0\n0 0 0\n1 0 0 0 1 0 0 0 1\n";
    std::ofstream nodes(base + "1.xyz");
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c) nodes << c << " " << r << " 0\n";
    std::ofstream lines(base + "1.lin");
    int written = 0;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side && written < line_entries; ++c, ++written)
            lines << (c == 0 ? -1 : 1) * (r * side + c + 1) << "\n";
    for (int c = 0; c < side; ++c)
        for (int r = 0; r < side && written < line_entries; ++r, ++written)
            lines << (r == 0 ? -1 : 1) * (r * side + c + 1) << "\n";
    if (planes) {
        const int cells = (side - 1) * (side - 1);
        std::ofstream pcl(base + ".pcl");
        pcl << cells << "\n" << 4 * cells;
        for (int r = 0; r + 1 < side; ++r)
            for (int c = 0; c + 1 < side; ++c) {
                const int n = r * side + c + 1;
                pcl << "\n4 808080 " << n << " " << n + 1 << " " << n + side + 1 << " " << n + side;
            }
    }
    std::ofstream mdp(base + ".mdp");
    mdp << "1 " << side * side << "\n12.5\n0.01\n";
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            mdp << "0 0 " << (c * (side - 1 - c) * r * (side - 1 - r)) / 1e6 << "\n";
}

// Pixels of a 24-bit BMP file that differ from its commonest colour (the
// background).
long lit_pixels(const fs::path& bmp) {
    const std::string data = read_file(bmp);
    if (data.size() < 54) return -1;
    const auto u32 = [&](int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(data[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(data[at + 3])) << 24;
    };
    const std::size_t offset = u32(10);
    std::map<std::string, long> colours;
    long all = 0;
    for (std::size_t p = offset; p + 3 <= data.size(); p += 3, ++all) ++colours[data.substr(p, 3)];
    long commonest = 0;
    for (const auto& [colour, count] : colours) commonest = std::max(commonest, count);
    return all - commonest;
}

class LargeModel : public render_test::RenderRunner {
  protected:
    // kinor-render on the generated model in `folder` with these actions.
    render_test::RunResult render(const fs::path& folder, const std::string& actions) const {
        return run(render_test::quote((folder / "plate.mdp").string()) + " " + actions);
    }
};

TEST_F(LargeModel, LineTableBeyondTwentyThousandEntriesOpensAndIsDrawnWhole) {
    // Enough nodes for the deformation to run on several threads, which must
    // not outlive the module's unload at exit.
    const int segments = 40000, all = 2 * segments;
    write_beam(dir / "all", segments, all);
    write_beam(dir / "cut", segments, 20000);
    // Positive shape: a still picture of the lines.
    const std::string actions = "'command 32797' info 'save ";
    const render_test::RunResult whole =
        render(dir / "all", actions + (dir / "all.bmp").string() + "'");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_EQ(whole.err, "");
    EXPECT_NE(whole.out.find("lines: " + std::to_string(all) + "\n"), std::string::npos)
        << whole.out;
    EXPECT_EQ(whole.out.find("exceeds"), std::string::npos) << whole.out;
    const render_test::RunResult cut =
        render(dir / "cut", actions + (dir / "cut.bmp").string() + "'");
    ASSERT_EQ(cut.status, 0) << cut.err;
    // The last third of the beam, drawn by the entries past 20 000, adds its
    // pixels to the picture.
    const long lit_all = lit_pixels(dir / "all.bmp"), lit_cut = lit_pixels(dir / "cut.bmp");
    EXPECT_GT(lit_cut, 0);
    EXPECT_GT(lit_all, lit_cut + 50) << lit_all << " against " << lit_cut;
}

TEST_F(LargeModel, PlanesAndLinesOfALargeModelOpenAndDraw) {
    write_plate(dir / "planes", 2 * side * side, true);
    const render_test::RunResult run =
        render(dir / "planes", "'command 32797' info 'save " + (dir / "planes.bmp").string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find("exceeds"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("planes: " + std::to_string((side - 1) * (side - 1)) + "\n"),
              std::string::npos)
        << run.out;
    EXPECT_GT(lit_pixels(dir / "planes.bmp"), 10000);
}

}  // namespace
