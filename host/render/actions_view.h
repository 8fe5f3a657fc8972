// The script actions about the animation view's frame data.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// dump-frame PHASE SLOT FILE: the deformed node positions for that phase and
// shape slot, at the view's zoom, amplitude and layout, as JSON. nullopt when
// it ran, else why it could not.
std::optional<std::string> do_dump_frame(RenderHost& host, const Action& action);

// dump-frame-angle DEGREES SLOT FILE: the same at the swing angle theta: a
// complex slot at Re(phi e^{i theta}), a real slot at phase cos theta.
std::optional<std::string> do_dump_frame_angle(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
