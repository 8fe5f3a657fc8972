#include "platform/form_view.h"

#include "platform/font_metrics.h"
#include "platform/resource_registry.h"

namespace platform {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(FormView, View);

const DialogTemplate* FormView::form_template() const { return find_dialog_resource(template_id_); }

Size FormView::form_size() const {
    const DialogTemplate* dialog = form_template();
    return dialog != nullptr ? dialog_template_pixel_size(*dialog) : Size{};
}

Size dialog_template_pixel_size(const DialogTemplate& dialog) {
    const Size unit = average_char_size(dialog.font_face, dialog.font_points);
    return {dialog_units_to_pixels_x(dialog.cx, unit), dialog_units_to_pixels_y(dialog.cy, unit)};
}

}  // namespace platform
