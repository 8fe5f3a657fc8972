// Complex mode shapes. A slot may carry an imaginary part beside its real
// one (shape_imag_x/y/z, same indexing as shape_x/y/z), so every node swings
// with its own phase. Readers of complex results fill a slot like this:
//
//   if (!begin_complex_slot(model, slot)) { ... out of memory ... }
//   write shape_x/y/z[slot * n + i] (real) and shape_imag_x/y/z[...] (imaginary)
//   model.mode_complex[mode - 1] = 1;
//   set_mode_phase_quality(model, mode, phase_quality_of_slot(model, slot));
//   ... then finish_shape_slots (model/shape_slots.h).
//
// Real sources call clear_complex_shapes before filling the slots and leave
// every slot real.
#pragma once

#include "model/animation_model.h"

namespace kinor {

// How far a complex shape is from a standing (real) one.
struct PhaseQuality {
    double collinearity = 1.0;       // modal phase collinearity: 1 real .. 0 travelling
    double deviation_degrees = 0.0;  // mean phase deviation from the best-fit line
};

// Every slot real, every mode real with collinearity 1 and deviation 0.
void clear_complex_shapes(AnimationModel& model);

// Makes slot complex with a zero imaginary part (allocating the imaginary
// arrays on first use). Returns 0 when memory runs out; the slot stays real.
int begin_complex_slot(AnimationModel& model, int slot);

// True when slot holds a complex shape.
bool slot_is_complex(const AnimationModel& model, int slot);

// Copies slot from into slot to: real part, imaginary part and flag.
void copy_shape_slot(AnimationModel& model, int from, int to);

// Phase quality over all 3n components of a shape given as separate real and
// imaginary component arrays (imaginary arrays may be null: a real shape).
PhaseQuality phase_quality(const float* re_x, const float* re_y, const float* re_z,
                           const float* im_x, const float* im_y, const float* im_z, int nodes);
PhaseQuality phase_quality_of_slot(const AnimationModel& model, int slot);

// Records the phase quality of mode (1-based).
void set_mode_phase_quality(AnimationModel& model, int mode, const PhaseQuality& quality);

// Turns a complex slot into its real-normalised shape: the shape turned so
// that its largest component is real, then each component's magnitude with
// the sign of its (turned) real part. The slot becomes real.
void realise_shape_slot(AnimationModel& model, int slot);

// The displacement of slot (offset slot_offset = slot * n) at the complex
// swing factor z = c + i s: Re(phi z) = Re(phi) c - Im(phi) s, into out_x/y/z
// (n floats each). For a real slot that is Re(phi) c.
void complex_displacement(const AnimationModel& model, int slot_offset, double c, double s,
                          float* out_x, float* out_y, float* out_z);

}  // namespace kinor
