// The mode load: fits the node cloud into the view volume and, when the view
// shows shapes, reads the selected mode-shape file into the four shape slots,
// scales every slot to a largest displacement of 5 and works out the sign of
// each node's dominant displacement.
#pragma once

#include <vector>

#include "model/animation_model.h"
#include "model/geometry_reader.h"

namespace kinor {

inline constexpr float target_shape_amplitude = 5.0f;

// Centres the node cloud on its true extent and scales it to the view
// volume. A cloud without extent (one node, or all at one point) is only
// centred: it keeps the scale factor 1.
void normalise_scene(AnimationModel& model);

// The whole load for the combo entry selected_source (-1 when nothing is
// selected). Always returns 1. Returns at once when no geometry is loaded;
// stops after the normalisation when view_mode <= 2, when the selection is
// invalid (after a message) or when the file does not open (view_mode = 2).
// A file whose mode or node count cannot fit is refused with a message and
// also leaves view_mode = 2.
int load_mode_shapes(AnimationModel& model, int selected_source, const ReaderContext& context);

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

// Fills shape_sign from the slots and each part's local coordinate system.
void assign_shape_signs(AnimationModel& model);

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
