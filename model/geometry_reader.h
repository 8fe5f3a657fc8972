// The readers of a model's geometry: the structure file (parts, their local
// systems and counts, then the optional plane file) and the part files
// (coordinates and lines of every part, then the extra line file).
#pragma once

#include "model/animation_model.h"
#include "model/reader_context.h"

namespace kinor {

// Reads base_path + ".xyz" and then base_path + ".pcl". Returns 0 when the
// structure file is missing or its counts are refused (after a message; the
// part, node and line counts are then 0), else 1. A missing or refused plane
// file leaves the plane set unloaded and still returns 1.
int read_structure(AnimationModel& model, const ReaderContext& context);

// Reads every part's coordinate and line files into the per-node arrays and
// line_table (node_count must be the structure's node total and the arrays
// allocated for it). Returns 1 when every part file opened, 0 after the first
// missing one (after its message); the parts before it stay read.
int read_parts(AnimationModel& model, const ReaderContext& context);

}  // namespace kinor
