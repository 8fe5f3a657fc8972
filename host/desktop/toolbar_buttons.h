// What the desktop shows for each button of the animation toolbar: its icon
// (an SVG drawn for kinor, in resources/icons) and its name in both
// languages, for the buttons whose command has no menu item and for every
// button while no animation window (and so no module menu) is open.
#pragma once

#include <string>

namespace kinor_hosts::desktop {

// The name of the button's command in the chosen language; empty for a
// command that is not on the toolbar.
std::string toolbar_button_label(unsigned command, bool english);
// The Qt resource path of the button's icon; empty for a command that is not
// on the toolbar.
std::string toolbar_button_icon(unsigned command);

}  // namespace kinor_hosts::desktop
