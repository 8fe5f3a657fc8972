#include "views/dialogs/disp_dlg.h"

#include <algorithm>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/display_style.h"
#include "resources/text_dialogs.h"
#include "views/aniview/aniview.h"

namespace kinor {

namespace {

constexpr int style_label_id = 1010;
constexpr int style_combo_id = 3014;
constexpr int static_graph_id = 15002;
constexpr int two_direction_id = 3000;
constexpr int one_direction_id = 3001;
constexpr int ok_button_id = 17039;

}  // namespace

CDISPDLG::CDISPDLG(platform::Window* owner) : platform::Dialog(res::display_style_dialog, owner) {}

bool CDISPDLG::english() const { return host_app == nullptr || host_app->english_ui != 0; }

void CDISPDLG::DoDataExchange(platform::DataExchange& exchange) {
    style_combo = exchange.control<platform::ComboBoxControl>(style_combo_id);
    platform::exchange_radio(exchange, two_direction_id, color_direction);
    platform::exchange_check(exchange, static_graph_id, show_static_graph);
}

bool CDISPDLG::OnInitDialog() {
    platform::Dialog::OnInitDialog();  // binds style_combo
    if (style_combo == nullptr || anim_view == nullptr) return true;
    style_combo->reset_content();

    const bool en = english();
    if (en) {
        set_window_text(text::display_style_caption.english);
        set_item_text(style_label_id, text::display_style_label.english);
        set_item_text(static_graph_id, text::display_static_graph.english);
        set_item_text(two_direction_id, text::two_direction_color.english);
        set_item_text(one_direction_id, text::one_direction_color.english);
        set_item_text(ok_button_id, text::display_style_ok.english);
        set_item_text(platform::id_cancel, text::display_style_cancel.english);
    }

    // The plane styles need planes: without them only the line style is offered.
    const AnimationModel& model = anim_view->model;
    const bool planes = model.planes_loaded != 0;
    if (planes) {
        for (const DisplayStyleTraits& style : display_styles)
            style_combo->add_string(style.name->pick(en));
        style_combo->set_cur_sel(model.display_style);
    } else {
        style_combo->add_string(display_styles[style_line].name->pick(en));
        style_combo->set_cur_sel(0);
    }
    for (int id : {static_graph_id, two_direction_id, one_direction_id}) enable_item(id, planes);

    show_static_graph = model.show_static_graph;
    color_direction = model.color_direction != 0 ? 1 : 0;
    update_data(false);
    return true;
}

void CDISPDLG::OnOK() {
    if (anim_view == nullptr || !update_data(true)) return;
    AnimationModel& model = anim_view->model;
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
    if (control_id == ok_button_id && code == platform::Notify::clicked) {
        OnOK();
        return true;
    }
    // The combo and the check box change nothing until OK.
    return control_id == style_combo_id || control_id == static_graph_id;
}

}  // namespace kinor
