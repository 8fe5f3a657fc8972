#include "views/dialogs/disp_dlg.h"

#include <algorithm>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/display_style.h"
#include "resources/text_dialogs.h"
#include "views/aniview/aniview.h"
#include "views/resources/dialog_control_ids.h"

namespace kinor {

namespace id = dialog_control::display_style;

CDISPDLG::CDISPDLG(platform::Window* owner) : platform::Dialog(res::display_style_dialog, owner) {}

bool CDISPDLG::english() const { return host_app == nullptr || host_app->english_ui != 0; }

void CDISPDLG::DoDataExchange(platform::DataExchange& exchange) {
    style_combo = exchange.control<platform::ComboBoxControl>(id::style_combo);
    platform::exchange_radio(exchange, id::two_direction, color_direction);
    platform::exchange_check(exchange, id::static_graph, show_static_graph);
}

bool CDISPDLG::OnInitDialog() {
    platform::Dialog::OnInitDialog();  // binds style_combo
    if (style_combo == nullptr || anim_view == nullptr) return true;
    style_combo->reset_content();

    const bool en = english();
    if (en) {
        set_window_text(text::display_style_caption.english);
        set_item_text(id::label, text::display_style_label.english);
        set_item_text(id::static_graph, text::display_static_graph.english);
        set_item_text(id::two_direction, text::two_direction_color.english);
        set_item_text(id::one_direction, text::one_direction_color.english);
        set_item_text(id::ok, text::display_style_ok.english);
        set_item_text(platform::id_cancel, text::display_style_cancel.english);
    }

    // The plane styles need planes: without them only the line style is offered.
    const AnimationModel& model = anim_view->animation();
    const bool planes = model.planes_loaded != 0;
    if (planes) {
        for (const DisplayStyleTraits& style : display_styles)
            style_combo->add_string(style.name->pick(en));
        style_combo->set_cur_sel(model.display_style);
    } else {
        style_combo->add_string(display_styles[style_line].name->pick(en));
        style_combo->set_cur_sel(0);
    }
    for (int id : {id::static_graph, id::two_direction, id::one_direction}) enable_item(id, planes);

    show_static_graph = model.show_static_graph;
    color_direction = model.color_direction != 0 ? 1 : 0;
    update_data(false);
    return true;
}

void CDISPDLG::OnOK() {
    if (anim_view == nullptr || !update_data(true)) return;
    AnimationModel& model = anim_view->edited_model({});
    model.show_static_graph = show_static_graph;
    // A radio group with nothing checked keeps the two-direction scheme.
    model.color_direction = std::max(color_direction, 0);
    const int selected = style_combo != nullptr ? style_combo->cur_sel() : 0;
    model.display_style = model.plane_count != 0 ? std::max(selected, 0) : 0;
    anim_view->invalidate();
    end_dialog(platform::id_ok);
}

bool CDISPDLG::OnControlNotify(int control_id, platform::Notify code, std::intptr_t& result) {
    (void)result;
    if (control_id == id::ok && code == platform::Notify::clicked) {
        OnOK();
        return true;
    }
    // The combo and the check box change nothing until OK.
    return control_id == id::style_combo || control_id == id::static_graph;
}

}  // namespace kinor
