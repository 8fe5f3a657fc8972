// The reports the animation view gives its host (view_report_message): a
// summary for people and the model as JSON.
#pragma once

#include <string>

#include "engine/animation_clock.h"
#include "engine/complex_motion.h"
#include "model/animation_model.h"
#include "report/json_writer.h"

namespace kinor {

struct GlyphFont;

// Lines "parts: N", "nodes: N", "lines: N", "planes: N", "modes: N", one
// "mode K: F Hz, D %" per mode, "result sources: ..." (or "none").
std::string model_info_text(const AnimationModel& model);

// Every member of the model as a JSON object. Table members are cut to
// their counts (modes to mode_count, parts to part_count, lines to
// line_entry_count, ...); per-node arrays to the node count they hold.
std::string model_json(const AnimationModel& model);

// The same members written into an object the caller has begun, so that
// the view can add the state it keeps beside the model.
void write_model_fields(JsonWriter& json, const AnimationModel& model);

// The clock's state: the swing direction of this view and the module-wide
// timer period.
void write_clock_fields(JsonWriter& json, const SwingClock& clock, const TimerClock& timer);

// The values one copy of serves every animation window: the scene and
// shape scales, the mode-label switch, the sub-view being drawn and the
// bitmap-font record (null before the first surface set-up).
void write_module_fields(JsonWriter& json, const ModuleState& state);

// deform_nodes for phase and shape slot at the model's zoom, amplitude and
// layout, as an object with frame_x, frame_y, frame_z (empty arrays while
// no geometry is loaded). slot must lie in 0..3.
std::string frame_json(const AnimationModel& model, double phase, int slot);
// The same at the swing moment z (complex slots at Re(phi z)).
std::string frame_json_at(AnimationModel& model, SwingFactor z, int slot);

}  // namespace kinor
