// Script actions for the plane definition dialog's colour chooser.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// answer-color 0xBBGGRR: the next colour chooser is answered with that colour.
std::optional<std::string> do_answer_color(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
