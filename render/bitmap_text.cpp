#include "render/bitmap_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <charconv>

#include "model/module_state.h"

namespace kinor {
namespace {

std::shared_ptr<GlyphFont>& font_record() { return module_state().glyph_font; }

constexpr int stored_glyph_height = 16;

TextInk glyph_ink(const GlyphImage& glyph) {
    if (glyph.width <= 0 || glyph.height <= 0) return {};
    // The bitmap's lower-left corner lies origin_x, origin_y off the pen.
    return {-glyph.origin_x, glyph.width - glyph.origin_x, -glyph.origin_y,
            glyph.height - glyph.origin_y};
}

// Widths, ink and line height, with or without display lists.
void record_metrics(GlyphFont& record, const std::array<GlyphImage, 256>& glyphs) {
    for (unsigned code = 0; code < 256; ++code) {
        record.char_widths[code] = glyphs[code].advance;
        record.ink[code] = glyph_ink(glyphs[code]);
    }
    for (unsigned code = 0x20; code < 0x7F; ++code) {
        const TextInk& ink = record.ink[code];
        if (ink.empty()) continue;
        record.ascent = std::max(record.ascent, ink.top);
        record.descent = std::max(record.descent, -ink.bottom);
    }
    record.glyph_height = stored_glyph_height;
}

}  // namespace

const GlyphFont* glyph_font() { return font_record().get(); }

const GlyphFont* build_glyph_font(const std::array<GlyphImage, 256>& glyphs) {
    auto record = std::make_unique<GlyphFont>();
    record->list_base = glGenLists(256);
    if (record->list_base == 0) {
        // No lists to be had: the record keeps the metrics, text draws nothing.
        record_metrics(*record, glyphs);
        font_record() = std::move(record);
        return font_record().get();
    }
    // Bitmap rows are byte-aligned; a list stores the bitmap as unpacked at
    // compile time, so the alignment only matters here.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_LSB_FIRST, GL_FALSE);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    for (unsigned code = 0; code < 256; ++code) {
        const GlyphImage& glyph = glyphs[code];
        glNewList(record->list_base + code, GL_COMPILE);
        glBitmap(glyph.width, glyph.height, static_cast<GLfloat>(glyph.origin_x),
                 static_cast<GLfloat>(glyph.origin_y), static_cast<GLfloat>(glyph.advance), 0.0f,
                 glyph.rows.empty() ? nullptr : glyph.rows.data());
        glEndList();
    }
    glPopClientAttrib();
    record_metrics(*record, glyphs);
    font_record() = std::move(record);
    return font_record().get();
}

void release_glyph_font() { font_record().reset(); }

int text_width(const GlyphFont& font, std::string_view text) {
    int width = 0;
    for (char c : text) width += font.char_widths[static_cast<unsigned char>(c)];
    return width;
}

TextInk text_ink(const GlyphFont& font, std::string_view text) {
    TextInk total;
    int pen = 0;
    for (char c : text) {
        const auto code = static_cast<unsigned char>(c);
        const TextInk& glyph = font.ink[code];
        if (!glyph.empty()) {
            const TextInk placed{pen + glyph.left, pen + glyph.right, glyph.bottom, glyph.top};
            total = total.empty() ? placed
                                  : TextInk{std::min(total.left, placed.left),
                                            std::max(total.right, placed.right),
                                            std::min(total.bottom, placed.bottom),
                                            std::max(total.top, placed.top)};
        }
        pen += font.char_widths[code];
    }
    return total;
}

void call_glyph_lists(const GlyphFont* font, std::string_view text) {
    if (!font || text.empty()) return;
    glPushAttrib(GL_LIST_BIT);
    glListBase(font->list_base);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glPopAttrib();
}

void draw_text(const GlyphFont* font, int alignment, std::string_view text) {
    if (!font) return;
    const float width = static_cast<float>(text_width(*font, text));
    const float move = alignment < 0 ? -width : alignment == 0 ? -width / 2.0f : 0.0f;
    // A bitmap of no pixels only moves the raster position, in window pixels.
    if (move != 0.0f) glBitmap(0, 0, 0.0f, 0.0f, move, 0.0f, nullptr);
    call_glyph_lists(font, text);
}

void draw_number(const GlyphFont* font, int alignment, int n) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    draw_text(font, alignment, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace kinor
