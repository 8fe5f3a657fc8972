// Glyph bitmaps of the user-interface font for character codes 0..255 (read
// as Latin-1), one bit per pixel, ready for a bitmap drawing call, with each
// character's advance width. Both backends rasterise the same font file the
// same way, so text looks the same headless and on a desktop.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct GlyphBitmap {
    int width = 0;     // pixels
    int height = 0;    // pixels
    int origin_x = 0;  // pixels from the bitmap's left edge to the pen position
    int origin_y = 0;  // pixels from the bitmap's bottom row to the baseline
    int advance = 0;   // pen move in pixels after the glyph
    // Rows bottom row first, each (width + 7) / 8 bytes, leftmost pixel in
    // the most significant bit.
    std::vector<std::uint8_t> rows;
};

struct GlyphSet {
    std::array<GlyphBitmap, 256> glyphs;
    std::string font_path;  // the file the glyphs came from
    int pixel_size = 0;     // nominal em height in pixels
};

// Pixel size of the user-interface font: a desktop's default of 10 points
// at 96 dots per inch.
inline constexpr int ui_font_pixel_size = 13;

// The first existing file of the fixed list of places where Linux
// distributions install DejaVu Sans; empty when none exists.
std::string find_ui_font_file();

// Rasterises codes 0..255 of the font file at `pixel_size` pixels. Codes the
// font lacks get its fallback glyph. On failure returns nullopt and says why
// in `error` (when given).
std::optional<GlyphSet> rasterize_glyphs(const std::string& font_path, int pixel_size,
                                         std::string* error = nullptr);

// The user-interface font: find_ui_font_file at ui_font_pixel_size, or at
// `pixel_size`.
std::optional<GlyphSet> rasterize_ui_glyphs(std::string* error = nullptr);
std::optional<GlyphSet> rasterize_ui_glyphs(int pixel_size, std::string* error = nullptr);

// The first existing file of the fixed list of places where Linux
// distributions install a CJK-capable face (WenQuanYi Micro Hei); empty
// when none exists.
std::string find_cjk_font_file();

// UTF-8 text as code points; a byte that starts no well-formed sequence
// stands for itself (so Latin-1 text still reads as before).
std::vector<char32_t> utf8_code_points(std::string_view text);

// Glyphs for any code point at one pixel size, rasterised on first use: from
// the user-interface font when it has the character, else from the CJK face,
// else the user-interface font's fallback glyph. Both backends draw 2-D
// texts (the view's hint, printed pages) with these, so Chinese reads the
// same headless and on a desktop.
class TextGlyphs {
  public:
    explicit TextGlyphs(int pixel_size);
    ~TextGlyphs();
    TextGlyphs(const TextGlyphs&) = delete;
    TextGlyphs& operator=(const TextGlyphs&) = delete;

    // False when not even the user-interface font could be opened.
    bool usable() const;
    int pixel_size() const { return pixel_size_; }
    // The glyph of `code` (null only when the object is not usable).
    const GlyphBitmap* glyph(char32_t code);

  private:
    struct Faces;
    int pixel_size_;
    std::unique_ptr<Faces> faces_;
    std::unordered_map<char32_t, GlyphBitmap> cache_;
};

}  // namespace platform
