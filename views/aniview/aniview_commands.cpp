// The animation view's commands: each one is apply_view_command over the
// model (engine/view_commands.h) and then what the window must do: the
// timer, the check mark in the menu bar, the repaint.
#include <array>

#include "engine/view_commands.h"
#include "interface/command_ids.h"
#include "platform/frame_window.h"
#include "platform/mdi.h"
#include "views/aniview/aniview.h"

namespace kinor {

namespace {

// The menu bar of the frame window that holds the animation frame.
platform::Menu* frame_menu_bar(const platform::View& view) {
    platform::FrameWindow* frame = view.parent_frame();
    if (frame == nullptr || !frame->is_kind_of(&platform::MdiChildFrame::class_info))
        return nullptr;
    platform::MdiMainFrame* main = static_cast<platform::MdiChildFrame*>(frame)->mdi_frame();
    return main != nullptr ? main->menu_bar() : nullptr;
}

const platform::MenuItem* find_item(const platform::MenuItem& popup, unsigned command) {
    for (const platform::MenuItem& item : popup.children) {
        if (item.kind == platform::MenuEntryKind::item && item.command == command) return &item;
        if (!item.children.empty())
            if (const platform::MenuItem* found = find_item(item, command)) return found;
    }
    return nullptr;
}

// Finds the command's item in the "Structure Display" popup and removes its
// mark, telling whether it was marked.
MenuCheck take_check_mark(platform::Menu* menu, unsigned command) {
    if (menu == nullptr) return {};
    const auto& popups = menu->popups();
    const int position = structure_display_popup_position([&popups](int at) -> unsigned {
        if (at < 0 || static_cast<std::size_t>(at) >= popups.size()) return 0;
        const auto& children = popups[static_cast<std::size_t>(at)].children;
        return children.empty() ? 0 : children.front().command;
    });
    if (position < 0) return {};
    const platform::MenuItem* item = find_item(popups[static_cast<std::size_t>(position)], command);
    if (item == nullptr) return {};
    MenuCheck check{true, item->checked};
    menu->check(command, false);
    return check;
}

}  // namespace

void ANIVIEW::OnViewCommand(unsigned command) {
    platform::Menu* menu = nullptr;
    MenuCheck check;
    if (command == cmd::display_node || command == cmd::projection) {
        menu = frame_menu_bar(*this);
        check = take_check_mark(menu, command);
    }
    const PanelShown before = panel_shown();
    const ViewEffect effect =
        apply_view_command(model, command, check, [this] { load_mode_shapes(); });
    if (!effect.handled) return;
    act_on_timer(effect.timer);
    refresh_panel_if_changed(before);
    if (effect.check_mark && menu != nullptr) menu->check(command, *effect.check_mark);
    if (effect.route_command != 0) on_command(effect.route_command);
    if (effect.repaint) invalidate();
}

ANIVIEW::PanelShown ANIVIEW::panel_shown() const {
    return {model.view_mode, model.layout, model.current_mode, model.selected_part};
}

void ANIVIEW::refresh_panel_if_changed(const PanelShown& before) {
    // A still shape chosen from the structure (Positive Shape, 1) starts no
    // new swing, which is where the panel is refreshed otherwise: the panel
    // follows here, or it kept "Display Structure" over the mode shown.
    if (panel_shown() != before) refresh_panel();
}

void ANIVIEW::OnUpdateDisplayPart(platform::CommandUpdate& update) {
    update.enable(display_part_enabled(model));
}

void ANIVIEW::OnUpdateRealisedShape(platform::CommandUpdate& update) {
    update.enable(true);
    update.check(model.show_realised_shape == 1);
}

}  // namespace kinor
