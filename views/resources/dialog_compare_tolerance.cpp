// Template 17110: the modal position tolerance of a comparison. Texts are
// the Chinese halves of text_compare.h; the dialog sets the English ones at
// run time.
#include "interface/command_ids.h"
#include "platform/dialog.h"
#include "resources/text_compare.h"
#include "views/resources/dialog_control_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;
namespace id = dialog_control::compare_tolerance;

constexpr DialogControl controls[] = {
    {id::label, ControlKind::static_text, 0, text::tolerance_label.chinese, 7, 7, 226, 26},
    {id::edit, ControlKind::edit, style_auto_horizontal_scroll, "", 7, 36, 100, 14},
    {id::in_use, ControlKind::static_text, 0, "", 7, 55, 226, 10},
    {id_ok, ControlKind::default_push_button, 0, text::tolerance_ok.chinese, 129, 70, 50, 14},
    {id_cancel, ControlKind::push_button, 0, text::tolerance_cancel.chinese, 183, 70, 50, 14},
};

}  // namespace

const DialogTemplate& compare_tolerance_template() {
    static constexpr DialogTemplate dialog{res::compare_tolerance_dialog,
                                           dialog_popup | dialog_caption | dialog_system_menu,
                                           text::tolerance_caption.chinese,
                                           "Tahoma",
                                           9,
                                           240,
                                           91,
                                           controls};
    return dialog;
}

}  // namespace kinor::resources
