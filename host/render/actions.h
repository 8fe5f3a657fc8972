// The script actions kinor-render carries out against the animation window.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// True for the first word of an action of the script language.
bool is_action_name(const std::string& name);

// Runs one action; nullopt when it ran, else why it could not.
std::optional<std::string> run_action(RenderHost& host, const Action& action);

// The view mode of the animation view's model (0 when nothing is loaded);
// nullopt when there is no view to ask.
std::optional<int> model_view_mode(RenderHost& host);

}  // namespace kinor_hosts::render
