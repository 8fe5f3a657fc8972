// Reading a whole mode set from any model kinor opens: native files (the
// .mdp name and its part and mode files, any of its result sources) and
// universal files. The model is opened on its own, beside any open window,
// and leaves the module-wide scales as they were.
#pragma once

#include <memory>
#include <string>

#include "compare/mode_set.h"
#include "model/animation_model.h"
#include "model/reader_context.h"

namespace kinor::compare {

// The file a window's model was opened from: its universal file, else its
// native files' .mdp name.
std::string model_file_path(const AnimationModel& model);

// Opens `path` and reads every mode of result source `selected_source`
// (the panel's method entry; 0 the first) into `out`: shapes in global
// axes as the file gives them, positions in the file's units, node labels
// of a universal file. False, after the readers' own message or one of its
// own through context.sink, when the file cannot be opened or holds no mode
// shapes; `out` is then left as it was.
bool read_mode_set(const std::string& path, int selected_source, const ReaderContext& context,
                   ModeSet& out);
// The same, also handing back in `geometry` the model the set was read from
// (its parts, local positions, lines and planes), for drawing the set on its
// own mesh; `geometry` is left as it was when the set cannot be read.
bool read_mode_set(const std::string& path, int selected_source, const ReaderContext& context,
                   ModeSet& out, std::unique_ptr<AnimationModel>& geometry);

// The description of a universal file's units record (dataset 164) before
// its first node or shape, trimmed; empty when it has none or is no
// universal file.
std::string declared_units(const std::string& path);

}  // namespace kinor::compare
