// The reports the animation view gives its host (view_report_message): a
// summary for people and the model as JSON.
#pragma once

#include <string>

#include "model/animation_model.h"

namespace kinor {

// Lines "parts: N", "nodes: N", "lines: N", "planes: N", "modes: N", one
// "mode K: F Hz, D %" per mode, "result sources: ..." (or "none").
std::string model_info_text(const AnimationModel& model);

// Every member of the model as a JSON object. Table members are cut to
// their counts (modes to mode_count, parts to part_count, lines to
// line_entry_count, ...); per-node arrays to the node count they hold.
std::string model_json(const AnimationModel& model);

}  // namespace kinor
