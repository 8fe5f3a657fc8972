// The scene of a model for its glTF file: the structure at rest in the
// model's own units and global axes (not the view's scaling), planes as
// triangles in their colours, the line table as line segments, the nodes
// no line or plane uses as points; and a mode's shape, as the view has
// scaled it at its amplitude, as morph targets.
#pragma once

#include <string>

#include "model/animation_model.h"
#include "share/glb_file.h"

namespace kinor {

// The structure of the model and its names, without modes. Empty
// positions when the model has no geometry or no scale yet.
GlbScene structure_scene(const AnimationModel& model, const ModuleScales& scales);

// The animation's name for mode `mode` (1-based): "mode 3: 12.345 Hz, 1.250 %",
// with ", complex" when it moves as a complex mode (not as its realised
// standing shape).
std::string share_mode_label(const AnimationModel& model, int mode, bool complex);

// Adds mode `mode`, whose shape shape slot 0 holds now, to the scene.
// Nodes of Cartesian parts move linearly: a real mode is one target
// (weight cos theta), a complex one two, Re phi and Im phi (cos theta and
// -sin theta), exactly as the view moves them. Nodes of cylindrical and
// spherical parts move along arcs: their targets are taken from the view's
// own frames so that the file meets the view at the swing's extremes and at
// rest; a real mode then gets a third target of the arc's bend (cos^2 theta).
void add_slot_mode(GlbScene& scene, const AnimationModel& model, const ModuleScales& scales,
                   int mode);

}  // namespace kinor
