// Writes the open model as a universal file that other tools read: 151
// header, 164 units, 2411 nodes (labels kept), 82 trace lines of at most
// max_trace_nodes entries from the line table, 2412 shell elements from the
// planes and a 55 dataset for every mode (complex modes with their
// eigenvalue and both parts).
#pragma once

#include <string>

#include "model/animation_model.h"

namespace kinor::uff {

// The most node entries (pen-ups included) one written trace line holds.
inline constexpr int max_trace_nodes = 250;

// Writes path whole or not at all. Returns 1, or 0 with message set (in the
// language asked for) when the modes cannot be read or the file written.
int write_uff(const AnimationModel& model, const std::string& path, int selected_source,
              bool english_ui, std::string& message);

}  // namespace kinor::uff
