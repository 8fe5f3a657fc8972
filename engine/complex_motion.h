// Motion of complex mode shapes. A moment of the swing is the complex factor
// z = e^{i theta} (z = 0 at rest): a node of a complex slot sits at
// Re(phi z) = Re(phi) cos(theta) - Im(phi) sin(theta), so every node swings
// with its own phase; a real slot moves by Re(z), exactly the phase the clock
// has always given, through the unchanged real deformation.
#pragma once

#include "engine/animation_clock.h"
#include "model/animation_model.h"

namespace kinor {

struct SwingFactor {
    double c = 0.0;  // Re z: the phase of a real slot
    double s = 0.0;  // Im z

    bool operator==(const SwingFactor&) const = default;
};

inline constexpr SwingFactor rest_factor{0.0, 0.0};

// z = e^{i theta}, with cos and sin exact at the quarter turns so the fixed
// views (theta = 0, pi/2, pi) give real slots the phases 1, 0, -1 exactly.
SwingFactor swing_factor_at(double theta);

// The same for an angle in degrees; multiples of 90 degrees are exact.
SwingFactor swing_factor_at_degrees(double degrees);

// The swing angle of the current frame: with a = (swing_frame - F) * 3.141593
// / (2F), theta = a - pi/2 while the counter rises and pi/2 - a while it
// falls, so theta runs from -pi to pi over one sweep and cos(theta) is the
// clock's phase. The static view modes 3 to 6 keep fixed angles (pi, pi/2, 0,
// pi); view modes 1 and 2 show the rest shape.
double swing_angle(const AnimationModel& model, const SwingClock& clock);

// The factor of the current frame: c is swing_phase's value exactly, s the
// sine of swing_angle (0 at rest).
SwingFactor swing_factor(AnimationModel& model, const SwingClock& clock);

// deform_nodes at the moment z: a real slot (or the rest, z = 0) through
// deform_nodes with phase Re z; a complex slot moves by Re(phi z), worked out
// node by node inside the deformation's loops (deform_complex_nodes).
void deform_nodes_at(AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                     double amplitude_exponent, SwingFactor z, int slot_offset, float* out_x,
                     float* out_y, float* out_z);
void deform_nodes_at(AnimationModel& model, double zoom_exponent, double amplitude_exponent,
                     SwingFactor z, int slot_offset, float* out_x, float* out_y, float* out_z);

// The swing angle of factor z in thousandths of a degree, rounded (-180000
// to 180000; 0 at rest): the painted_swing_angle a host reads.
long painted_angle_thousandths(SwingFactor z);

// Puts the swing at the frame of the coming swing whose angle is nearest
// `wanted` (thousandths of a degree, -180000 to 180000; distances taken
// round the circle): the 4F frames after the current one are weighed in
// the order the clock steps through them, each by its painted angle, and
// the first of equals is kept, so the frame is the one a paint-by-paint
// scan of one whole swing picks. model.swing_frame and clock then hold it.
void swing_to_nearest_angle(AnimationModel& model, SwingClock& clock, double wanted);

// True when the slot at slot_offset (slot * node_count) holds a complex shape.
bool complex_slot_at(const AnimationModel& model, int slot_offset);

}  // namespace kinor
