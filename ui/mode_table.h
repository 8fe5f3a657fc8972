// The panel's mode list as a table: the columns' titles and each mode's
// cells (mode, frequency, damping, phase collinearity, complex mark, and the
// data kind for a universal file that holds shapes of several kinds).
#pragma once

#include <string>
#include <vector>

#include "model/animation_model.h"

namespace kinor {

// True when the model's file holds shapes of more than one data kind (the
// table then names the kind shown).
bool shows_data_kind(const AnimationModel& model);

std::vector<std::string> mode_table_columns(bool english_ui, bool with_kind);

// The cells of mode `mode` (1-based, within the model's modes).
std::vector<std::string> mode_table_cells(const AnimationModel& model, int mode, bool english_ui,
                                          bool with_kind);

}  // namespace kinor
