// Text inside the GL picture, drawn from 256 bitmap-glyph display lists at the
// current raster position, aligned with the table of advance widths.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace kinor {

// Where a glyph or a text puts pixels, relative to its pen start (columns
// [left, right)) and its baseline (rows [bottom, top), counted upwards; a
// descender gives a negative bottom). Empty when it puts none.
struct TextInk {
    int left = 0, right = 0, bottom = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
};

// The font record: 256 consecutive display lists from list_base on, list
// list_base + c drawing character code c and advancing the raster position by
// char_widths[c] pixels; ink[c] is where code c puts its pixels.
struct GlyphFont {
    unsigned list_base = 0;
    std::array<int, 256> char_widths{};
    int glyph_height = 0;  // 16; kept with the record, read by nobody
    std::array<TextInk, 256> ink{};
    // Rows above and below the baseline that the printable ASCII glyphs
    // reach at most: one line height for texts of digits and Latin letters,
    // so labels of different texts share their baseline.
    int ascent = 0, descent = 0;
};

// One character's bitmap: rows bottom row first, each (width + 7) / 8 bytes,
// leftmost pixel in the most significant bit; origin_x and origin_y place the
// pen position (from the left edge, from the bottom row), advance moves it on.
struct GlyphImage {
    int width = 0;
    int height = 0;
    int origin_x = 0;
    int origin_y = 0;
    int advance = 0;
    std::span<const std::uint8_t> rows;
};

// The module-wide record built by the last surface set-up of any view; null
// before the first one. Its lists belong to the context current at that set-up.
const GlyphFont* glyph_font();

// Replaces the module-wide record by one made from `glyphs` in the current GL
// context: glGenLists(256), one glBitmap list per code. Returns the new record.
const GlyphFont* build_glyph_font(const std::array<GlyphImage, 256>& glyphs);

// Forgets the module-wide record (its lists go with their context).
void release_glyph_font();

// Sum of the advance widths of the text's bytes, each byte an unsigned code.
int text_width(const GlyphFont& font, std::string_view text);

// Where the text's bytes, each an unsigned code, put their pixels when drawn
// from a pen start at 0.
TextInk text_ink(const GlyphFont& font, std::string_view text);

// Emits the glyph lists of the text's bytes; nothing without font or text.
void call_glyph_lists(const GlyphFont* font, std::string_view text);

// Draws the text as it stands (no formatting pass) at the current raster
// position: alignment < 0 ends it there, 0 centres it, > 0 starts it there.
// Does nothing without a font.
void draw_text(const GlyphFont* font, int alignment, std::string_view text);

// The decimal digits of n, centred or aligned like draw_text, without allocating.
void draw_number(const GlyphFont* font, int alignment, int n);

}  // namespace kinor
