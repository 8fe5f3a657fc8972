#include "views/aniview/surface_setup.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>

#include "model/address_space.h"
#include "platform/glyph_font.h"
#include "render/bitmap_text.h"
#include "render/structure_drawing.h"
#include "render/vertex_batches.h"
#include "resources/text_surface.h"

namespace kinor {
namespace {

constexpr int background_entry = 1;
constexpr int largest_palette_bits = 8;

std::uint8_t palette_channel(int index, int bits, int shift) {
    if (bits <= 0) return 0;
    const int mask = (1 << bits) - 1;
    return static_cast<std::uint8_t>(255.0 * ((index >> shift) & mask) / mask);
}

}  // namespace

std::optional<LogicalPalette> build_palette(const platform::PixelFormatDescription& format) {
    if (!format.need_palette) return std::nullopt;
    if (format.color_bits < 1 || format.color_bits > largest_palette_bits) return std::nullopt;
    LogicalPalette palette;
    const int entries = 1 << format.color_bits;
    palette.entries.reserve(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        palette.entries.push_back({palette_channel(i, format.red_bits, format.red_shift),
                                   palette_channel(i, format.green_bits, format.green_shift),
                                   palette_channel(i, format.blue_bits, format.blue_shift), 0});
    }
    return palette;
}

std::uint64_t surface_bytes(int width, int height) {
    const std::uint64_t pixels = static_cast<std::uint64_t>(std::max(width, 1)) *
                                 static_cast<std::uint64_t>(std::max(height, 1));
    constexpr std::uint64_t bytes_per_pixel = 3 * (4 + 4) + 4;
    return pixels * bytes_per_pixel;
}

std::string surface_size_text(bool english_ui, int width, int height,
                              platform::SurfaceSizeRefusal refusal, std::array<int, 2> largest) {
    char text[512];
    switch (refusal) {
        case platform::SurfaceSizeRefusal::none:
            return {};
        case platform::SurfaceSizeRefusal::beyond_driver:
            std::snprintf(text, sizeof text, text::surface_beyond_driver.pick(english_ui), width,
                          height, largest[0], largest[1]);
            return text;
        case platform::SurfaceSizeRefusal::out_of_memory:
            std::snprintf(text, sizeof text, text::surface_beyond_memory.pick(english_ui), width,
                          height,
                          static_cast<unsigned long long>(
                              (surface_bytes(width, height) + (std::uint64_t{1} << 20) - 1) >> 20));
            return text;
    }
    return {};
}

namespace {

// True when buffers of width x height fit the memory left, counting back
// what the surface's present buffers give up first.
bool surface_fits_memory(const platform::GlSurface& surface, int width, int height) {
    const std::uint64_t needed = surface_bytes(width, height);
    const std::uint64_t held =
        surface.has_context() ? surface_bytes(surface.width(), surface.height()) : 0;
    const std::uint64_t machine = machine_memory();
    if (machine != 0 && needed > machine) return false;
    return needed <= held || memory_allows(needed - held);
}

}  // namespace

SurfaceSetup setup_surface(platform::GlSurface& surface, AnimationModel& model, int width,
                           int height, const std::function<void(const char*)>& report_error,
                           bool english_ui) {
    SurfaceSetup setup;
    if (!surface_fits_memory(surface, width, height)) {
        // Nothing is asked of the driver: a driver given more than the
        // memory holds may fail inside its drawing.
        surface.delete_context();
        surface.resize(width, height);
        setup.size_refusal = platform::SurfaceSizeRefusal::out_of_memory;
        report_error(
            surface_size_text(english_ui, width, height, setup.size_refusal, surface.largest_size())
                .c_str());
        return setup;
    }
    surface.resize(width, height);

    setup.chosen_format = surface.choose_pixel_format(platform::PixelFormatRequest{});
    if (!setup.chosen_format) report_error(text::pixel_format_not_found.english);
    setup.format_set = setup.chosen_format && surface.set_pixel_format(*setup.chosen_format);
    if (!setup.format_set) report_error(text::pixel_format_not_set.english);
    if (const auto current = surface.pixel_format()) setup.palette = build_palette(*current);

    setup.context_created = surface.create_context();
    if (!setup.context_created) {
        setup.size_refusal = surface.size_refusal();
        if (setup.size_refusal == platform::SurfaceSizeRefusal::none)
            report_error(text::rendering_context_not_created.english);
        else
            report_error(surface_size_text(english_ui, width, height, setup.size_refusal,
                                           surface.largest_size())
                             .c_str());
        return setup;
    }
    surface.make_current();

    const Rgb background = rgb_from_colorref(model.colors[background_entry]);
    glClearColor(background.red, background.green, background.blue, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);

    const ViewVolume volume = view_volume_for(width, height);
    glViewport(0, 0, volume.viewport_width, volume.viewport_height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(volume.left, volume.right, volume.bottom, volume.top, volume.near_plane,
            volume.far_plane);
    model.ortho_half_width = volume.ortho_half_width;
    model.ortho_half_height = volume.ortho_half_height;
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    resolve_line_draw_functions(platform::gl_function_address);

    // The previous record's lists went with the previous context.
    release_glyph_font();
    // A high-resolution picture draws its texts as many times larger.
    const int font_pixels = platform::ui_font_pixel_size * module_state().picture_scale;
    if (const auto glyphs = platform::rasterize_ui_glyphs(font_pixels)) {
        std::array<GlyphImage, 256> images{};
        for (unsigned code = 0; code < 256; ++code) {
            const platform::GlyphBitmap& glyph = glyphs->glyphs[code];
            images[code] = {glyph.width,    glyph.height,  glyph.origin_x,
                            glyph.origin_y, glyph.advance, glyph.rows};
        }
        setup.font_built = build_glyph_font(images) != nullptr;
    }
    return setup;
}

}  // namespace kinor
