// The mode load of a native mode-shape file: reads the selected file's
// header, parameters and the records of the four shown modes into the shape
// slots, then finishes the slots (scaling, signs). A file cut while it is
// read is read once more from its new state.
#pragma once

#include "model/animation_model.h"
#include "model/reader_context.h"

namespace kinor {

// The load for the combo entry selected_source once the scene is normalised
// and the view shows shapes. Always returns 1. Stops after a message when
// the selection is invalid, and leaves view_mode = 2 when the file does not
// open or is refused (a count that cannot fit, a value that is no number).
int load_mode_file_shapes(AnimationModel& model, int selected_source, const ReaderContext& context);

}  // namespace kinor
