// Template 17006: the modeless plane definition dialog. Texts are the
// Chinese ones; the dialog replaces them in English at run time. Each
// up-down control follows the edit it drives, since it takes the control
// created before it as buddy.
#include "interface/command_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;

constexpr std::uint32_t number_spin =
    style_set_buddy_int | style_auto_buddy | style_arrow_keys | style_hot_track;
constexpr int none = unaddressed_control_id;

// The twelve point edits stand in two columns of six rows, each with its
// number as a label on its left.
constexpr DialogControl controls[] = {
    {17037, ControlKind::static_text, 0, "第几号面", 6, 8, 35, 12},
    {17002, ControlKind::edit, 0, "", 44, 6, 21, 12},
    {17009, ControlKind::spin, number_spin, "Spin2", 69, 6, 11, 13},

    {17011, ControlKind::edit, 0, "", 17, 24, 24, 12},
    {17012, ControlKind::edit, 0, "", 17, 39, 24, 12},
    {17013, ControlKind::edit, 0, "", 17, 54, 24, 12},
    {17014, ControlKind::edit, 0, "", 17, 69, 24, 12},
    {17015, ControlKind::edit, 0, "", 17, 84, 24, 12},
    {17016, ControlKind::edit, 0, "", 17, 99, 24, 12},
    {none, ControlKind::static_text, 0, "1", 5, 26, 9, 10},
    {none, ControlKind::static_text, 0, "2", 5, 38, 9, 10},
    {none, ControlKind::static_text, 0, "3", 5, 53, 9, 10},
    {none, ControlKind::static_text, 0, "4", 5, 68, 9, 10},
    {none, ControlKind::static_text, 0, "5", 5, 83, 9, 10},
    {none, ControlKind::static_text, 0, "6", 5, 98, 9, 10},

    {17017, ControlKind::edit, 0, "", 58, 24, 24, 12},
    {17018, ControlKind::edit, 0, "", 58, 39, 24, 12},
    {17019, ControlKind::edit, 0, "", 58, 54, 24, 12},
    {17020, ControlKind::edit, 0, "", 58, 69, 24, 12},
    {17021, ControlKind::edit, 0, "", 58, 84, 24, 12},
    {17022, ControlKind::edit, 0, "", 58, 99, 24, 12},
    {none, ControlKind::static_text, 0, "7", 44, 26, 9, 10},
    {none, ControlKind::static_text, 0, "8", 44, 38, 9, 10},
    {none, ControlKind::static_text, 0, "9", 44, 53, 9, 10},
    {none, ControlKind::static_text, 0, "10", 44, 68, 9, 10},
    {none, ControlKind::static_text, 0, "11", 44, 83, 9, 10},
    {none, ControlKind::static_text, 0, "12", 44, 98, 9, 10},

    {17004, ControlKind::push_button, 0, "颜色", 3, 120, 35, 12},
    {17005, ControlKind::static_frame, style_framed | style_client_edge, "", 44, 120, 34, 12},
    {17038, ControlKind::static_text, 0, "间隔点数", 6, 135, 35, 14},
    {17008, ControlKind::edit, 0, "", 44, 136, 21, 12},
    {17010, ControlKind::spin, number_spin, "Spin2", 69, 136, 11, 13},
    {1023, ControlKind::push_button, 0, "设定", 3, 153, 35, 12},
    {17007, ControlKind::push_button, 0, "删除此面", 44, 153, 35, 12},
    {1, ControlKind::default_push_button, 0, "完成", 3, 172, 35, 12},
    {2, ControlKind::push_button, 0, "撤消", 44, 172, 35, 12},
};

}  // namespace

const DialogTemplate& plane_template() {
    static constexpr DialogTemplate dialog{
        res::plane_dialog,
        dialog_popup | dialog_visible | dialog_caption | dialog_system_menu | dialog_modeless,
        "输入面定义",
        "Tahoma",
        8,
        88,
        192,
        controls};
    return dialog;
}

}  // namespace kinor::resources
