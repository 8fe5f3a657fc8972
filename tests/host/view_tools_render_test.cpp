// The view tools through kinor-render, in saved pictures: the colour
// legend's bar, outline and texts; the viewing directions against the same
// angles given by --angles; Ctrl+click picking and its mark; the zoom about
// the pointer; Fit All; shaded planes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "render/color_legend.h"
#include "render/color_map.h"
#include "render/label_places.h"
#include "tests/host/render_runner.h"

namespace {

namespace fs = std::filesystem;
using render_test::example;
using render_test::quote;

struct Rgb8 {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

// A 24-bit BMP as kinor writes it: rows bottom-up, each padded to 4 bytes.
struct Picture {
    int width = 0, height = 0;
    std::string bytes;
    // Pixel x, row y counted from the bottom (as GL counts).
    Rgb8 at(int x, int y) const {
        const int stride = (width * 3 + 3) / 4 * 4;
        const std::size_t at = 54 + static_cast<std::size_t>(y) * stride + x * 3;
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
        return {byte(at + 2), byte(at + 1), byte(at)};
    }
};

Picture read_picture(const fs::path& path) {
    Picture p;
    p.bytes = render_test::read_file(path);
    if (p.bytes.size() < 54) return p;
    const auto le32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = v << 8 | static_cast<unsigned char>(p.bytes[at + k]);
        return static_cast<int>(v);
    };
    p.width = le32(18);
    p.height = le32(22);
    return p;
}

bool near(const Rgb8& a, const Rgb8& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb8 expected_map_color(float value, int style, int direction) {
    const kinor::Rgba c = kinor::color_for_value(value, style, direction);
    const auto channel = [](float v) {
        return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {channel(c.red), channel(c.green), channel(c.blue)};
}

class ViewTools : public render_test::RenderRunner {
  protected:
    Picture render(const std::string& args, const std::string& name) {
        const fs::path path = dir / (name + ".bmp");
        const render_test::RunResult result = run(args + " " + quote("save " + path.string()));
        EXPECT_EQ(result.status, 0) << result.err;
        last_out = result.out;
        return read_picture(path);
    }
    std::string last_out;
};

TEST_F(ViewTools, LegendShowsTheMapsColoursItsOutlineAndTicksAndCanBeSwitchedOff) {
    struct Case {
        int style;
        const char* direction_command;  // colour direction
        bool one_direction;
    };
    const Case cases[] = {
        {4, "command 32831", false}, {4, "command 32832", true}, {5, "command 32831", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + c.direction_command);
        const std::string args = example("plate/plate.mdp") + " " +
                                 quote("command " + std::to_string(32820 + c.style)) + " " +
                                 quote(c.direction_command) + " 'command 32797'";
        const Picture on = render(args, "on");
        ASSERT_EQ(on.width, 800);
        const kinor::LegendLayout layout = kinor::color_legend_layout(
            kinor::label_area_pixels(kinor::LabelArea::whole, 800, 600), c.one_direction);
        const kinor::PixelBox& bar = layout.bar;
        ASSERT_FALSE(bar.empty());
        const int middle = (bar.x0 + bar.x1) / 2;
        for (int row = bar.y0; row < bar.y1; row += 7) {
            const Rgb8 expected =
                expected_map_color(kinor::legend_row_value(layout, row, c.one_direction), c.style,
                                   c.one_direction ? 1 : 0);
            EXPECT_TRUE(near(on.at(middle, row), expected, 1)) << "row " << row;
        }
        // The outline in the text colour (white on the black background).
        const Rgb8 white{255, 255, 255};
        EXPECT_EQ(on.at(bar.x0 - 1, (bar.y0 + bar.y1) / 2), white);
        EXPECT_EQ(on.at(middle, bar.y1), white);
        // Each tick's label puts white pixels left of the bar on its rows.
        for (const kinor::LegendTick& tick : layout.ticks) {
            int ink = 0;
            for (int y = tick.row - 8; y <= tick.row + 8; ++y)
                for (int x = bar.x0 - 60; x < bar.x0 - 3; ++x) ink += on.at(x, y) == white;
            EXPECT_GT(ink, 5) << tick.label;
        }
        // Switched off, the bar's place shows no map colours.
        const Picture off = render(args + " 'command 34163'", "off");
        int same = 0;
        for (int row = bar.y0; row < bar.y1; ++row)
            same += off.at(middle, row) == on.at(middle, row);
        EXPECT_LT(same, (bar.y1 - bar.y0) / 4);
    }
}

TEST_F(ViewTools, LegendStaysInsideTheTopRightQuadrantOfTheLayoutsOfFour) {
    const Picture p = render(
        example("plate/plate.mdp") + " 'command 32824' 'command 32802' 'command 32797'", "multi");
    const kinor::LegendLayout layout = kinor::color_legend_layout(
        kinor::label_area_pixels(kinor::LabelArea::top_right, 800, 600), false);
    ASSERT_FALSE(layout.bar.empty());
    EXPECT_GT(layout.bar.y0, 300);
    const int middle = (layout.bar.x0 + layout.bar.x1) / 2;
    const Rgb8 top =
        expected_map_color(kinor::legend_row_value(layout, layout.bar.y1 - 1, false), 4, 0);
    EXPECT_TRUE(near(p.at(middle, layout.bar.y1 - 1), top, 1));
}

TEST_F(ViewTools, EachViewingDirectionShowsWhatItsAnglesShow) {
    struct Case {
        unsigned command;
        const char* angles;
    };
    const Case cases[] = {{34155, "270,0,0"},   {34156, "270,0,180"}, {34157, "270,0,90"},
                          {34158, "270,0,270"}, {34159, "0,0,0"},     {34160, "180,0,0"},
                          {34161, "305,0,315"}};
    // The frame of three parts, its planes in their own colours, still.
    const std::string model = example("frame/hg8#.mdp") + " 'command 32823' 'command 32797'";
    std::vector<std::string> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Picture by_command =
            render(model + " " + quote("command " + std::to_string(c.command)), "command");
        const Picture by_angles =
            render(std::string("--angles ") + c.angles + " " + model, "angles");
        ASSERT_GT(by_command.bytes.size(), 54u);
        EXPECT_TRUE(by_command.bytes == by_angles.bytes);
        pictures.push_back(by_command.bytes);
    }
    // Front, left, top and isometric show four different pictures (the
    // frame is symmetric: back, right and bottom mirror them).
    const std::size_t distinct[] = {0, 2, 4, 6};
    for (std::size_t i : distinct)
        for (std::size_t j : distinct)
            if (i < j) {
                EXPECT_FALSE(pictures[i] == pictures[j]) << i << " " << j;
            }
}

TEST_F(ViewTools, CtrlClickPicksTheNodeMarksItAndTheWheelZoomsAboutThePointer) {
    // The plate's node 1 (the origin) stands at (222, 477) in the window in
    // the default view; a pick a pixel off still finds it.
    const std::string model = example("plate/plate.mdp") + " 'command 32824' 'command 32797' paint";
    const Picture picked = render(model + " 'pick 223 476'", "picked");
    EXPECT_NE(last_out.find("pick: Node 1, part 1: x 0, y 0, z 0; mode 1: |d| "), std::string::npos)
        << last_out;
    // The mark: red pixels around the node, rows counted from the bottom.
    int red = 0;
    for (int y = 600 - 477 - 4; y <= 600 - 477 + 4; ++y)
        for (int x = 222 - 4; x <= 222 + 4; ++x) red += picked.at(x, y) == Rgb8{255, 0, 0};
    EXPECT_GE(red, 25);

    const render_test::RunResult nothing = run(model + " 'pick 400 30'");
    EXPECT_NE(nothing.out.find("pick: No node within 8 pixels of the click"), std::string::npos)
        << nothing.out;

    // Eight notches about the node leave it under the pointer.
    const render_test::RunResult zoomed = run(
        model + " 'wheel 8 222 477' paint 'pick 222 477' 'wheel -3 222 477' paint 'pick 222 477'");
    ASSERT_EQ(zoomed.status, 0) << zoomed.err;
    std::size_t at = 0, picks = 0;
    while ((at = zoomed.out.find("pick: Node 1, part 1", at)) != std::string::npos) {
        ++picks;
        ++at;
    }
    EXPECT_EQ(picks, 2u) << zoomed.out;
    // About the centre instead (the old zoom) the node would have moved away.
    const render_test::RunResult centred = run(model +
                                               " 'command 32809' 'command 32809' "
                                               "'command 32809' 'command 32809' "
                                               "'command 32809' paint 'pick 222 477'");
    EXPECT_EQ(centred.out.find("pick: Node 1,"), std::string::npos) << centred.out;
}

TEST_F(ViewTools, FitAllFillsTheViewWithTheStructure) {
    // Far out first: twenty steps smaller, then Fit All. Style 3 has no legend.
    std::string args = example("yuxi/yuxi.mdp") + " 'command 32823' 'command 32797'";
    for (int k = 0; k < 20; ++k) args += " 'command 32810'";
    const Picture small = render(args, "small");
    const Picture fitted = render(args + " 'command 34162'", "fitted");
    const auto box = [](const Picture& p) {
        const Rgb8 background = p.at(5, p.height / 2);
        int x0 = p.width, x1 = -1, y0 = p.height, y1 = -1;
        // Inside the border, above the watermark's rows.
        for (int y = 24; y < p.height - 2; ++y)
            for (int x = 2; x < p.width - 2; ++x)
                if (!(p.at(x, y) == background)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        return std::array<int, 4>{x0, y0, x1, y1};
    };
    const auto before = box(small), after = box(fitted);
    ASSERT_GE(after[2], after[0]);
    const int w = after[2] - after[0] + 1, h = after[3] - after[1] + 1;
    EXPECT_TRUE(w >= 0.8 * 800 || h >= 0.8 * 600) << w << " x " << h;
    EXPECT_LE(w, 800);
    EXPECT_GT(w, 2 * (before[2] - before[0] + 1));
    // Centred: about as much room on either side of the tighter axis.
    if (w >= 0.8 * 800) {
        EXPECT_LE(std::abs(after[0] - (799 - after[2])), 12);
    }
}

TEST_F(ViewTools, ShadedPlanesDarkenByTheirTurnAwayFromTheViewer) {
    // The bowl, style 3: planes in their own colours, no legend.
    const std::string args = example("yuxi/yuxi.mdp") + " 'command 32823' 'command 32797'";
    const Picture flat = render(args, "flat");
    const Picture shaded = render(args + " 'command 34164'", "shaded");
    ASSERT_EQ(flat.bytes.size(), shaded.bytes.size());
    int darker = 0, brighter = 0;
    for (int y = 0; y < flat.height; ++y)
        for (int x = 0; x < flat.width; ++x) {
            const Rgb8 a = flat.at(x, y), b = shaded.at(x, y);
            const int before = a.r + a.g + a.b, after = b.r + b.g + b.b;
            if (after + 3 < before) ++darker;
            if (after > before + 3) ++brighter;
        }
    // A curved shell shows many shades; the light at the viewer never adds.
    EXPECT_GT(darker, 2000);
    EXPECT_LT(brighter, 50);
}

TEST_F(ViewTools, ScaleDrawsPicturesOfMorePixelsWithLargerTextsAndThinLines) {
    const std::string args = example("yuxi/yuxi.mdp") + " 'command 32823' 'command 32797'";
    const Picture one = render(args, "one");
    const Picture two = render("--scale 2 " + args, "two");
    ASSERT_EQ(one.width, 800);
    ASSERT_EQ(two.width, 1600);
    ASSERT_EQ(two.height, 1200);
    const Rgb8 black{0, 0, 0}, white{255, 255, 255};
    // The border is still one pixel wide: column 1 is background where no
    // label or structure reaches.
    int border = 0, beside = 0;
    for (int y = 0; y < two.height; ++y) {
        border += two.at(0, y) == white;
        beside += two.at(1, y) == white;
    }
    EXPECT_EQ(border, two.height);
    EXPECT_LT(beside, 4);
    // The watermark's ink rows (the bottom rows, white) are twice as tall.
    const auto ink_rows = [&](const Picture& p) {
        int rows = 0;
        for (int y = 2; y < p.height / 10; ++y) {
            bool ink = false;
            for (int x = p.width / 3; x < 2 * p.width / 3 && !ink; ++x) ink = p.at(x, y) == white;
            rows += ink;
        }
        return rows;
    };
    EXPECT_NEAR(ink_rows(two), 2 * ink_rows(one), 3);
    // The bowl spans twice the pixels.
    const auto span = [&](const Picture& p) {
        int x0 = p.width, x1 = -1;
        for (int x = 2; x < p.width - 2; ++x)
            if (!(p.at(x, p.height / 2) == black)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        return x1 - x0 + 1;
    };
    EXPECT_NEAR(span(two), 2 * span(one), 4);

    for (const char* bad : {"0", "5", "two"}) {
        const render_test::RunResult result = run(std::string("--scale ") + bad + " info");
        EXPECT_EQ(result.status, 2) << bad;
        EXPECT_NE(result.err.find("--scale takes 1 to 4"), std::string::npos) << result.err;
    }
}

}  // namespace
