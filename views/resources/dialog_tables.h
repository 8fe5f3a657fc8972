// The module's dialog templates, defined one per file; find_dialog picks
// among them.
#pragma once

#include "platform/resource_types.h"

namespace kinor::resources {

const platform::DialogTemplate& parameter_form_template();
const platform::DialogTemplate& display_style_template();
const platform::DialogTemplate& part_chooser_template();
const platform::DialogTemplate& plane_template();
const platform::DialogTemplate& function_view_template();
const platform::DialogTemplate& compare_tolerance_template();

}  // namespace kinor::resources
