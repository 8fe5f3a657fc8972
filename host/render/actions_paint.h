// The script actions about the picture: save, copy and frames.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/render/render_host.h"
#include "host/render/script.h"
#include "platform/gl_surface.h"

namespace kinor_hosts::render {

// save FILE.bmp: Save Bitmap with FILE.bmp chosen in its dialog, and the
// paint that serves it.
std::optional<std::string> do_save(RenderHost& host, const Action& action);
// copy FILE.bmp: Copy Graph, its paint, then the clipboard's bitmap as a BMP file.
std::optional<std::string> do_copy(RenderHost& host, const Action& action);
// frames DIR: one BMP per timer tick for a full swing (4 x frames per half
// swing), DIR/frame0001.bmp on.
std::optional<std::string> do_frames(RenderHost& host, const Action& action);

// frame-at DEGREES FILE: with the animation running, one whole swing paint
// by paint; the picture whose swing angle is nearest DEGREES (the first of
// equals) is written to FILE, as PNG for a .png name, else as BMP.
std::optional<std::string> do_frame_at(RenderHost& host, const Action& action);

// The presented picture's pixels as 24-bit BGR, bottom row first, cut to a
// multiple of 8 pixels across as the module's captures are; false when the
// surface holds none.
bool front_buffer_bgr(platform::GlSurface& surface, std::vector<std::uint8_t>& bgr, int& width,
                      int& height);
// frame-at's picture: over one swing of the running animation, paint by
// paint, the one whose swing angle is nearest `degrees` (the first of
// equals), as front_buffer_bgr gives it. The reason when there is none.
// With stop_at_exact the swing stops at a picture at exactly that angle
// (the same picture; the window's clock is then not a whole swing on).
std::optional<std::string> picture_at_angle(RenderHost& host, double degrees,
                                            std::vector<std::uint8_t>& bgr, int& width, int& height,
                                            bool stop_at_exact = false);

}  // namespace kinor_hosts::render
