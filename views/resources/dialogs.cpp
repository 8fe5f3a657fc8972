#include "views/resources/dialogs.h"

#include "interface/command_ids.h"
#include "views/resources/dialog_tables.h"

namespace kinor::resources {

const platform::DialogTemplate* find_dialog(int id) {
    switch (id) {
        case res::parameter_form:
            return &parameter_form_template();
        case res::display_style_dialog:
            return &display_style_template();
        case res::part_chooser_dialog:
            return &part_chooser_template();
        case res::plane_dialog:
            return &plane_template();
        case res::function_dialog:
            return &function_view_template();
        case res::compare_tolerance_dialog:
            return &compare_tolerance_template();
        default:
            return nullptr;
    }
}

}  // namespace kinor::resources
