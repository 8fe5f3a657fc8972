// The MAC picture: cell colours and values at known cells, the pairs
// framed, the click's cell, and the picture fitted into a view.
#include "compare/mac_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace kinor::compare {
namespace {

// Every code point a solid 5 x 7 box on the baseline, 6 pixels apart.
struct BoxGlyphs final : PictureGlyphs {
    // One byte per glyph row. 0xF8 is 11111000 in binary, so the five high bits cover the box's
    // width of 5.
    std::array<std::uint8_t, 7> rows{};
    GlyphImage box;
    BoxGlyphs() {
        rows.fill(0xF8);
        box.width = 5;
        box.height = 7;
        box.origin_x = 0;
        box.origin_y = 0;
        box.advance = 6;
        box.rows = rows;
    }
    // The code point is ignored and the answer is never null. The pointer leads into this object,
    // so the glyphs must outlive whatever keeps it.
    const GlyphImage* glyph(char32_t) override { return &box; }
    int line_height() const override { return 12; }
};

struct Fixture {
    ModeSet a, b;
    MacMatrix mac;
    Pairing pairing;
    Fixture() {
        a.resize(1, 3, false);
        b.resize(1, 3, false);
        a.frequency = {10.0, 20.0, 30.0};
        b.frequency = {11.0, 19.0, 33.0};
        mac.rows = 3;
        mac.cols = 3;
        // The diagonal 0.95, 0.80, 0.5 is the largest value of its row and its column, so the
        // expected pairs are unambiguous. 0.11 and 0.05 lie on either side of the 0.1 text limit,
        // and NAN stands for a cell without a value.
        mac.values = {0.95, 0.05, 0.0,  //
                      0.30, 0.80, NAN,  //
                      0.0,  0.11, 0.5};
        pairing = pair_modes(mac, a, b);
    }
    // The input only points at the fixture's members, so the fixture has to stay alive while a
    // picture is drawn from it.
    MacPictureInput input() const { return {&mac, &a, &b, &pairing, "MAC", true}; }
};

TEST(MacPicture, CellsValuesAndPairs) {
    const Fixture f;
    BoxGlyphs glyphs;
    const MacPicture picture = draw_mac_picture(f.input(), glyphs);
    const MacPictureLayout& l = picture.layout;
    // The pixel offsets used below, such as 12 and 14, are meant for cells of 32 pixels, hence a
    // stop here if the size differs.
    ASSERT_EQ(l.cell, 32);
    ASSERT_TRUE(l.values_shown);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(l.width) * l.height * 3);
    const std::vector<std::pair<int, int>> paired = {{0, 0}, {1, 1}, {2, 2}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            SCOPED_TRACE("cell " + std::to_string(i) + "," + std::to_string(j));
            const double v = f.mac.at(i, j);
            // The column j moves x and the row i moves y, the reverse of the order in at(i, j).
            const int x = l.cells_left + j * l.cell, y = l.cells_top + i * l.cell;
            // Above the text line: the cell's own colour.
            EXPECT_EQ(picture.rgb_at(x + 12, y + 4), mac_cell_color(v));
            // Across the middle: the value's text where it is above 0.1.
            const std::uint32_t middle = picture.rgb_at(x + 12, y + 14);
            if (std::isfinite(v) && v > 0.1)
                EXPECT_NE(middle, mac_cell_color(v));
            else
                EXPECT_EQ(middle, mac_cell_color(v));
            // Comparing with the flag tests both ways: a diagonal cell must have the frame colour
            // on its left edge, and the other cells must not.
            const bool framed = std::ranges::count(paired, std::make_pair(i, j)) == 1;
            EXPECT_EQ(picture.rgb_at(x, y + 12) == 0x0050FF, framed);
        }
    EXPECT_EQ(mac_cell_color(0.0), 0xFFFFFFu);
    EXPECT_EQ(mac_cell_color(1.0), 0x820000u);
    EXPECT_EQ(mac_cell_color(NAN), 0xB4B4B4u);
    // The text is a whole percentage without a sign: 0.873 gives 87.
    EXPECT_EQ(cell_text(0.873), "87");
    EXPECT_EQ(cell_text(1.0), "100");
    // The colour bar: dark at the top, white at the bottom.
    EXPECT_EQ(picture.rgb_at(l.bar_left + 8, l.cells_top + 1), mac_cell_color(1.0 - 1.0 / 99.0));
    EXPECT_GT(l.table_left, l.bar_left);
}

TEST(MacPicture, ClickFindsTheCell) {
    const Fixture f;
    BoxGlyphs glyphs;
    const MacPictureLayout l = draw_mac_picture(f.input(), glyphs).layout;
    struct Case {
        int x, y;
        std::optional<std::pair<int, int>> cell;
    };
    // The answer is row first. With cells of 32, the second point lies 69 pixels right and 52
    // down, so column 69 / 32 = 2 and row 52 / 32 = 1. The right and bottom edges are exclusive: 3
    // * 32 is already outside.
    const std::vector<Case> cases = {
        {l.cells_left + 1, l.cells_top + 1, std::make_pair(0, 0)},
        {l.cells_left + 2 * l.cell + 5, l.cells_top + l.cell + 20, std::make_pair(1, 2)},
        {l.cells_left - 1, l.cells_top + 5, std::nullopt},
        {l.cells_left + 3 * l.cell, l.cells_top + 5, std::nullopt},
        {l.cells_left + 5, l.cells_top + 3 * l.cell, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(mac_cell_at(l, c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(MacPicture, FitsIntoAView) {
    const Fixture f;
    BoxGlyphs glyphs;
    const MacPicture picture = draw_mac_picture(f.input(), glyphs, 640, 480);
    EXPECT_EQ(picture.layout.width, 640);
    EXPECT_EQ(picture.layout.height, 480);
    // 32 is the cell size without a view size, so a larger cell shows that the picture grew to use
    // the room.
    EXPECT_GT(picture.layout.cell, 32);
    EXPECT_LE(picture.layout.cells_top + 3 * picture.layout.cell, 480);
    // Without pairs (AutoMAC) nothing is framed and there is no table.
    MacPictureInput input = f.input();
    // Only the copied input loses its pairing; the fixture keeps its own.
    input.pairing = nullptr;
    const MacPicture bare = draw_mac_picture(input, glyphs);
    EXPECT_EQ(bare.layout.table_left, 0);
    // This is the left edge of cell 0,0, which does carry the frame colour when the pairs are
    // given.
    EXPECT_NE(bare.rgb_at(bare.layout.cells_left, bare.layout.cells_top + 12), 0x0050FFu);
}

}  // namespace
}  // namespace kinor::compare
