#include "host/desktop/toolbar_buttons.h"

#include "resources/command_ids.h"

namespace kinor_hosts::desktop {

namespace {

namespace cmd = kinor::cmd;

struct ToolbarButton {
    unsigned command;
    const char* icon;  // file name in resources/icons without ".svg"
    const char* english;
    const char* chinese;
};

constexpr ToolbarButton buttons[] = {
    {cmd::open_animation_file, "open_animation_file", "Open Animation File", "打开动画文件"},
    {cmd::save_bitmap, "save_bitmap", "Save Bitmap", "位图存盘"},
    {cmd::copy_graph, "copy_graph", "Copy Graph", "图形复制"},
    {cmd::next_mode, "next_mode", "Next Mode", "下一阶"},
    {cmd::previous_mode, "previous_mode", "Previous Mode", "上一阶"},
    {cmd::increase_amplitude, "increase_amplitude", "Increase Amplitude", "增加振幅"},
    {cmd::decrease_amplitude, "decrease_amplitude", "Decrease Amplitude", "减小振幅"},
    {cmd::increase_speed, "increase_speed", "Increase Speed", "加快速度"},
    {cmd::decrease_speed, "decrease_speed", "Decrease Speed", "降低速度"},
    {cmd::display_style_first + 0, "style_lines", "Lines", "线"},
    {cmd::display_style_first + 1, "style_colour_lines", "Colour lines", "彩色线"},
    {cmd::display_style_first + 2, "style_grey_lines", "Grey lines", "灰色线"},
    {cmd::display_style_first + 3, "style_static_planes", "Static planes", "静态面"},
    {cmd::display_style_first + 4, "style_colour_planes", "Colour planes", "彩色面"},
    {cmd::display_style_first + 5, "style_grey_planes", "Grey planes", "灰色面"},
    {cmd::display_style_first + 6, "style_static_planes_lines", "Static planes+lines",
     "静态面和线"},
    {cmd::display_style_first + 7, "style_colour_planes_lines", "Colour planes+lines",
     "彩色面和线"},
    {cmd::display_style_first + 8, "style_grey_planes_lines", "Grey planes+lines", "灰色面和线"},
    {cmd::display_style_first + 9, "style_colour_lines_nodes", "Colour lines+nodes",
     "彩色线和结点"},
    {cmd::color_two_direction, "colour_two_way", "Two-way colours", "双向着色"},
    {cmd::color_one_direction, "colour_one_way", "One-way colours", "单向着色"},
};

const ToolbarButton* find_button(unsigned command) {
    for (const ToolbarButton& b : buttons)
        if (b.command == command) return &b;
    return nullptr;
}

}  // namespace

std::string toolbar_button_label(unsigned command, bool english) {
    const ToolbarButton* b = find_button(command);
    return b == nullptr ? std::string() : std::string(english ? b->english : b->chinese);
}

std::string toolbar_button_icon(unsigned command) {
    const ToolbarButton* b = find_button(command);
    return b == nullptr ? std::string() : std::string(":/icons/") + b->icon + ".svg";
}

}  // namespace kinor_hosts::desktop
