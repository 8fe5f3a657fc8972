// Template 17140: the modeless function view. Texts are the Chinese ones; the
// dialog replaces them in English at run time. The plot above the controls
// is not in the template: the dialog makes it (a frame of its own that takes
// the mouse and the keys) at the place dialog_control_ids.h gives.
#include "interface/command_ids.h"
#include "platform/dialog.h"
#include "resources/text_measured.h"
#include "views/resources/dialog_control_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;
namespace id = dialog_control::function_view;

constexpr DialogControl controls[] = {
    {id::frequency_label, ControlKind::static_text, 0, text::fv_frequency_label.chinese, 6, 138, 48,
     10},
    {id::frequency_edit, ControlKind::edit, style_auto_horizontal_scroll, "", 56, 136, 50, 12},
    {id::frequency_spin, ControlKind::spin, style_hot_track, "", 107, 136, 11, 13},
    {id::show_button, ControlKind::default_push_button, 0, text::fv_show_button.chinese, 122, 136,
     40, 13},
    {id::reference_label, ControlKind::static_text, 0, text::fv_reference_label.chinese, 170, 138,
     42, 10},
    {id::reference_combo, ControlKind::combo_box, style_drop_down_list | style_vertical_scroll, "",
     214, 136, 100, 80},

    {id::peaks_button, ControlKind::push_button, 0, text::fv_peaks_button.chinese, 6, 154, 60, 13},
    {id::fitted_button, ControlKind::push_button, 0, text::fv_fitted_button.chinese, 70, 154, 60,
     13},
    {id::open_button, ControlKind::push_button, 0, text::fv_open_button.chinese, 134, 154, 80, 13},

    {id::sweep_label, ControlKind::static_text, 0, text::fv_sweep_label.chinese, 6, 174, 42, 10},
    {id::sweep_from_edit, ControlKind::edit, style_auto_horizontal_scroll, "", 50, 172, 40, 12},
    {id::sweep_to_label, ControlKind::static_text, 0, text::fv_sweep_to.chinese, 94, 174, 12, 10},
    {id::sweep_to_edit, ControlKind::edit, style_auto_horizontal_scroll, "", 108, 172, 40, 12},
    {id::sweep_seconds_label, ControlKind::static_text, 0, text::fv_sweep_seconds.chinese, 152, 174,
     40, 10},
    {id::sweep_seconds_edit, ControlKind::edit, style_auto_horizontal_scroll, "5", 194, 172, 28,
     12},
    {id::sweep_button, ControlKind::push_button, 0, text::fv_sweep_button.chinese, 226, 172, 40,
     13},

    {id::status_text, ControlKind::static_text, 0, "", 6, 191, 262, 12},
    {id_cancel, ControlKind::push_button, 0, text::fv_close_button.chinese, 274, 189, 40, 13},
};

}  // namespace

const DialogTemplate& function_view_template() {
    static constexpr DialogTemplate dialog{
        res::function_dialog,
        dialog_popup | dialog_visible | dialog_caption | dialog_system_menu | dialog_modeless,
        text::fv_caption.chinese,
        "Tahoma",
        8,
        320,
        208,
        controls};
    return dialog;
}

}  // namespace kinor::resources
