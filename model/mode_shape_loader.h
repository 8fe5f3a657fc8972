// The mode load: fits the node cloud into the view volume and, when the view
// shows shapes, reads the selected result source into the four shape slots
// (a native mode-shape file, model/mode_file_loader.h, or the modes of a
// universal file, model/uff/uff_model.h), scales every slot to a largest
// displacement of 5 and works out the sign of each node's dominant
// displacement.
#pragma once

#include "model/animation_model.h"
#include "model/reader_context.h"

namespace kinor {

// The whole load for the combo entry selected_source (-1 when nothing is
// selected). Always returns 1. Returns at once when no geometry is loaded;
// stops after the normalisation when view_mode <= 2, when the selection is
// invalid (after a message) or when the file does not open (view_mode = 2).
// A file whose mode or node count cannot fit is refused with a message and
// also leaves view_mode = 2.
int load_mode_shapes(AnimationModel& model, int selected_source, const ReaderContext& context);

}  // namespace kinor
