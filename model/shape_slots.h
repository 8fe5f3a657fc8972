// What every mode reader does with the four shape slots once it has filled
// them: repeats them for fewer than four modes, turns complex slots into
// their real-normalised shape when asked, scales each slot to a largest
// displacement of 5 and assigns the signs. The native and the universal
// file loaders both finish their slots here.
#pragma once

#include "model/animation_model.h"

namespace kinor {

inline constexpr float target_shape_amplitude = 5.0f;

// Every slot all zero again.
void clear_shape_slots(AnimationModel& model);

// With fewer than four modes, slots modes..3 repeat slots 0.. cyclically
// (real and imaginary parts alike).
void repeat_shape_slots(AnimationModel& model, int modes);

// What every reader does once the slots are filled: turns complex slots into
// their real-normalised shape when show_realised_shape is 1, scales the
// slots and assigns the signs.
void finish_shape_slots(AnimationModel& model);

// Scales each slot to a largest displacement of 5 (an all-zero slot stays);
// a complex slot's largest |phi| counts both parts, and both are scaled.
void scale_shape_slots(AnimationModel& model);

// What scaling one slot leaves in the model: slot_max_amplitude, and the
// module's shape_scale when sets_scale (an all-zero slot leaves it).
struct SlotScaling {
    float amplitude = 0.0f;
    bool sets_scale = false;
    float scale = 0.0f;
};

// Scales slot s as scale_shape_slots does and says what it left.
SlotScaling scale_shape_slot(AnimationModel& model, int s);

// Leaves in the model what scaling a slot left (for a slot scaled before).
void apply_slot_scaling(AnimationModel& model, const SlotScaling& scaling);

}  // namespace kinor
