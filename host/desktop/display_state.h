// The animation view's display state kept between runs in the settings
// file: [display] style (0..9) and color_direction (0 two-direction, 1
// one-direction). The host reads it from the view when it ends and gives it
// back, as the view's own commands, to the first model opened next time.
#pragma once

#include <QSettings>
#include <optional>
#include <string>
#include <vector>

namespace kinor_hosts::desktop {

// Each entry is empty when the settings do not hold a usable one; the view
// then keeps what opening the model gave it.
struct DisplayState {
    std::optional<int> style;
    std::optional<int> color_direction;
};

// Reads [display]; unusable entries stay empty and are named in `problems`.
DisplayState load_display_state(QSettings& settings, std::vector<std::string>& problems);
// Writes the entries that hold a value.
void save_display_state(QSettings& settings, const DisplayState& state);
// The view commands that pick the state, in order (none for empty entries).
std::vector<unsigned> display_state_commands(const DisplayState& state);

}  // namespace kinor_hosts::desktop
