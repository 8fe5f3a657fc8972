// Template 17006: the modeless plane definition dialog. Texts are the
// Chinese ones; the dialog replaces them in English at run time. Each
// up-down control follows the edit it drives, since it takes the control
// created before it as buddy.
#include "interface/command_ids.h"
#include "platform/dialog.h"
#include "resources/text_dialogs.h"
#include "views/resources/dialog_control_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

namespace {

using namespace platform;

constexpr std::uint32_t number_spin =
    style_set_buddy_int | style_auto_buddy | style_arrow_keys | style_hot_track;
constexpr int none = unaddressed_control_id;
namespace id = dialog_control::plane;

// The twelve point edits stand in two columns of six rows, each with its
// number as a label on its left.
constexpr DialogControl controls[] = {
    {id::number_label, ControlKind::static_text, 0, text::plane_number_label.chinese, 6, 8, 35, 12},
    {id::number_edit, ControlKind::edit, 0, "", 44, 6, 21, 12},
    {id::number_spin, ControlKind::spin, number_spin, "Spin2", 69, 6, 11, 13},

    {id::first_point_edit + 0, ControlKind::edit, 0, "", 17, 24, 24, 12},
    {id::first_point_edit + 1, ControlKind::edit, 0, "", 17, 39, 24, 12},
    {id::first_point_edit + 2, ControlKind::edit, 0, "", 17, 54, 24, 12},
    {id::first_point_edit + 3, ControlKind::edit, 0, "", 17, 69, 24, 12},
    {id::first_point_edit + 4, ControlKind::edit, 0, "", 17, 84, 24, 12},
    {id::first_point_edit + 5, ControlKind::edit, 0, "", 17, 99, 24, 12},
    {none, ControlKind::static_text, 0, "1", 5, 26, 9, 10},
    {none, ControlKind::static_text, 0, "2", 5, 38, 9, 10},
    {none, ControlKind::static_text, 0, "3", 5, 53, 9, 10},
    {none, ControlKind::static_text, 0, "4", 5, 68, 9, 10},
    {none, ControlKind::static_text, 0, "5", 5, 83, 9, 10},
    {none, ControlKind::static_text, 0, "6", 5, 98, 9, 10},

    {id::first_point_edit + 6, ControlKind::edit, 0, "", 58, 24, 24, 12},
    {id::first_point_edit + 7, ControlKind::edit, 0, "", 58, 39, 24, 12},
    {id::first_point_edit + 8, ControlKind::edit, 0, "", 58, 54, 24, 12},
    {id::first_point_edit + 9, ControlKind::edit, 0, "", 58, 69, 24, 12},
    {id::first_point_edit + 10, ControlKind::edit, 0, "", 58, 84, 24, 12},
    {id::first_point_edit + 11, ControlKind::edit, 0, "", 58, 99, 24, 12},
    {none, ControlKind::static_text, 0, "7", 44, 26, 9, 10},
    {none, ControlKind::static_text, 0, "8", 44, 38, 9, 10},
    {none, ControlKind::static_text, 0, "9", 44, 53, 9, 10},
    {none, ControlKind::static_text, 0, "10", 44, 68, 9, 10},
    {none, ControlKind::static_text, 0, "11", 44, 83, 9, 10},
    {none, ControlKind::static_text, 0, "12", 44, 98, 9, 10},

    {id::color_button, ControlKind::push_button, 0, text::plane_color_button.chinese, 3, 120, 35,
     12},
    {id::color_swatch, ControlKind::static_frame, style_framed | style_client_edge, "", 44, 120, 34,
     12},
    {id::offset_label, ControlKind::static_text, 0, text::plane_offset_label.chinese, 6, 135, 35,
     14},
    {id::offset_edit, ControlKind::edit, 0, "", 44, 136, 21, 12},
    {id::offset_spin, ControlKind::spin, number_spin, "Spin2", 69, 136, 11, 13},
    {id::set_button, ControlKind::push_button, 0, text::plane_set_button.chinese, 3, 153, 35, 12},
    {id::delete_button, ControlKind::push_button, 0, text::plane_delete_button.chinese, 44, 153, 35,
     12},
    {id_ok, ControlKind::default_push_button, 0, text::plane_ok.chinese, 3, 172, 35, 12},
    {id_cancel, ControlKind::push_button, 0, text::plane_cancel.chinese, 44, 172, 35, 12},
};

}  // namespace

const DialogTemplate& plane_template() {
    static constexpr DialogTemplate dialog{
        res::plane_dialog,
        dialog_popup | dialog_visible | dialog_caption | dialog_system_menu | dialog_modeless,
        text::plane_caption.chinese,
        "Tahoma",
        8,
        88,
        192,
        controls};
    return dialog;
}

}  // namespace kinor::resources
