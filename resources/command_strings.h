// String resources of commands: the text a host shows as the tooltip and
// status prompt of the commands reached from the toolbar only.
#pragma once

#include "resources/text.h"

namespace kinor::resources {

// The string resource of a command, or null when the command has none.
const BilingualText* command_string(unsigned id);

}  // namespace kinor::resources
