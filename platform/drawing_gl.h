// Shows a retained 2-D drawing on a GL surface: rectangles, lines and texts
// in device pixels (origin top left), the texts in the user-interface font.
#pragma once

#include "platform/drawing.h"
#include "platform/gl_surface.h"

namespace platform {

// Draws `drawing` over the back buffer and presents it. Leaves no context
// current. Does nothing when the surface has no context.
void present_drawing(const Drawing& drawing, GlSurface& surface);

}  // namespace platform
