#include "ui/mode_table.h"

#include <algorithm>

#include "model/uff/uff_messages.h"
#include "model/uff/uff_source.h"
#include "resources/text_mode_table.h"
#include "ui/panel_format.h"

namespace kinor {

bool shows_data_kind(const AnimationModel& model) {
    if (!model.uff_source) return false;
    // The reader names every kind it passed over in the summary.
    const std::vector<std::string>& summary = model.uff_source->summary;
    return std::any_of(summary.begin(), summary.end(), [](const std::string& line) {
        return line.rfind("shapes skipped: ", 0) == 0;
    });
}

std::vector<std::string> mode_table_columns(bool english_ui, bool with_kind) {
    std::vector<std::string> columns{
        text::mode_table_mode.pick(english_ui),    text::mode_table_frequency.pick(english_ui),
        text::mode_table_damping.pick(english_ui), text::mode_table_collinearity.pick(english_ui),
        text::mode_table_complex.pick(english_ui),
    };
    if (with_kind) columns.emplace_back(text::mode_table_kind.pick(english_ui));
    return columns;
}

std::vector<std::string> mode_table_cells(const AnimationModel& model, int mode, bool english_ui,
                                          bool with_kind) {
    const int count = std::clamp(model.mode_count, 0, max_modes);
    if (mode < 1 || mode > count) return {};
    const auto i = static_cast<std::size_t>(mode - 1);
    const bool complex = model.mode_complex[i] != 0;
    std::vector<std::string> cells{
        panel_format("%d", mode),
        panel_format("%.3f", model.mode_frequency[i]),
        panel_format("%.3f", model.mode_damping[i] * 100.0),
        panel_format("%.3f", model.mode_phase_collinearity[i]),
        complex ? std::string(text::mode_table_complex_yes.pick(english_ui)) : std::string(),
    };
    if (with_kind) {
        const int kind = model.uff_source ? model.uff_source->kind : 0;
        cells.push_back(uff::kind_name(english_ui, kind));
    }
    return cells;
}

}  // namespace kinor
