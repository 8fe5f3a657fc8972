#include "views/aniview/surface_setup.h"

#include <GL/gl.h>

#include <array>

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

SurfaceSetup setup_surface(platform::GlSurface& surface, AnimationModel& model, int width,
                           int height, const std::function<void(const char*)>& report_error) {
    SurfaceSetup setup;
    surface.resize(width, height);

    setup.chosen_format = surface.choose_pixel_format(platform::PixelFormatRequest{});
    if (!setup.chosen_format) report_error(text::pixel_format_not_found.english);
    setup.format_set = setup.chosen_format && surface.set_pixel_format(*setup.chosen_format);
    if (!setup.format_set) report_error(text::pixel_format_not_set.english);
    if (const auto current = surface.pixel_format()) setup.palette = build_palette(*current);

    setup.context_created = surface.create_context();
    if (!setup.context_created) {
        report_error(text::rendering_context_not_created.english);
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
