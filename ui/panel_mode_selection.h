// Which items of the panel's mode list stand for the modes the view shows.
#pragma once

#include <vector>

namespace kinor {

// Item indices (mode number - 1) to select, in ascending order: the four
// modes from current_mode on (wrapping after the last mode) in the
// multi-mode layout; nothing while the structure or its node numbers are
// shown (view modes 1 and 2); otherwise the item of current_mode. Items
// outside the list (0 .. mode_count - 1) are left out.
std::vector<int> mode_list_selection(int current_mode, int mode_count, int layout, int view_mode);

}  // namespace kinor
