// The script actions that compare the open modes with a second set: the
// set opened, the numbers and the MAC picture written, the MAC picture or
// two paired modes shown in the view.
#pragma once

#include <optional>
#include <string>

#include "host/render/render_host.h"
#include "host/render/script.h"

namespace kinor_hosts::render {

// compare FILE, compare-tolerance D, mac FILE, pairs FILE, automac FILE,
// automac-b FILE, comac FILE, compare-modes I J, compare-overlay I J,
// mac-view, comac-view, compare-leave. nullopt when done, else why not.
std::optional<std::string> do_compare(RenderHost& host, const Action& action);

// The second set the command line names (--compare FILE).
std::optional<std::string> open_comparison(RenderHost& host, const std::string& path);

}  // namespace kinor_hosts::render
