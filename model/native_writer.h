// Writes the open model as the native files (structure .xyz, the part
// coordinate and line files, the plane file and the .mdp mode-shape file)
// under folder with the model's base name, so that a host that knows only
// those files can use a model that came from elsewhere.
#pragma once

#include <string>

#include "model/animation_model.h"

namespace kinor {

// Returns 1, or 0 with message set when the folder cannot be made, the modes
// cannot be read or a file cannot be written (each file is written whole or
// not at all). After a success message is empty, or says that the mode-shape
// file kept only the real parts of the complex modes.
int write_native_files(const AnimationModel& model, const std::string& folder, int selected_source,
                       bool english_ui, std::string& message);

}  // namespace kinor
