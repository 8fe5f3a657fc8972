// The sign of each node's dominant displacement, in each part's own
// coordinate system: what the colour planes and the trace take from a
// shape. Worked out for the slots of a load and, every frame, for a complex
// slot at its swing angle.
#pragma once

#include <vector>

#include "model/animation_model.h"

namespace kinor {

// Fills shape_sign from the slots and each part's local coordinate system.
void assign_shape_signs(AnimationModel& model);

// The dominant direction (1..3) a slot's sign pass starts from, whether its
// signs or the direction it passes on depend on that start (no part before
// the first one with any displacement), and the direction passed on.
struct SlotSigns {
    int direction_in = 1;
    bool uses_direction_in = true;
    int direction_out = 1;
};

// Each part's numbers from its coordinate file (curved parts only; read on
// first use and shared by the slots of one load).
using PartNumbers = std::vector<std::vector<double>>;

// Fills slot s's part of shape_sign as assign_shape_signs does, starting
// from direction_in (the direction the slot before passed on, 1 for slot 0).
SlotSigns assign_slot_signs(AnimationModel& model, int s, int direction_in, PartNumbers& numbers);

// The same dominant-direction signs for one displacement field (n nodes,
// e.g. a complex slot at one swing angle) into signs[0..n), from the node
// coordinates kept in the model.
void assign_signs_of_shape(const AnimationModel& model, const float* sx, const float* sy,
                           const float* sz, float* signs);

}  // namespace kinor
