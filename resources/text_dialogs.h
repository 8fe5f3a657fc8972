// Texts of the display-style dialog, the part chooser and the plane
// definition dialog. The Chinese halves of the labels are the templates'
// own texts; the dialogs set the English halves at run time.
#pragma once

#include "resources/text.h"

namespace kinor::text {

// Display-style dialog (template 17045).
inline constexpr BilingualText display_style_caption{"Choose Display Style", "选择显示方式"};
inline constexpr BilingualText display_style_label{"Display Style", "显示方式"};
inline constexpr BilingualText display_static_graph{"Display static graph", "显示静止图"};
inline constexpr BilingualText two_direction_color{"2 direction color", "双向采色"};
inline constexpr BilingualText one_direction_color{"1 direction color", "单向采色"};
inline constexpr BilingualText display_style_ok{"OK", "完成"};
inline constexpr BilingualText display_style_cancel{"Cancel", "取消"};

// The style combo's entries; the index is the display style.
inline constexpr BilingualText display_style_names[10] = {
    {"Line", "线条"},
    {"Color line", "彩色线条"},
    {"Grey line", "灰色线条"},
    {"Static plane", "静态面"},
    {"Color plane", "彩色面"},
    {"Grey plane", "灰度面"},
    {"Static plane and Line", "静态面加线"},
    {"Color plane and Line", "彩色面加线"},
    {"Grey plane and Line", "灰度面加线"},
    {"Color line and Node", "彩色线条加点号"},
};

// Part chooser (template 17003).
inline constexpr BilingualText part_chooser_caption{"Choose Part", "选部件"};
inline constexpr BilingualText part_chooser_ok{"OK", "完成"};
inline constexpr BilingualText part_chooser_cancel{"Cancel", "撤消"};

// Plane definition dialog (template 17006).
inline constexpr BilingualText plane_caption{"Input Plane", "输入面定义"};
inline constexpr BilingualText plane_number_label{"Plane No.", "第几号面"};
inline constexpr BilingualText plane_color_button{"Color", "颜色"};
inline constexpr BilingualText plane_offset_label{"Separate points", "间隔点数"};
inline constexpr BilingualText plane_set_button{"Set", "设定"};
inline constexpr BilingualText plane_delete_button{"Delete", "删除此面"};
inline constexpr BilingualText plane_ok{"OK", "完成"};
inline constexpr BilingualText plane_cancel{"Cancel", "撤消"};

inline constexpr BilingualText plane_arrays_out_of_memory{"Out of memory!", "内存不够!"};
inline constexpr BilingualText plane_too_few_points{
    "To construct a plane can't less than 3 points!", "构成一个面需要三点以上!"};

}  // namespace kinor::text
