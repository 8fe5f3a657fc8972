// Label places in pixels: the areas between the frame lines, a text's ink
// from the font record, and where a label's pen and baseline go so that its
// ink keeps its gaps from the lines, or stays inside its clip box when the
// area is too small.
#include "render/label_places.h"

#include <gtest/gtest.h>

#include "render/bitmap_text.h"

namespace {

using kinor::LabelArea;
using kinor::PixelBox;
using kinor::TextInk;

TEST(LabelAreaPixels, LeaveOutTheBorderAndTheMiddleLines) {
    struct Case {
        LabelArea area;
        int width, height;
        PixelBox expected;
    };
    const Case cases[] = {
        {LabelArea::whole, 320, 240, {1, 1, 319, 239}},
        {LabelArea::top_left, 320, 240, {1, 121, 160, 239}},
        {LabelArea::top_right, 320, 240, {161, 121, 319, 239}},
        {LabelArea::bottom_left, 320, 240, {1, 1, 160, 120}},
        {LabelArea::bottom_right, 320, 240, {161, 1, 319, 120}},
        // Odd sizes: the middle line is the middle pixel.
        {LabelArea::top_right, 321, 241, {161, 121, 320, 240}},
        {LabelArea::bottom_left, 321, 241, {1, 1, 160, 120}},
        // Too small for any inside.
        {LabelArea::whole, 2, 100, {}},
        {LabelArea::top_left, 2, 2, {}},
        {LabelArea::bottom_right, 100, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.area)) + " at " + std::to_string(c.width) +
                     "x" + std::to_string(c.height));
        const PixelBox box = kinor::label_area_pixels(c.area, c.width, c.height);
        EXPECT_EQ(box, c.expected) << box.x0 << "," << box.y0 << " " << box.x1 << "," << box.y1;
        // The middle lines are where the frame draws them.
        if (!c.expected.empty() && c.area == LabelArea::top_right) {
            EXPECT_EQ(box.x0 - 1, kinor::middle_pixel(c.width));
            EXPECT_EQ(box.y0 - 1, kinor::middle_pixel(c.height));
        }
    }
}

// Three glyphs of a made-up font: 'a' 6 wide with its ink in columns 1..5
// and rows 0..7; 'j' reaching 2 columns left of its pen and 3 rows below the
// baseline; ' ' blank.
kinor::GlyphFont small_font() {
    kinor::GlyphFont font;
    font.char_widths['a'] = 6;
    font.ink['a'] = {1, 5, 0, 8};
    font.char_widths['j'] = 3;
    font.ink['j'] = {-2, 2, -3, 9};
    font.char_widths[' '] = 4;
    font.ascent = 10;
    font.descent = 3;
    return font;
}

TEST(TextInk, SpansTheGlyphsPlacedAlongThePen) {
    const kinor::GlyphFont font = small_font();
    struct Case {
        const char* text;
        TextInk expected;
    };
    const Case cases[] = {
        {"a", {1, 5, 0, 8}},     {"aa", {1, 11, 0, 8}}, {"ja", {-2, 8, -3, 9}},
        {"a j", {1, 12, -3, 9}}, {"a  ", {1, 5, 0, 8}},  // trailing blanks put no ink
    };
    for (const Case& c : cases) {
        const TextInk ink = kinor::text_ink(font, c.text);
        EXPECT_EQ(ink.left, c.expected.left) << c.text;
        EXPECT_EQ(ink.right, c.expected.right) << c.text;
        EXPECT_EQ(ink.bottom, c.expected.bottom) << c.text;
        EXPECT_EQ(ink.top, c.expected.top) << c.text;
    }
    EXPECT_TRUE(kinor::text_ink(font, "").empty());
    EXPECT_TRUE(kinor::text_ink(font, "   ").empty());
}

TEST(LabelPlace, TopLeftKeepsItsGapsFromTheLines) {
    const PixelBox area{161, 121, 319, 239};
    const TextInk ink{1, 40, -3, 9};
    const kinor::LabelPlace place = kinor::place_top_left(area, ink, 10);
    // The ink starts label_left_gap columns right of the area's edge.
    EXPECT_EQ(place.pen_x + ink.left, area.x0 + kinor::label_left_gap);
    // The line height (10 rows, taller than this text's 9) ends
    // label_top_gap rows below the area's top: baseline + 10 is the first
    // row of the gap.
    EXPECT_EQ(place.baseline + 10, area.y1 - kinor::label_top_gap);
    EXPECT_EQ(place.clip, (PixelBox{162, 122, 318, 238}));
    // A text taller than the line height moves down by its own top.
    const kinor::LabelPlace tall = kinor::place_top_left(area, {1, 40, 0, 14}, 10);
    EXPECT_EQ(tall.baseline + 14, area.y1 - kinor::label_top_gap);
}

TEST(LabelPlace, TextThatDoesNotFitStaysInsideTheClipFromItsStart) {
    // 30 columns and 12 rows of room inside the clip box.
    const PixelBox area{0, 0, 32, 14};
    // Too wide: the start stays where it was, the clip cuts the right part.
    const kinor::LabelPlace wide = kinor::place_top_left(area, {1, 60, 0, 8}, 8);
    EXPECT_EQ(wide.pen_x + 1, area.x0 + kinor::label_left_gap);
    EXPECT_EQ(wide.clip.x1, area.x1 - 1);
    // Too tall for the gap: the ink's bottom stays on the clip's bottom row.
    const kinor::LabelPlace low = kinor::place_top_left(area, {1, 10, -3, 10}, 10);
    EXPECT_EQ(low.baseline - 3, low.clip.y0);
    // A watermark too wide for its area keeps its left side inside too.
    const kinor::LabelPlace mark = kinor::place_bottom_centre(area, {0, 70, -3, 9}, 3);
    EXPECT_EQ(mark.pen_x, mark.clip.x0);
    // An area of one pixel leaves an empty clip: nothing is drawn.
    EXPECT_TRUE(kinor::place_top_left({5, 5, 6, 6}, {1, 10, 0, 8}, 8).clip.empty());
}

TEST(LabelPlace, BottomCentreStandsOnItsGapAboveTheEdge) {
    const PixelBox area{161, 1, 319, 120};
    const TextInk ink{0, 71, -2, 10};
    // The font's descent (3) is deeper than this text's (2): the baseline
    // stands on it, so texts of different descenders share one baseline.
    const kinor::LabelPlace place = kinor::place_bottom_centre(area, ink, 3);
    EXPECT_EQ(place.baseline - 3, area.y0 + kinor::label_bottom_gap);
    // Centred: the ink's middle on the area's middle, give or take a half pixel.
    const int ink_middle2 = 2 * place.pen_x + ink.left + ink.right;
    EXPECT_LE(std::abs(ink_middle2 - (area.x0 + area.x1)), 1);
}

}  // namespace
