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

// The function view (template 17140). The plot is made by the dialog itself
// (a frame that takes the mouse and the keys) at plot_x .. plot_cy.
namespace function_view {
inline constexpr int plot = 17141;
inline constexpr int plot_x = 6, plot_y = 6, plot_cx = 308, plot_cy = 124;
inline constexpr int frequency_label = 17142;
inline constexpr int frequency_edit = 17143;
inline constexpr int frequency_spin = 17144;
inline constexpr int show_button = 17145;
inline constexpr int reference_label = 17146;
inline constexpr int reference_combo = 17147;
inline constexpr int peaks_button = 17148;
inline constexpr int fitted_button = 17149;
inline constexpr int open_button = 17150;
inline constexpr int sweep_label = 17151;
inline constexpr int sweep_from_edit = 17152;
inline constexpr int sweep_to_label = 17153;
inline constexpr int sweep_to_edit = 17154;
inline constexpr int sweep_seconds_label = 17155;
inline constexpr int sweep_seconds_edit = 17156;
inline constexpr int sweep_button = 17157;
inline constexpr int status_text = 17158;
}  // namespace function_view

// The position tolerance of a comparison (template 17110).
namespace compare_tolerance {
inline constexpr int label = 17111;
inline constexpr int edit = 17112;
inline constexpr int in_use = 17113;
}  // namespace compare_tolerance

}  // namespace kinor::dialog_control
