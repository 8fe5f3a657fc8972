// Node positions of one frame: every node's local position moved by its
// mode-shape displacement times phase and amplitude, turned back into global
// coordinates, centred and scaled into the view volume.
#pragma once

#include "model/animation_model.h"

namespace kinor {

// The scale of one zoom or amplitude step: the scales are step_base^step.
inline constexpr double zoom_step_base = 1.05;

// Fills out_x/out_y/out_z[n] for every node covered by the parts (at most
// model.node_count nodes) and touches no other output. Parts of many nodes
// are deformed on all cores. The rest state of the round parts is kept in
// the model's rest cache (engine/rest_cache.h) and worked out only when the
// geometry, zoom or layout changed; a frame allocates nothing otherwise.
//   zoom_exponent, amplitude_exponent: step counts; the scales are 1.05^step.
//   phase: swing factor, -1..+1; 0 gives the rest positions.
//   slot_offset: index of the first node in the shape arrays (slot * node_count).
// Parts of a coordinate type other than cylindrical or spherical are treated
// as Cartesian. Nothing is written when the model's arrays are missing or the
// slot offset lies outside the four shape slots.
void deform_nodes(const AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                  double amplitude_exponent, double phase, int slot_offset, float* out_x,
                  float* out_y, float* out_z);

// The same for a displacement field given directly (node_count floats per
// component, node n at index n) instead of a shape slot.
void deform_nodes_by(const AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                     double amplitude_exponent, double phase, const float* shape_x,
                     const float* shape_y, const float* shape_z, float* out_x, float* out_y,
                     float* out_z);

// The same for a complex slot at the swing factor z = c + i s: node n is
// displaced by Re(phi z) = Re(phi) c - Im(phi) s, rounded to a float as a
// stored shape is, at phase 1, within the same per-node loops. Nothing is
// written unless slot_offset (slot * node_count) names a complex slot.
void deform_complex_nodes(const AnimationModel& model, const ModuleScales& scales,
                          double zoom_exponent, double amplitude_exponent, double c, double s,
                          int slot_offset, float* out_x, float* out_y, float* out_z);

// The same with the module-wide scene and shape scales.
void deform_nodes(const AnimationModel& model, double zoom_exponent, double amplitude_exponent,
                  double phase, int slot_offset, float* out_x, float* out_y, float* out_z);

}  // namespace kinor
