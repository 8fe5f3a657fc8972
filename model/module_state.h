// The values the module keeps once for all its animation windows. Each view
// keeps its own model and swing; what every view shares (the scales of the
// loaded geometry and shapes, the swing timer's period, the pending capture,
// the bitmap font, the mode-label switch, the sub-view being drawn) lives
// here, in the one ModuleState that module_state() returns. It sits with
// the model, the lowest layer, so that every layer that reads or sets one of
// these values reaches the same instance.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kinor {

struct GlyphFont;

// The scene and shape scales every window draws with.
struct ModuleScales {
    float scene_scale = 0.0f;  // 0 = not yet computed since the last geometry load
    float shape_scale = 0.0f;
};

// The swing timer's first period; it then follows the measured ticks.
inline constexpr int start_period_ms = 15;

// One period and one last tick for every animation window.
struct TimerClock {
    int timer_period_ms = start_period_ms;
    std::uint32_t last_tick = 0;  // tick count (ms) at the previous tick or restart
};

// The capture every view serves: where Save Bitmap writes, and the width of
// the last capture (the print image).
struct CaptureShared {
    std::string bitmap_save_path;  // empty: the next capture goes to the clipboard
    int print_image_width = 0;     // width of the last capture; 0 = no print image
};

struct ModuleState {
    ModuleScales scales;
    TimerClock timer_clock;
    CaptureShared capture;
    // The bitmap font of the view texts: null before the first surface
    // set-up; built, kept and released by render/bitmap_text.
    std::shared_ptr<GlyphFont> glyph_font;
    // Nonzero: the mode labels show frequency and damping (the keyboard
    // switches it, the paint and the video export read it).
    int show_mode_parameters = 0;
    // The sub-view the paint is drawing (read by the plane drawing).
    int current_view_index = 0;
    // 1 to 4: the picture's texts and marks drawn that many times larger, for
    // pictures of that many times the pixels (the host's request; lines stay
    // one pixel wide, so they stay sharp).
    int picture_scale = 1;
};

// The module's one instance, made on first use and kept until the module
// is unloaded.
ModuleState& module_state();

}  // namespace kinor
