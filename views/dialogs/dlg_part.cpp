#include "views/dialogs/dlg_part.h"

#include <algorithm>
#include <string>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/animation_model.h"
#include "resources/text_dialogs.h"
#include "views/resources/dialog_control_ids.h"

namespace kinor {

namespace id = dialog_control::part_chooser;

CDLGPART::CDLGPART(platform::Window* owner) : platform::Dialog(res::part_chooser_dialog, owner) {}

void CDLGPART::DoDataExchange(platform::DataExchange& exchange) {
    part_combo = exchange.control<platform::ComboBoxControl>(id::part_combo);
    platform::exchange_combo_index(exchange, id::part_combo, selected_index);
}

bool CDLGPART::OnInitDialog() {
    platform::Dialog::OnInitDialog();  // binds part_combo
    const HostValues* host = host_values();
    if (host == nullptr || host->english_ui != 0) {
        set_window_text(text::part_chooser_caption.english);
        set_item_text(platform::id_ok, text::part_chooser_ok.english);
        set_item_text(platform::id_cancel, text::part_chooser_cancel.english);
    }
    if (part_combo == nullptr) return true;
    part_combo->reset_content();
    for (int part = 1; part <= part_count; ++part) part_combo->add_string(std::to_string(part));
    part_combo->set_cur_sel(initial_index);
    return true;
}

bool choose_part(AnimationModel& model, int index) {
    const int parts = std::min(model.part_count, max_parts);
    if (index < 0 || index >= parts) return false;
    int begin = 0;
    for (int part = 0; part < index; ++part)
        begin += model.part_node_count[static_cast<std::size_t>(part)];
    model.part_node_begin = begin;
    model.part_node_end = begin + model.part_node_count[static_cast<std::size_t>(index)];
    model.selected_part = index + 1;
    return true;
}

}  // namespace kinor
