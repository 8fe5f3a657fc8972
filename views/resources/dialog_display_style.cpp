// Template 17045: the modal display-style dialog. Texts are the Chinese
// ones; the dialog replaces them in English at run time.
#include "interface/command_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;

constexpr DialogControl controls[] = {
    {1010, ControlKind::static_text, 0, "显示方式", 12, 15, 58, 10},
    {3014, ControlKind::combo_box, style_drop_down_list | style_vertical_scroll, "", 12, 28, 93,
     181},
    {15002, ControlKind::check_box, style_automatic, "显示静止图", 110, 10, 70, 15},
    {3000, ControlKind::radio_button, style_automatic | style_group_start, "双向采色", 112, 33, 65,
     12},
    {3001, ControlKind::radio_button, style_automatic, "单向采色", 112, 48, 64, 12},
    {17039, ControlKind::default_push_button, 0, "完成", 22, 69, 50, 14},
    {2, ControlKind::push_button, 0, "取消", 85, 69, 50, 14},
    {unaddressed_control_id, ControlKind::icon, 0, "135", 161, 65, 18, 18},
};

}  // namespace

const DialogTemplate& display_style_template() {
    static constexpr DialogTemplate dialog{res::display_style_dialog,
                                           dialog_popup | dialog_caption | dialog_system_menu,
                                           "选择显示方式",
                                           "Tahoma",
                                           9,
                                           186,
                                           90,
                                           controls};
    return dialog;
}

}  // namespace kinor::resources
