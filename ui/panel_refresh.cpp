#include "ui/panel_refresh.h"

#include <algorithm>
#include <cstring>

#include "model/uff/uff_messages.h"
#include "model/uff/uff_source.h"
#include "resources/text_panel.h"
#include "resources/text_scene.h"
#include "ui/panel_format.h"
#include "ui/panel_mode_selection.h"

namespace kinor {
namespace {

// Modes after the current one beyond which the list scrolls it to the top.
constexpr int modes_visible_below_current = 6;

std::string mode_label(const AnimationModel& model, bool english_ui) {
    std::string label;
    if (model.layout == layout_multi_mode) {
        label = text::panel_multi_modes.pick(english_ui);
    } else {
        if (model.view_mode == view_structure)
            label = text::panel_display_structure.pick(english_ui);
        if (model.view_mode == view_node_numbers) label = text::panel_display_node.pick(english_ui);
        if (model.layout == layout_projections)
            label += text::panel_project_suffix.pick(english_ui);
    }
    if (model.selected_part != 0)
        label += panel_format(text::panel_part_suffix.pick(english_ui), model.selected_part);
    return label;
}

}  // namespace

std::string mode_list_item(int mode, double frequency, double damping_ratio) {
    return panel_format("%2d %9.3f %7.3f%%", mode, frequency, damping_ratio * 100.0);
}

std::string mode_list_item(int mode, double frequency, double damping_ratio, bool complex,
                           bool english_ui) {
    std::string item = mode_list_item(mode, frequency, damping_ratio);
    if (complex) item += text::complex_mode_mark.pick(english_ui);
    return item;
}

const std::vector<std::string>& ModeListTexts::items(const AnimationModel& model, bool english_ui) {
    // The count indexes the fixed mode tables; never read past them.
    const int count = std::clamp(model.mode_count, 0, max_modes);
    const auto n = static_cast<std::ptrdiff_t>(count);
    // Compared bit for bit: -0 and 0 are written differently.
    const auto bytes = static_cast<std::size_t>(count);
    // A universal file holding several sets of shapes (displacement and its
    // power spectra, ...) names the shown one in every item.
    const std::string set_name = model.uff_source && model.uff_source->several_sets
                                     ? "  " + uff::kind_name(english_ui, model.uff_source->kind)
                                     : std::string();
    const bool same =
        count == count_ && english_ui == english_ui_ && set_name == set_name_ &&
        std::memcmp(frequency_.data(), model.mode_frequency.data(), bytes * sizeof(double)) == 0 &&
        std::memcmp(damping_.data(), model.mode_damping.data(), bytes * sizeof(double)) == 0 &&
        std::memcmp(complex_.data(), model.mode_complex.data(), bytes * sizeof(int)) == 0;
    if (same) return items_;
    items_.clear();
    items_.reserve(static_cast<std::size_t>(count));
    for (int mode = 1; mode <= count; ++mode) {
        const auto index = static_cast<std::size_t>(mode - 1);
        items_.push_back(mode_list_item(mode, model.mode_frequency[index],
                                        model.mode_damping[index], model.mode_complex[index] != 0,
                                        english_ui) +
                         set_name);
    }
    set_name_ = set_name;
    count_ = count;
    english_ui_ = english_ui;
    std::copy_n(model.mode_frequency.begin(), n, frequency_.begin());
    std::copy_n(model.mode_damping.begin(), n, damping_.begin());
    std::copy_n(model.mode_complex.begin(), n, complex_.begin());
    return items_;
}

PanelRefresh panel_refresh(const AnimationModel& model, bool english_ui, ModeListTexts* texts) {
    PanelRefresh refresh;
    refresh.caption = panel_format(text::panel_test_name.pick(english_ui), model.base_name.c_str());

    const int count = std::clamp(model.mode_count, 0, max_modes);
    ModeListTexts fresh;
    refresh.items = (texts != nullptr ? *texts : fresh).items(model, english_ui);

    refresh.current_mode = model.current_mode > count ? 1 : model.current_mode;
    if (refresh.current_mode >= 1 && count - refresh.current_mode > modes_visible_below_current)
        refresh.top_index = refresh.current_mode - 1;

    refresh.selection =
        mode_list_selection(refresh.current_mode, count, model.layout, model.view_mode);
    refresh.label = mode_label(model, english_ui);
    return refresh;
}

}  // namespace kinor
