// Control numbers of the module's dialogs (the parameter panel's form has its
// own, ui/panel_control_ids.h): the templates create the controls under
// these numbers and the dialogs address them by the same names.
#pragma once

namespace kinor::dialog_control {

// The display-style dialog (template 17045).
namespace display_style {
inline constexpr int label = 1010;
inline constexpr int style_combo = 3014;
inline constexpr int static_graph = 15002;
inline constexpr int two_direction = 3000;
inline constexpr int one_direction = 3001;
inline constexpr int ok = 17039;
}  // namespace display_style

// The part chooser (template 17003).
namespace part_chooser {
inline constexpr int part_combo = 17001;
}  // namespace part_chooser

// The plane definition dialog (template 17006).
namespace plane {
inline constexpr int number_label = 17037;
inline constexpr int number_edit = 17002;
inline constexpr int number_spin = 17009;
inline constexpr int first_point_edit = 17011;  // .. 17022, points 1 to 12
inline constexpr int point_edits = 12;
inline constexpr int color_button = 17004;
inline constexpr int color_swatch = 17005;
inline constexpr int offset_label = 17038;
inline constexpr int offset_edit = 17008;
inline constexpr int offset_spin = 17010;
inline constexpr int set_button = 1023;
inline constexpr int delete_button = 17007;
}  // namespace plane

// The position tolerance of a comparison (template 17110).
namespace compare_tolerance {
inline constexpr int label = 17111;
inline constexpr int edit = 17112;
inline constexpr int in_use = 17113;
}  // namespace compare_tolerance

}  // namespace kinor::dialog_control
