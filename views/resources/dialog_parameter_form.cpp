// Template 1001: the parameter panel's form. The mode list is a table tall
// enough for about ten modes; the controls below it follow it down. Texts
// are the Chinese ones; the panel replaces them in English at run time. Each
// up-down control follows the edit it drives, since it takes the control
// created before it as buddy.
#include "interface/command_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;

constexpr std::uint32_t angle_spin = style_set_buddy_int | style_auto_buddy;

constexpr DialogControl controls[] = {
    {1037, ControlKind::static_text, style_centered, "name", 2, 4, 90, 10},
    {17047, ControlKind::static_text, 0, "方法", 8, 17, 30, 11},
    {17048, ControlKind::combo_box, style_drop_down_list | style_vertical_scroll, "", 43, 15, 46,
     178},
    {1000, ControlKind::static_text, style_sunken, "模态参数", 2, 29, 91, 11},
    {2002, ControlKind::list_box,
     style_multiple_selection | style_notify | style_no_integral_height | style_border |
         style_vertical_scroll,
     "", 2, 42, 91, 120},
    {1007, ControlKind::static_frame, style_white_rectangle, "", 12, 164, 71, 60},
    {17034, ControlKind::static_text, 0, "X轴", 7, 235, 14, 9},
    {1008, ControlKind::edit, style_auto_horizontal_scroll, "", 22, 234, 29, 12},
    {1004, ControlKind::spin, angle_spin, "", 56, 232, 9, 17},
    {17031, ControlKind::trackbar, style_vertical | style_client_edge, "", 70, 226, 20, 23},
    {17035, ControlKind::static_text, 0, "Y轴", 7, 254, 14, 9},
    {1002, ControlKind::edit, 0, "", 22, 253, 29, 12},
    {1005, ControlKind::spin, angle_spin, "", 56, 251, 9, 17},
    {17032, ControlKind::trackbar, style_vertical, "", 70, 248, 20, 23},
    {17036, ControlKind::static_text, 0, "Z轴", 7, 273, 14, 9},
    {1003, ControlKind::edit, 0, "", 22, 272, 29, 12},
    {1006, ControlKind::spin, angle_spin, "", 56, 271, 9, 17},
    {17033, ControlKind::trackbar, style_vertical, "", 70, 271, 20, 23},
    {17023, ControlKind::push_button, 0, "角度复原", 16, 295, 64, 19},
};

}  // namespace

const DialogTemplate& parameter_form_template() {
    static constexpr DialogTemplate dialog{
        res::parameter_form, dialog_child, "", "Tahoma", 8, 94, 326, controls};
    return dialog;
}

}  // namespace kinor::resources
