// The conversion of a node's numbers in its part file into global
// coordinates: first from the part's Cartesian, cylindrical or spherical
// system to local Cartesian, then through the part's origin and rotation.
#pragma once

#include "model/animation_model.h"

namespace kinor {

// Degrees to radians as the part files have always been converted (this
// factor, in single precision; not pi / 180).
inline constexpr double part_degree_factor = 0.017453294;

// (c1, c2, c3) as read for a node of a part of coordinate type type, turned
// into local Cartesian (x, y, z) in place. Other types keep their numbers.
void part_local_to_cartesian(int type, float& x, float& y, float& z);

// Local Cartesian (x, y, z) of part index part (0-based) to global, in place.
void part_local_to_global(const AnimationModel& model, int part, float& x, float& y, float& z);

}  // namespace kinor
