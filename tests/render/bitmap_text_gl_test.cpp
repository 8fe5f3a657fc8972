#include <GL/gl.h>
#include <gtest/gtest.h>

#include "gl_picture.h"
#include "render/bitmap_text.h"

namespace kinor::test {
namespace {

// Bounding box of the non-black pixels; empty when there are none.
struct Box {
    int min_x = 1 << 20, min_y = 1 << 20, max_x = -1, max_y = -1;
    bool empty() const { return max_x < 0; }
};

Box lit_box(const Picture& picture) {
    Box box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (near(picture.at(x, y), {0, 0, 0}, 0)) continue;
            box.min_x = std::min(box.min_x, x);
            box.max_x = std::max(box.max_x, x);
            box.min_y = std::min(box.min_y, y);
            box.max_y = std::max(box.max_y, y);
        }
    }
    return box;
}

class BitmapTextTest : public GlPictureTest {
  protected:
    static constexpr int anchor_x = 32, anchor_y = 20;
    void draw_at_anchor(int alignment, std::string_view text) {
        glColor3f(1.0f, 1.0f, 1.0f);
        glRasterPos3f(model_x(anchor_x), model_y(anchor_y), 0.0f);
        draw_text(glyph_font(), alignment, text);
    }
};

TEST_F(BitmapTextTest, FontRecordHoldsTheListsAndWidths) {
    const GlyphFont* font = glyph_font();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->glyph_height, 16);
    EXPECT_NE(font->list_base, 0u);
    EXPECT_TRUE(glIsList(font->list_base));
    EXPECT_TRUE(glIsList(font->list_base + 255));
    // A desktop-sized sans-serif: digits of equal width, a few pixels each.
    const int digit = font->char_widths['8'];
    EXPECT_GE(digit, 5);
    EXPECT_LE(digit, 10);
    EXPECT_EQ(font->char_widths['1'], digit);
    EXPECT_GT(font->char_widths['W'], font->char_widths['i']);
    EXPECT_GT(font->char_widths[0xE9], 0);  // Latin-1 e acute
    EXPECT_EQ(text_width(*font, "888"), 3 * digit);
}

// The ink of "888" lies inside its advance box, give or take the glyphs' side
// bearings and the half pixel between the raster position and a pixel edge:
// 2 pixels of tolerance on each side.
TEST_F(BitmapTextTest, AlignmentsPlaceTheTextAroundTheRasterPosition) {
    const int w = text_width(*glyph_font(), "888");
    struct Case {
        int alignment;
        int start;  // expected left edge of the advance box
    };
    for (const Case c : {Case{1, anchor_x}, Case{0, anchor_x - w / 2}, Case{-1, anchor_x - w}}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_at_anchor(c.alignment, "888");
        const Box box = lit_box(read_picture());
        ASSERT_FALSE(box.empty()) << c.alignment;
        EXPECT_GE(box.min_x, c.start - 2) << c.alignment;
        EXPECT_LE(box.min_x, c.start + 2) << c.alignment;
        EXPECT_GE(box.max_x, c.start + w - 3) << c.alignment;
        EXPECT_LE(box.max_x, c.start + w + 1) << c.alignment;
        // Digits stand on the baseline and are about 9 pixels tall at 13 px.
        EXPECT_GE(box.min_y, anchor_y - 1) << c.alignment;
        EXPECT_LE(box.max_y, anchor_y + 13) << c.alignment;
    }
}

// The record's ink is where the text's pixels land, to the pixel: labels are
// placed by it. Descenders, a glyph reaching left of its pen, a Latin-1
// capital with its accent and a blank among the texts (each short enough
// for the picture).
TEST_F(BitmapTextTest, InkOfTheRecordIsWhereTheTextPutsItsPixels) {
    const GlyphFont* font = glyph_font();
    ASSERT_NE(font, nullptr);
    for (const std::string_view text :
         {std::string_view("888"), std::string_view("(1)%"), std::string_view("A_Z"),
          std::string_view("jy_"), std::string_view("\xC5 x")}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_at_anchor(1, text);
        const Box box = lit_box(read_picture());
        const TextInk ink = text_ink(*font, text);
        ASSERT_FALSE(box.empty()) << text;
        EXPECT_EQ(box.min_x, anchor_x + ink.left) << text;
        EXPECT_EQ(box.max_x + 1, anchor_x + ink.right) << text;
        EXPECT_EQ(box.min_y, anchor_y + ink.bottom) << text;
        EXPECT_EQ(box.max_y + 1, anchor_y + ink.top) << text;
        // The line height holds the ASCII texts, and only a little more
        // reaches above it.
        EXPECT_LE(-ink.bottom, font->descent) << text;
        if (text[0] != '\xC5') {
            EXPECT_LE(ink.top, font->ascent) << text;
        }
    }
    // A desktop-sized face: a line of 13 pixels or so.
    EXPECT_GE(font->ascent, 9);
    EXPECT_LE(font->ascent + font->descent, 18);
    EXPECT_GE(font->descent, 2);
}

TEST_F(BitmapTextTest, EmptyTextDrawsAndMovesNothing) {
    glRasterPos3f(model_x(anchor_x), model_y(anchor_y), 0.0f);
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    draw_text(glyph_font(), -1, "");
    draw_text(nullptr, 1, "888");
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    EXPECT_FLOAT_EQ(before[0], after[0]);
    EXPECT_TRUE(lit_box(read_picture()).empty());
}

TEST_F(BitmapTextTest, PercentSignsAndSpecifiersAreDrawnAsTheyStand) {
    // Taken as a format, "%n%s%s" would write through and read from missing
    // arguments; as text it is six glyphs wide.
    const std::string_view text = "%n%s%s";
    draw_at_anchor(0, text);
    const Box box = lit_box(read_picture());
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.max_x - box.min_x + 1, text_width(*glyph_font(), text) - 4);
}

TEST_F(BitmapTextTest, NumbersDrawTheirDigits) {
    draw_at_anchor(1, "-1204");
    const Picture expected = read_picture();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glRasterPos3f(model_x(anchor_x), model_y(anchor_y), 0.0f);
    draw_number(glyph_font(), 1, -1204);
    const Picture got = read_picture();
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            ASSERT_TRUE(near(got.at(x, y), expected.at(x, y), 0)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace kinor::test
