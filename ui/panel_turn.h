// The continuous turn set by the panel's three sliders, applied by the view
// at every paint: each axis whose slider is off the middle turns by a step
// that depends on the animation speed.
#pragma once

#include <array>

#include "model/animation_model.h"

namespace kinor {

inline constexpr int turn_still = 1;  // slider in the middle: no turning

// Degrees per paint at frames_per_half_swing: floor(10 / s + 0.99), so 5 at
// 2, 1 from 10 to 1000, 0 beyond. Speeds below 2 count as 2.
int turn_step(int frames_per_half_swing);

// One turn of a rotation (degrees): rotation + step * (turn - 1), brought
// back by one 360 when it falls below 0 or rises above 360.
double turned_rotation(double rotation, int turn, int frames_per_half_swing);

// Copies the panel's angles (x, y, z) into the model's rotation and, while
// animating with any slider off the middle, turns those axes. Returns the
// panel's angles afterwards: the turned rotations truncated to integers.
std::array<int, 3> apply_panel_rotation(AnimationModel& model, const std::array<int, 3>& angles,
                                        const std::array<int, 3>& turns);

}  // namespace kinor
