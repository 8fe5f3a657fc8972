#include "render/bitmap_text.h"

#include <GL/gl.h>

#include <charconv>

#include "model/module_state.h"

namespace kinor {
namespace {

std::shared_ptr<GlyphFont>& font_record() { return module_state().glyph_font; }

constexpr int stored_glyph_height = 16;

}  // namespace

const GlyphFont* glyph_font() { return font_record().get(); }

const GlyphFont* build_glyph_font(const std::array<GlyphImage, 256>& glyphs) {
    auto record = std::make_unique<GlyphFont>();
    record->list_base = glGenLists(256);
    if (record->list_base == 0) {
        // No lists to be had: the record keeps the widths, text draws nothing.
        for (unsigned code = 0; code < 256; ++code) {
            record->char_widths[code] = glyphs[code].advance;
        }
        record->glyph_height = stored_glyph_height;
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
        record->char_widths[code] = glyph.advance;
    }
    glPopClientAttrib();
    record->glyph_height = stored_glyph_height;
    font_record() = std::move(record);
    return font_record().get();
}

void release_glyph_font() { font_record().reset(); }

int text_width(const GlyphFont& font, std::string_view text) {
    int width = 0;
    for (char c : text) width += font.char_widths[static_cast<unsigned char>(c)];
    return width;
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
