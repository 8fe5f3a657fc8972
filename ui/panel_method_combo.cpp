#include "ui/panel_method_combo.h"

#include "resources/text_panel.h"

namespace kinor {

MethodComboContents method_combo_contents(const AnimationModel& model, bool english_ui) {
    MethodComboContents contents;
    const bool temperatures = model.has_temperature_sources != 0;
    const bool methods = model.has_method_sources != 0;
    contents.visible = temperatures || methods;
    if (!contents.visible) return contents;

    contents.label = temperatures ? text::panel_temperature_label.pick(english_ui)
                                  : text::panel_method_label.pick(english_ui);
    contents.entries = model.source_labels;
    if (!contents.entries.empty()) contents.selected = 0;
    return contents;
}

}  // namespace kinor
