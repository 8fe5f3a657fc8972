// Fitting the node cloud into the view volume: the first step of every mode
// load, native or universal file alike.
#pragma once

#include "model/animation_model.h"

namespace kinor {

// Centres the node cloud on its true extent and scales it to the view
// volume. A cloud without extent (one node, or all at one point) is only
// centred: it keeps the scale factor 1.
void normalise_scene(AnimationModel& model);

}  // namespace kinor
