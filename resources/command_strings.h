// String resources of commands: the status-bar prompt and tooltip of
// commands reached from the toolbar only.
#pragma once

#include "resources/text.h"

namespace kinor::resources {

// The prompt of a command ("prompt\ntooltip"), or null when the command has
// no string resource.
const BilingualText* command_string(unsigned id);

}  // namespace kinor::resources
