// Set-up of a view's GL surface for its client size: pixel format, palette,
// context, clear colour, viewport, the orthographic view volume whose
// shorter side spans -100..100 units, and the glyph font.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/animation_model.h"
#include "platform/gl_surface.h"
#include "render/view_volume.h"

namespace kinor {

// The palette a palette-based format needs: 2^colour bits entries, each
// channel spread over 0..255 by its bits and shift. nullopt when the format
// shows colours without one (or has more than 8 colour bits, where no
// palette can be made).
std::optional<LogicalPalette> build_palette(const platform::PixelFormatDescription& format);

// The memory a surface of width x height pixels takes: three colour and
// depth buffers (the third while a picture is read on the side) and a copy
// of a picture read back.
std::uint64_t surface_bytes(int width, int height);

// Why a surface of width x height cannot be drawn, in the interface's
// language: beyond the driver's largest (largest = {width, height}) or
// beyond the memory (empty for SurfaceSizeRefusal::none).
std::string surface_size_text(bool english_ui, int width, int height,
                              platform::SurfaceSizeRefusal refusal, std::array<int, 2> largest);

struct SurfaceSetup {
    std::optional<platform::PixelFormatDescription> chosen_format;
    bool format_set = false;
    std::optional<LogicalPalette> palette;
    bool context_created = false;
    bool font_built = false;
    // Not drawn for its size (the buffers would not fit the memory left or
    // the driver's largest): no context, and this is what was told.
    platform::SurfaceSizeRefusal size_refusal = platform::SurfaceSizeRefusal::none;
};

// Sets the surface up from scratch for width x height client pixels: the
// previous context goes, a new one is made and left current, the clear colour
// is the background (colors entry 1), the projection is view_volume_for and
// model.ortho_half_width/height are set, and the module-wide glyph font is
// rebuilt. Each failure is handed to `report_error` as one of the surface
// texts of the string table (English only; the view shows it with the error
// icon), and the steps that do not need a context go on. A size whose
// buffers the memory left cannot hold is refused before any is asked for
// (the context goes), and a size the driver refuses is told as such, in the
// interface's language, instead of the context text.
SurfaceSetup setup_surface(platform::GlSurface& surface, AnimationModel& model, int width,
                           int height, const std::function<void(const char*)>& report_error,
                           bool english_ui = true);

}  // namespace kinor
