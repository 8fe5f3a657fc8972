// Template 17003: the modal part chooser. Texts are the Chinese halves of
// text_dialogs.h; the dialog sets the English ones at run time.
#include "interface/command_ids.h"
#include "platform/dialog.h"
#include "resources/text_dialogs.h"
#include "views/resources/dialog_control_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;

constexpr DialogControl controls[] = {
    {dialog_control::part_chooser::part_combo, ControlKind::combo_box,
     style_drop_down_list | style_vertical_scroll, "", 36, 15, 66, 74},
    {id_ok, ControlKind::default_push_button, 0, text::part_chooser_ok.chinese, 14, 37, 50, 14},
    {id_cancel, ControlKind::push_button, 0, text::part_chooser_cancel.chinese, 73, 37, 50, 14},
};

}  // namespace

const DialogTemplate& part_chooser_template() {
    static constexpr DialogTemplate dialog{res::part_chooser_dialog,
                                           dialog_popup | dialog_caption | dialog_system_menu,
                                           text::part_chooser_caption.chinese,
                                           "Tahoma",
                                           9,
                                           137,
                                           65,
                                           controls};
    return dialog;
}

}  // namespace kinor::resources
