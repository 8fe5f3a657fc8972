#include "ui/panel_mode_list.h"

#include "engine/view_commands.h"
#include "interface/command_ids.h"
#include "ui/panel_mode_selection.h"

namespace kinor {
namespace {

// The selection that stands for `shown` as the first (or only) mode shown.
std::vector<int> selection_for(int shown, const AnimationModel& model) {
    if (model.layout != layout_multi_mode && model.view_mode <= view_node_numbers) {
        // The refresh selects nothing here; keep the remembered mode visible.
        if (shown >= 1 && shown <= model.mode_count) return {shown - 1};
        return {};
    }
    return mode_list_selection(shown, model.mode_count, model.layout, model.view_mode);
}

}  // namespace

ModeListClick mode_list_click(int clicked_item, const AnimationModel& model) {
    const int count = model.mode_count;
    const int c = model.current_mode;
    ModeListClick click;
    click.selection = selection_for(c, model);
    if (clicked_item < 0 || clicked_item >= count) return click;

    const int b = clicked_item + 1;
    int preset = 0;
    bool forward = false;
    if (model.layout != layout_multi_mode) {
        if (b == c) return click;
        forward = b > c;
        preset = forward ? b - 1 : b + 1;
    } else if (b < c) {
        preset = (b + 4) % count;  // one block of four after b: Previous Mode makes b the first
    } else {
        const int distance = (count - c + b) % count;
        if (distance <= 3) return click;  // already one of the four shown
        forward = true;
        preset = b - 7;  // Next Mode then makes b the last of the four
        if (preset < 0) preset += count;
    }

    const int shown = forward ? next_mode(preset, count, model.layout)
                              : previous_mode(preset, count, model.layout);
    click.set_mode = true;
    click.selection = selection_for(shown, model);
    if (model.view_mode <= view_node_numbers) {
        click.current_mode = shown;
    } else {
        click.current_mode = preset;
        click.command = forward ? cmd::next_mode : cmd::previous_mode;
    }
    return click;
}

}  // namespace kinor
