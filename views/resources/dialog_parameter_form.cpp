// Template 1001: the parameter panel's form. The mode list is a table tall
// enough for about ten modes; the controls below it follow it down. Texts
// are the Chinese ones; the panel replaces them in English at run time. Each
// up-down control follows the edit it drives, since it takes the control
// created before it as buddy.
#include "interface/command_ids.h"
#include "resources/text_panel.h"
#include "ui/panel_control_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;
namespace id = panel_control;

constexpr std::uint32_t angle_spin = style_set_buddy_int | style_auto_buddy;

constexpr DialogControl controls[] = {
    {id::caption, ControlKind::static_text, style_centered, "name", 2, 4, 90, 10},
    {id::method_label, ControlKind::static_text, 0, text::panel_method_label.chinese, 8, 17, 30,
     11},
    {id::method_combo, ControlKind::combo_box, style_drop_down_list | style_vertical_scroll, "", 43,
     15, 46, 178},
    {id::mode_label, ControlKind::static_text, style_sunken, text::panel_mode_parameters.chinese, 2,
     29, 91, 11},
    {id::mode_list, ControlKind::list_box,
     style_multiple_selection | style_notify | style_no_integral_height | style_border |
         style_vertical_scroll,
     "", 2, 42, 91, 120},
    {id::axis_glyph, ControlKind::static_frame, style_white_rectangle, "", 12, 164, 71, 60},
    {id::x_label, ControlKind::static_text, 0, text::panel_x_axis.chinese, 7, 235, 14, 9},
    {id::x_edit, ControlKind::edit, style_auto_horizontal_scroll, "", 22, 234, 29, 12},
    {id::x_spin, ControlKind::spin, angle_spin, "", 56, 232, 9, 17},
    {id::x_slider, ControlKind::trackbar, style_vertical | style_client_edge, "", 70, 226, 20, 23},
    {id::y_label, ControlKind::static_text, 0, text::panel_y_axis.chinese, 7, 254, 14, 9},
    {id::y_edit, ControlKind::edit, 0, "", 22, 253, 29, 12},
    {id::y_spin, ControlKind::spin, angle_spin, "", 56, 251, 9, 17},
    {id::y_slider, ControlKind::trackbar, style_vertical, "", 70, 248, 20, 23},
    {id::z_label, ControlKind::static_text, 0, text::panel_z_axis.chinese, 7, 273, 14, 9},
    {id::z_edit, ControlKind::edit, 0, "", 22, 272, 29, 12},
    {id::z_spin, ControlKind::spin, angle_spin, "", 56, 271, 9, 17},
    {id::z_slider, ControlKind::trackbar, style_vertical, "", 70, 271, 20, 23},
    {id::restore_angle, ControlKind::push_button, 0, text::panel_restore_angle.chinese, 16, 295, 64,
     19},
};

}  // namespace

const DialogTemplate& parameter_form_template() {
    static constexpr DialogTemplate dialog{
        res::parameter_form, dialog_child, "", "Tahoma", 8, 94, 326, controls};
    return dialog;
}

}  // namespace kinor::resources
