// What writing the open model to other files needs of it: the rest
// positions in global coordinates and every mode's shape as its file gives
// it (unscaled, global directions), whichever file the model came from.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/animation_model.h"

namespace kinor {

// The nodes' global positions before any normalisation, from the numbers
// the part files (or the universal file) gave.
void global_rest_positions(const AnimationModel& model, std::vector<float>& x,
                           std::vector<float>& y, std::vector<float>& z);

// One mode as the writers of other files take it: its frequency, damping
// and shape, read from the model's mode-shape or universal file.
struct ModeShapeForExport {
    double frequency = 0.0;
    double damping = 0.0;
    bool complex = false;
    // node_count values each; the imaginary ones empty for a real mode.
    const float *x = nullptr, *y = nullptr, *z = nullptr;
    const float *ix = nullptr, *iy = nullptr, *iz = nullptr;
};

// Calls visit(q, mode) for every mode q = 0.. of the model's mode-shape file
// (of result source selected_source for a native model) or universal file.
// A native model without a mode-shape file has no modes. False, with
// message set, when the file cannot be read.
bool for_each_mode(const AnimationModel& model, int selected_source, bool english_ui,
                   const std::function<void(int, const ModeShapeForExport&)>& visit,
                   std::string& message);

}  // namespace kinor
