// Template 17045: the modal display-style dialog. Texts are the Chinese
// halves of text_dialogs.h; the dialog sets the English ones at run time.
#include "interface/command_ids.h"
#include "platform/dialog.h"
#include "resources/text_dialogs.h"
#include "views/resources/dialog_control_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;
namespace id = dialog_control::display_style;

constexpr DialogControl controls[] = {
    {id::label, ControlKind::static_text, 0, text::display_style_label.chinese, 12, 15, 58, 10},
    {id::style_combo, ControlKind::combo_box, style_drop_down_list | style_vertical_scroll, "", 12,
     28, 93, 181},
    {id::static_graph, ControlKind::check_box, style_automatic, text::display_static_graph.chinese,
     110, 10, 70, 15},
    {id::two_direction, ControlKind::radio_button, style_automatic | style_group_start,
     text::two_direction_color.chinese, 112, 33, 65, 12},
    {id::one_direction, ControlKind::radio_button, style_automatic,
     text::one_direction_color.chinese, 112, 48, 64, 12},
    {id::ok, ControlKind::default_push_button, 0, text::display_style_ok.chinese, 22, 69, 50, 14},
    {id_cancel, ControlKind::push_button, 0, text::display_style_cancel.chinese, 85, 69, 50, 14},
    {unaddressed_control_id, ControlKind::icon, 0, "135", 161, 65, 18, 18},
};

}  // namespace

const DialogTemplate& display_style_template() {
    static constexpr DialogTemplate dialog{res::display_style_dialog,
                                           dialog_popup | dialog_caption | dialog_system_menu,
                                           text::display_style_caption.chinese,
                                           "Tahoma",
                                           9,
                                           186,
                                           90,
                                           controls};
    return dialog;
}

}  // namespace kinor::resources
