// The script actions of the user's hands: characters, keys, the mouse over
// the animation view, and the parameter panel's controls.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// Each returns nullopt when it ran, else why it could not.
std::optional<std::string> do_char(RenderHost& host, const Action& action);
std::optional<std::string> do_key(RenderHost& host, const Action& action);
std::optional<std::string> do_drag(RenderHost& host, const Action& action);
// press, move and release.
std::optional<std::string> do_pointer(RenderHost& host, const Action& action);
std::optional<std::string> do_dblclick(RenderHost& host, const Action& action);
std::optional<std::string> do_rclick(RenderHost& host, const Action& action);
std::optional<std::string> do_panel(RenderHost& host, const Action& action);
// pick X Y: Ctrl+click at the client pixel; prints what the status bar tells.
std::optional<std::string> do_pick(RenderHost& host, const Action& action);
// wheel NOTCHES X Y: the wheel turned by NOTCHES notches (negative: towards
// the user) with the pointer at the client pixel.
std::optional<std::string> do_wheel(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
