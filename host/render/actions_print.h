// The script actions about printing: print and preview.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// print DIR: Print (57607) with OK in its dialog; the printed pages as
// DIR/page1.bmp on.
std::optional<std::string> do_print(RenderHost& host, const Action& action);
// preview DIR: Print Preview (57609); the previewed pages as DIR/page1.bmp on.
std::optional<std::string> do_preview(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
