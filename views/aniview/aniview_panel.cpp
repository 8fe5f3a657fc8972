// What the animation view exchanges with the parameter panel at a paint:
// the panel's angles and turns in, the mode list, caption and label out.
#include <span>
#include <string>
#include <vector>

#include "interface/host_application.h"
#include "ui/mode_table.h"
#include "ui/panel_control_ids.h"
#include "ui/panel_refresh.h"
#include "ui/panel_turn.h"
#include "views/aniview/aniview.h"
#include "views/panel/para_view.h"

namespace kinor {

void ANIVIEW::refresh_panel() {
    CParaView* view_panel = panel();
    const PanelRefresh refresh = panel_refresh(model, english_ui(), &mode_list_texts);
    model.current_mode = refresh.current_mode;
    if (view_panel == nullptr) {
        refresh_function_view();
        return;
    }
    view_panel->set_caption(refresh.caption);
    if (platform::ListBoxControl* list = view_panel->mode_list) {
        const bool with_kind = shows_data_kind(model);
        list->set_columns(mode_table_columns(english_ui(), with_kind));
        list->reset_content();
        for (const std::string& item : refresh.items) {
            const int index = list->add_string(item);
            list->set_cells(index, mode_table_cells(model, index + 1, english_ui(), with_kind));
        }
        if (refresh.top_index) list->set_top_index(*refresh.top_index);
        for (int item : refresh.selection) list->set_sel(item, true);
    }
    view_panel->set_mode_label(refresh.label);
    refresh_function_view();
}

void ANIVIEW::take_panel_orientation() {
    CParaView* view_panel = panel();
    if (view_panel == nullptr) return;
    const std::array<int, 3> angles =
        apply_panel_rotation(model, {view_panel->x_angle, view_panel->y_angle, view_panel->z_angle},
                             {view_panel->x_turn, view_panel->y_turn, view_panel->z_turn});
    view_panel->x_angle = angles[0];
    view_panel->y_angle = angles[1];
    view_panel->z_angle = angles[2];
}

}  // namespace kinor

namespace kinor {
namespace {

void write_int_array(JsonWriter& json, std::string_view name, const std::vector<int>& values) {
    json.key(name);
    json.array(std::span<const int>(values));
}

void write_string_array(JsonWriter& json, std::string_view name,
                        const std::vector<std::string>& values) {
    json.key(name);
    json.begin_array();
    for (const std::string& v : values) json.value(std::string_view(v));
    json.end_array();
}

}  // namespace

void ANIVIEW::write_panel_fields(JsonWriter& json) const {
    json.field("dragging", dragging ? 1 : 0);  // a number in the dump, as the hosts read it
    json.field("drag_last_x", drag_last_x);
    json.field("drag_last_y", drag_last_y);
    if (const HostValues* host = host_values()) {
        json.field("published_x_angle", host->published_x_angle);
        json.field("published_y_angle", host->published_y_angle);
        json.field("published_z_angle", host->published_z_angle);
        json.field("saved_x_angle", host->saved_x_angle);
        json.field("saved_y_angle", host->saved_y_angle);
        json.field("saved_z_angle", host->saved_z_angle);
    }
    const CParaView* view_panel = panel();
    json.key("panel");
    if (view_panel == nullptr) {
        json.null();
        return;
    }
    json.begin_object();
    json.field("x_angle", view_panel->x_angle);
    json.field("y_angle", view_panel->y_angle);
    json.field("z_angle", view_panel->z_angle);
    json.field("x_turn", view_panel->x_turn);
    json.field("y_turn", view_panel->y_turn);
    json.field("z_turn", view_panel->z_turn);
    json.field("activated", view_panel->activated);
    json.field("caption", std::string_view(view_panel->caption()));
    json.field("mode_label", std::string_view(view_panel->mode_label()));
    const auto edit_text = [view_panel](unsigned id) {
        const auto* edit = view_panel->control<platform::Control>(static_cast<int>(id));
        return edit != nullptr ? edit->text() : std::string();
    };
    json.field("x_edit", std::string_view(edit_text(panel_control::x_edit)));
    json.field("y_edit", std::string_view(edit_text(panel_control::y_edit)));
    json.field("z_edit", std::string_view(edit_text(panel_control::z_edit)));
    if (const platform::ListBoxControl* list = view_panel->mode_list) {
        write_string_array(json, "mode_list_items", list->items());
        write_int_array(json, "mode_list_selection", list->selected_items());
        json.field("mode_list_anchor", list->anchor_index());
        json.field("mode_list_top", list->top_index());
    }
    if (const platform::ComboBoxControl* combo = view_panel->method_combo) {
        write_string_array(json, "method_combo_entries", combo->items());
        json.field("method_combo_selection", combo->cur_sel());
        json.field("method_combo_visible", combo->is_visible());
    }
    json.end_object();
}

}  // namespace kinor
