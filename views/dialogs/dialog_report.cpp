#include "views/dialogs/dialog_report.h"

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource_registry.h"
#include "report/json_writer.h"

namespace kinor {

namespace {

const char* kind_name(platform::ControlKind kind) {
    using platform::ControlKind;
    switch (kind) {
        case ControlKind::push_button:
            return "push_button";
        case ControlKind::default_push_button:
            return "default_push_button";
        case ControlKind::check_box:
            return "check_box";
        case ControlKind::radio_button:
            return "radio_button";
        case ControlKind::group_box:
            return "group_box";
        case ControlKind::static_text:
            return "static_text";
        case ControlKind::static_frame:
            return "static_frame";
        case ControlKind::edit:
            return "edit";
        case ControlKind::spin:
            return "spin";
        case ControlKind::trackbar:
            return "trackbar";
        case ControlKind::list_box:
            return "list_box";
        case ControlKind::combo_box:
            return "combo_box";
        case ControlKind::icon:
            return "icon";
    }
    return "control";
}

void write_strings(JsonWriter& json, const std::vector<std::string>& items) {
    json.begin_array();
    for (const std::string& item : items) json.value(item);
    json.end_array();
}

void write_control(JsonWriter& json, const platform::Control& control) {
    json.begin_object();
    json.field("id", control.control_id());
    json.field("kind", kind_name(control.kind()));
    json.field("text", control.text());
    json.field("enabled", control.is_enabled());
    if (const auto* button = dynamic_cast<const platform::CheckButton*>(&control)) {
        json.field("checked", button->check());
    } else if (const auto* combo = dynamic_cast<const platform::ComboBoxControl*>(&control)) {
        json.key("items");
        write_strings(json, combo->items());
        json.field("selection", combo->cur_sel());
    } else if (const auto* list = dynamic_cast<const platform::ListBoxControl*>(&control)) {
        json.key("items");
        write_strings(json, list->items());
        json.key("selected");
        json.begin_array();
        for (int index : list->selected_items()) json.value(index);
        json.end_array();
    } else if (const auto* spin = dynamic_cast<const platform::SpinControl*>(&control)) {
        json.field("position", spin->pos());
    }
    json.end_object();
}

void write_icon(JsonWriter& json, int resource_id) {
    json.begin_object();
    json.field("resource", resource_id);
    json.key("sizes");
    json.begin_array();
    if (const platform::IconResource* icon = platform::find_icon_resource(resource_id))
        for (const platform::IconImage& image : icon->images) json.value(image.size);
    json.end_array();
    json.end_object();
}

}  // namespace

void write_window_icon(JsonWriter& json, const char* key, const platform::Window& window) {
    json.key(key);
    if (window.icon() == 0)
        json.null();
    else
        write_icon(json, window.icon());
}

void write_open_dialogs(JsonWriter& json) {
    json.key("dialogs");
    json.begin_array();
    for (const platform::Dialog* dialog : platform::open_dialogs()) {
        json.begin_object();
        json.field("template", dialog->template_id());
        json.field("caption", dialog->window_text());
        json.field("modal", dialog->is_modal());
        json.field("visible", dialog->is_visible());
        json.key("controls");
        json.begin_array();
        for (const platform::Window* child : dialog->children()) {
            const auto* control = dynamic_cast<const platform::Control*>(child);
            if (control != nullptr && control->control_id() != platform::unaddressed_control_id)
                write_control(json, *control);
        }
        json.end_array();
        json.key("icons");
        json.begin_array();
        for (const platform::Window* child : dialog->children()) {
            const auto* control = dynamic_cast<const platform::Control*>(child);
            if (control != nullptr && control->kind() == platform::ControlKind::icon)
                write_icon(json, control->icon());
        }
        json.end_array();
        json.end_object();
    }
    json.end_array();
}

}  // namespace kinor
