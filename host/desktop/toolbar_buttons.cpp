/*
 * Maps a toolbar command to its icon and to its name in the chosen language. Both public functions
 * look the command up in one constant table through find_button and turn a miss into an empty
 * string. The code keeps no changing state, so the calls may come in any order.
 */
#include "host/desktop/toolbar_buttons.h"

#include "host/desktop/host_text.h"
#include "interface/command_ids.h"

namespace kinor_hosts::desktop {

namespace {

namespace cmd = kinor::cmd;

struct ToolbarButton {
    unsigned command;
    // The bare name only: toolbar_button_icon puts the folder before it and the extension after
    // it.
    const char* icon;  // file name in resources/icons without ".svg"
    // Both languages stay reachable through the reference, and the choice is made when a label is
    // asked for. The table is constexpr, so the text referred to must have static storage.
    const HostText& name;
};

// The display styles are numbered by their offset from display_style_first, so figure and icon
// belong together: + 4 is style_colour_planes. Moving a row does not affect the lookups, but
// changing its offset does.
constexpr ToolbarButton buttons[] = {
    {cmd::open_animation_file, "open_animation_file", host_text::button_open_animation_file},
    {cmd::save_bitmap, "save_bitmap", host_text::button_save_bitmap},
    {cmd::copy_graph, "copy_graph", host_text::button_copy_graph},
    {cmd::next_mode, "next_mode", host_text::button_next_mode},
    {cmd::previous_mode, "previous_mode", host_text::button_previous_mode},
    {cmd::increase_amplitude, "increase_amplitude", host_text::button_increase_amplitude},
    {cmd::decrease_amplitude, "decrease_amplitude", host_text::button_decrease_amplitude},
    {cmd::increase_speed, "increase_speed", host_text::button_increase_speed},
    {cmd::decrease_speed, "decrease_speed", host_text::button_decrease_speed},
    {cmd::display_style_first + 0, "style_lines", host_text::button_style_lines},
    {cmd::display_style_first + 1, "style_colour_lines", host_text::button_style_colour_lines},
    {cmd::display_style_first + 2, "style_grey_lines", host_text::button_style_grey_lines},
    {cmd::display_style_first + 3, "style_static_planes", host_text::button_style_static_planes},
    {cmd::display_style_first + 4, "style_colour_planes", host_text::button_style_colour_planes},
    {cmd::display_style_first + 5, "style_grey_planes", host_text::button_style_grey_planes},
    {cmd::display_style_first + 6, "style_static_planes_lines",
     host_text::button_style_static_planes_lines},
    {cmd::display_style_first + 7, "style_colour_planes_lines",
     host_text::button_style_colour_planes_lines},
    {cmd::display_style_first + 8, "style_grey_planes_lines",
     host_text::button_style_grey_planes_lines},
    {cmd::display_style_first + 9, "style_colour_lines_nodes",
     host_text::button_style_colour_lines_nodes},
    {cmd::color_two_direction, "colour_two_way", host_text::button_colour_two_way},
    {cmd::color_one_direction, "colour_one_way", host_text::button_colour_one_way},
    {cmd::view_front, "view_front", host_text::button_view_front},
    {cmd::view_top, "view_top", host_text::button_view_top},
    {cmd::view_isometric, "view_isometric", host_text::button_view_isometric},
    {cmd::fit_all, "fit_all", host_text::button_fit_all},
};

// Searches from the top and returns the first match, so a command entered twice would show its
// earlier row. The pointer is into the static table and stays valid.
const ToolbarButton* find_button(unsigned command) {
    for (const ToolbarButton& b : buttons)
        if (b.command == command) return &b;
    return nullptr;
}

}  // namespace

std::string toolbar_button_label(unsigned command, bool english) {
    const ToolbarButton* b = find_button(command);
    return b == nullptr ? std::string() : std::string(b->name.pick(english));
}

std::string toolbar_button_icon(unsigned command) {
    const ToolbarButton* b = find_button(command);
    // For view_top this gives ":/icons/view_top.svg".
    return b == nullptr ? std::string() : std::string(":/icons/") + b->icon + ".svg";
}

}  // namespace kinor_hosts::desktop
