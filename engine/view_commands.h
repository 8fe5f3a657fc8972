// The animation view's menu and toolbar commands as functions over the model:
// what each command changes, within its limits, and what the window must do
// afterwards (timer, repaint, menu check mark).
#pragma once

#include <functional>
#include <optional>

#include "engine/animation_clock.h"
#include "model/animation_model.h"

namespace kinor {

// What the window does after a command or key, in this order: act on the
// timer request, set the command's check mark, route a further command,
// hand a character to the panel, flip the mode-parameter labels, repaint
// the whole view without erasing.
struct ViewEffect {
    bool handled = false;  // false: the command belongs to another handler
    TimerRequest timer;
    std::optional<bool> check_mark;  // new mark of the command's menu item
    unsigned route_command = 0;      // run this command through the view's table
    unsigned forward_character = 0;  // send this character on to the parameter panel
    bool toggle_mode_parameters = false;
    bool repaint = false;
};

// The mark of a check-mark command as the window found it in the menu bar.
struct MenuCheck {
    bool popup_found = false;  // the "Structure Display" popup was at position 8 or 9
    bool was_marked = false;   // the item carried a mark (removed by the lookup)
};

// Position of the "Structure Display" popup in the frame's menu bar: 8, or 9
// when a maximised child window put its own menu in front; -1 when neither
// starts with the Display Node command. first_command(position) gives the
// command of the first item of the popup at that position (0 if none).
int structure_display_popup_position(const std::function<unsigned(int)>& first_command);

// Next and previous mode with their wrap rules: one step, four in the
// multi-mode layout; past the end the step wraps once, then falls back to 1.
int next_mode(int current_mode, int mode_count, int layout);
int previous_mode(int current_mode, int mode_count, int layout);

// Display Part is offered only when there is more than one part.
bool display_part_enabled(const AnimationModel& model);

// Runs one command of the view's table. check describes the menu item of the
// two check-mark commands (Display Node, Projection); reload_mode_data runs
// the mode-shape load for the static shape commands. Commands of the dialogs,
// capture, video, print and open handlers come back with handled = false.
ViewEffect apply_view_command(AnimationModel& model, unsigned command, MenuCheck check,
                              const std::function<void()>& reload_mode_data);

}  // namespace kinor
