// The script actions that write the open model to other files.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// export-uff FILE: the model as a universal file. convert DIR: the model as
// the native files in DIR. nullopt when written, else why not.
std::optional<std::string> do_export_uff(RenderHost& host, const Action& action);
std::optional<std::string> do_convert(RenderHost& host, const Action& action);

}  // namespace kinor_hosts::render
