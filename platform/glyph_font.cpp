// FreeType rasterisation of the user-interface font into one-bit glyphs.
#include "platform/glyph_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <memory>

namespace platform {
namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

bool fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Copies a monochrome FreeType bitmap (top row first, `pitch` bytes a row)
// into bottom-up rows of (width + 7) / 8 bytes.
GlyphBitmap glyph_from_slot(FT_GlyphSlot slot) {
    GlyphBitmap glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.origin_x = -slot->bitmap_left;
    glyph.origin_y = glyph.height - slot->bitmap_top;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const int row_bytes = (glyph.width + 7) / 8;
    glyph.rows.assign(static_cast<std::size_t>(row_bytes) * glyph.height, 0);
    const int pitch = bitmap.pitch;
    for (int row = 0; row < glyph.height; ++row) {
        const unsigned char* source =
            pitch >= 0 ? bitmap.buffer + std::ptrdiff_t{row} * pitch
                       : bitmap.buffer + std::ptrdiff_t{glyph.height - 1 - row} * -pitch;
        std::uint8_t* target =
            glyph.rows.data() + std::ptrdiff_t{glyph.height - 1 - row} * row_bytes;
        std::copy(source, source + row_bytes, target);
    }
    return glyph;
}

}  // namespace

std::string find_ui_font_file() {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",    // Debian, Ubuntu
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",  // Fedora
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",  // Arch
    };
    std::error_code ignored;
    for (const char* path : candidates) {
        if (std::filesystem::is_regular_file(path, ignored)) return path;
    }
    return {};
}

std::optional<GlyphSet> rasterize_glyphs(const std::string& font_path, int pixel_size,
                                         std::string* error) {
    if (font_path.empty()) {
        fail(error, "no font file");
        return std::nullopt;
    }
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) {
        fail(error, "FreeType could not be initialised");
        return std::nullopt;
    }
    LibraryHandle library(raw_library);
    FT_Face raw_face = nullptr;
    if (FT_New_Face(library.get(), font_path.c_str(), 0, &raw_face) != 0) {
        fail(error, "cannot open font file " + font_path);
        return std::nullopt;
    }
    FaceHandle face(raw_face);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixel_size)) != 0) {
        fail(error, "font " + font_path + " has no size " + std::to_string(pixel_size));
        return std::nullopt;
    }
    FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE);

    auto glyphs = std::make_optional<GlyphSet>();
    glyphs->font_path = font_path;
    glyphs->pixel_size = pixel_size;
    for (unsigned code = 0; code < 256; ++code) {
        // Latin-1 codes are the first 256 Unicode code points.
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0 ||
            face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) {
            fail(error, "cannot rasterise character " + std::to_string(code) + " of " + font_path);
            return std::nullopt;
        }
        glyphs->glyphs[code] = glyph_from_slot(face->glyph);
    }
    return glyphs;
}

std::string find_cjk_font_file() {
    static const char* const candidates[] = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",  // Debian, Ubuntu
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",  // Fedora, Arch
        "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
    };
    std::error_code ignored;
    for (const char* path : candidates) {
        if (std::filesystem::is_regular_file(path, ignored)) return path;
    }
    return {};
}

std::vector<char32_t> utf8_code_points(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t extra = lead >= 0xF0 && lead < 0xF8   ? 3
                                  : lead >= 0xE0 && lead < 0xF0 ? 2
                                  : lead >= 0xC2 && lead < 0xE0 ? 1
                                                                : 0;
        bool well_formed = extra > 0 && i + extra < text.size();
        char32_t cp = lead & (0x3Fu >> extra);
        for (std::size_t k = 1; well_formed && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) well_formed = false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (!well_formed) {
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

struct TextGlyphs::Faces {
    LibraryHandle library;
    FaceHandle ui;
    FaceHandle cjk;  // may stay null
};

TextGlyphs::TextGlyphs(int pixel_size) : pixel_size_(pixel_size), faces_(new Faces) {
    FT_Library raw_library = nullptr;
    if (FT_Init_FreeType(&raw_library) != 0) return;
    faces_->library.reset(raw_library);
    const auto open = [&](const std::string& path) {
        FT_Face raw = nullptr;
        if (path.empty() || FT_New_Face(raw_library, path.c_str(), 0, &raw) != 0)
            return FaceHandle();
        FaceHandle face(raw);
        if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixel_size)) != 0)
            return FaceHandle();
        FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE);
        return face;
    };
    faces_->ui = open(find_ui_font_file());
    faces_->cjk = open(find_cjk_font_file());
}

TextGlyphs::~TextGlyphs() {
    // The faces go before the library that made them.
    if (faces_) {
        faces_->ui.reset();
        faces_->cjk.reset();
    }
}

bool TextGlyphs::usable() const { return faces_->ui != nullptr; }

const GlyphBitmap* TextGlyphs::glyph(char32_t code) {
    if (!usable()) return nullptr;
    if (const auto it = cache_.find(code); it != cache_.end()) return &it->second;
    FT_Face face = faces_->ui.get();
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 && faces_->cjk != nullptr) {
        if (const FT_UInt cjk_index = FT_Get_Char_Index(faces_->cjk.get(), code); cjk_index != 0) {
            face = faces_->cjk.get();
            index = cjk_index;
        }
    }
    GlyphBitmap glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0 &&
        face->glyph->bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        glyph = glyph_from_slot(face->glyph);
    return &cache_.emplace(code, std::move(glyph)).first->second;
}

std::optional<GlyphSet> rasterize_ui_glyphs(std::string* error) {
    return rasterize_ui_glyphs(ui_font_pixel_size, error);
}

std::optional<GlyphSet> rasterize_ui_glyphs(int pixel_size, std::string* error) {
    const std::string path = find_ui_font_file();
    if (path.empty()) {
        fail(error, "DejaVu Sans (DejaVuSans.ttf) is not installed");
        return std::nullopt;
    }
    return rasterize_glyphs(path, pixel_size, error);
}

}  // namespace platform
