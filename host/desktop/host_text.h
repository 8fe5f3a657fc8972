// Every text kinor-host shows of its own (its menu while no animation window
// is open, the window title, About, File > Recent Files, the toolbar's
// button names), English and Chinese side by side. The module's texts live
// in the module; the host speaks only the host interface and so keeps its
// own table here. "{}" marks where a value goes, "&" the mnemonic, "\t" the
// start of the shortcut a menu item shows.
#pragma once

#include "resources/text.h"

namespace kinor_hosts::desktop {

// The module's bilingual text and its filling (kinor::fill_text) serve the
// host's table too: a plain header with no module state behind it.
using HostText = kinor::BilingualText;

namespace host_text {

// The main window.
inline constexpr HostText window_title{"kinor - mode-shape animation", "kinor - 振型动画"};
inline constexpr HostText about_caption{"About kinor", "关于 kinor"};
inline constexpr HostText about_text{"kinor mode-shape animation\nVersion {}",
                                     "kinor 振型动画\n版本 {}"};
// The caption of the host's own message boxes.
inline constexpr HostText message_caption{"kinor", "kinor"};

// The menu while no animation window is open.
inline constexpr HostText menu_file{"File(&F)", "文件(&F)"};
inline constexpr HostText menu_open_animation_file{"Open Animation File(&O)...\tCtrl+O",
                                                   "打开动画文件(&O)...\tCtrl+O"};
inline constexpr HostText menu_animation{"Animation(&A)", "振型动画(&A)"};
inline constexpr HostText menu_exit{"Exit(&X)", "退出(&X)"};
inline constexpr HostText menu_view{"View(&V)", "查看(&V)"};
inline constexpr HostText menu_toolbar{"Toolbar(&T)", "工具栏(&T)"};
inline constexpr HostText menu_window{"Window(&W)", "窗口(&W)"};
inline constexpr HostText menu_cascade{"Cascade(&C)", "层叠(&C)"};
inline constexpr HostText menu_tile{"Tile(&T)", "平铺(&T)"};
inline constexpr HostText menu_help{"Help(&H)", "帮助(&H)"};
inline constexpr HostText menu_about{"About(&A)...", "关于模态分析(&A)..."};

// File > Recent Files.
inline constexpr HostText recent_menu_title{"Recent Files(&T)", "最近的文件(&T)"};
inline constexpr HostText recent_menu_empty{"(none)", "(无)"};
inline constexpr HostText recent_file_gone{"{} no longer exists; it is taken off the recent files.",
                                           "{} 已不存在, 已从最近的文件中删除。"};

// The toolbar's button names (the tooltips, and the menu-less labels).
inline constexpr HostText button_open_animation_file{"Open Animation File", "打开动画文件"};
inline constexpr HostText button_save_bitmap{"Save Bitmap", "位图存盘"};
inline constexpr HostText button_copy_graph{"Copy Graph", "图形复制"};
inline constexpr HostText button_next_mode{"Next Mode", "下一阶"};
inline constexpr HostText button_previous_mode{"Previous Mode", "上一阶"};
inline constexpr HostText button_increase_amplitude{"Increase Amplitude", "增加振幅"};
inline constexpr HostText button_decrease_amplitude{"Decrease Amplitude", "减小振幅"};
inline constexpr HostText button_increase_speed{"Increase Speed", "加快速度"};
inline constexpr HostText button_decrease_speed{"Decrease Speed", "降低速度"};
inline constexpr HostText button_style_lines{"Lines", "线"};
inline constexpr HostText button_style_colour_lines{"Colour lines", "彩色线"};
inline constexpr HostText button_style_grey_lines{"Grey lines", "灰色线"};
inline constexpr HostText button_style_static_planes{"Static planes", "静态面"};
inline constexpr HostText button_style_colour_planes{"Colour planes", "彩色面"};
inline constexpr HostText button_style_grey_planes{"Grey planes", "灰色面"};
inline constexpr HostText button_style_static_planes_lines{"Static planes+lines", "静态面和线"};
inline constexpr HostText button_style_colour_planes_lines{"Colour planes+lines", "彩色面和线"};
inline constexpr HostText button_style_grey_planes_lines{"Grey planes+lines", "灰色面和线"};
inline constexpr HostText button_style_colour_lines_nodes{"Colour lines+nodes", "彩色线和结点"};
inline constexpr HostText button_colour_two_way{"Two-way colours", "双向着色"};
inline constexpr HostText button_colour_one_way{"One-way colours", "单向着色"};
inline constexpr HostText button_view_front{"Front view", "前视"};
inline constexpr HostText button_view_top{"Top view", "俯视"};
inline constexpr HostText button_view_isometric{"Isometric view", "等轴测"};
inline constexpr HostText button_fit_all{"Fit all", "全部显示"};

// Every text above, by name, for the check that both languages have each
// one with the same marks: a new text is listed here too.
struct NamedHostText {
    const char* name;
    const HostText& text;
};
inline constexpr NamedHostText every_host_text[] = {
    {"window_title", window_title},
    {"about_caption", about_caption},
    {"about_text", about_text},
    {"message_caption", message_caption},
    {"menu_file", menu_file},
    {"menu_open_animation_file", menu_open_animation_file},
    {"menu_animation", menu_animation},
    {"menu_exit", menu_exit},
    {"menu_view", menu_view},
    {"menu_toolbar", menu_toolbar},
    {"menu_window", menu_window},
    {"menu_cascade", menu_cascade},
    {"menu_tile", menu_tile},
    {"menu_help", menu_help},
    {"menu_about", menu_about},
    {"recent_menu_title", recent_menu_title},
    {"recent_menu_empty", recent_menu_empty},
    {"recent_file_gone", recent_file_gone},
    {"button_open_animation_file", button_open_animation_file},
    {"button_save_bitmap", button_save_bitmap},
    {"button_copy_graph", button_copy_graph},
    {"button_next_mode", button_next_mode},
    {"button_previous_mode", button_previous_mode},
    {"button_increase_amplitude", button_increase_amplitude},
    {"button_decrease_amplitude", button_decrease_amplitude},
    {"button_increase_speed", button_increase_speed},
    {"button_decrease_speed", button_decrease_speed},
    {"button_style_lines", button_style_lines},
    {"button_style_colour_lines", button_style_colour_lines},
    {"button_style_grey_lines", button_style_grey_lines},
    {"button_style_static_planes", button_style_static_planes},
    {"button_style_colour_planes", button_style_colour_planes},
    {"button_style_grey_planes", button_style_grey_planes},
    {"button_style_static_planes_lines", button_style_static_planes_lines},
    {"button_style_colour_planes_lines", button_style_colour_planes_lines},
    {"button_style_grey_planes_lines", button_style_grey_planes_lines},
    {"button_style_colour_lines_nodes", button_style_colour_lines_nodes},
    {"button_colour_two_way", button_colour_two_way},
    {"button_colour_one_way", button_colour_one_way},
    {"button_view_front", button_view_front},
    {"button_view_top", button_view_top},
    {"button_view_isometric", button_view_isometric},
    {"button_fit_all", button_fit_all},
};

}  // namespace host_text
}  // namespace kinor_hosts::desktop
