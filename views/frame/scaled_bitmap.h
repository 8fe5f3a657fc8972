// Save Bitmap at a multiple of the window's size: the view is drawn again,
// once, at that many times its size with its texts and marks scaled to
// match (lines stay one pixel wide), saved, and set back to the screen.
#pragma once

namespace platform {
class View;
}

namespace kinor {

// The factors the File menu offers.
inline constexpr int save_bitmap_factors[] = {2, 4};

// Runs Save Bitmap on the animation view `view` (its dialog, its refusal
// while animating) and serves the picture at `factor` times the window's
// size in screen units: on a screen of pixel ratio r the view has r times
// that many pixels already, and the picture has factor / r times the
// view's pixels. The view is put back as it was whatever happens. When the
// larger picture cannot be drawn the user is told and the picture is saved
// at the view's own size.
void save_bitmap_at_factor(platform::View& view, int factor);

}  // namespace kinor
