// The animation view's mouse and keyboard: a left drag turns the model
// through the panel's spin buttons, double-click and right click are short
// cuts, and the character and virtual-key tables of engine/key_bindings.h.
#include <array>

#include "engine/key_bindings.h"
#include "engine/rotate_angles.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/cursor.h"
#include "views/aniview/aniview.h"
#include "views/panel/para_view.h"

namespace kinor {
namespace {

// The drag cursor is the application's (the host's) resource, not ours.
constexpr int drag_cursor_resource = 167;

}  // namespace

void ANIVIEW::OnMouse(unsigned id, int x, int y, unsigned modifiers) {
    if (id == platform::msg::left_button_down && compare_click(x, y)) return;
    // The view never captures the pointer: a release outside it is not seen
    // and the drag goes on from the last recorded position.
    switch (id) {
        case platform::msg::left_button_down:
            // Ctrl+click picks a node; a plain press starts a drag.
            if ((modifiers & platform::modifier_control) != 0) {
                pick_node_at(x, y);
                break;
            }
            if (!dragging) {
                dragging = true;
                platform::set_resource_cursor(drag_cursor_resource);
                drag_last_x = x;
                drag_last_y = y;
            }
            break;
        case platform::msg::left_button_up:
            dragging = false;
            platform::set_cursor({platform::CursorShape::arrow, 0});
            break;
        case platform::msg::mouse_move:
            if (dragging) {
                platform::set_resource_cursor(drag_cursor_resource);
                const HostValues* host = host_values();
                CParaView* view_panel = panel();
                if (host != nullptr && view_panel != nullptr) {
                    const std::array<int, 3> spins = drag_spin_positions(
                        host->published_x_angle, host->published_y_angle, host->published_z_angle,
                        x - drag_last_x, y - drag_last_y);
                    // Each spin writes its edit, which the panel takes up.
                    if (view_panel->x_spin != nullptr) view_panel->x_spin->set_pos(spins[0]);
                    if (view_panel->y_spin != nullptr) view_panel->y_spin->set_pos(spins[1]);
                    if (view_panel->z_spin != nullptr) view_panel->z_spin->set_pos(spins[2]);
                }
                drag_last_x = x;
                drag_last_y = y;
            }
            break;
        case platform::msg::left_button_double_click:
            if (model.view_mode != view_animation) {
                request_restart();
                model.view_mode = view_animation;
                invalidate();
            }
            break;
        case platform::msg::right_button_down:
            on_command(cmd::display_whole);
            break;
        default:
            break;
    }
    platform::View::OnMouse(id, x, y, modifiers);
}

void ANIVIEW::OnMouseWheel(int delta, int x, int y) {
    // Each whole notch is one step of the view's own enlarge or reduce
    // command, about the pointer; a fine-grained wheel adds up its
    // part-notches first.
    constexpr int notch = 120;
    wheel_remainder += delta;
    while (wheel_remainder >= notch) {
        wheel_remainder -= notch;
        zoom_about_pointer(cmd::amplify_graph, x, y);
    }
    while (wheel_remainder <= -notch) {
        wheel_remainder += notch;
        zoom_about_pointer(cmd::reduce_graph, x, y);
    }
}

void ANIVIEW::OnChar(unsigned code) {
    const KeyBinding binding = character_key_binding(code);
    const PanelShown before = panel_shown();
    const ViewEffect effect =
        apply_key_binding(model, binding, code, [this] { load_mode_shapes(); });
    if (effect.handled) {
        act_on_timer(effect.timer);
        refresh_panel_if_changed(before);
        if (effect.route_command != 0) on_command(effect.route_command);
        if (effect.forward_character != 0)
            if (CParaView* view_panel = panel())
                view_panel->send_message(platform::msg::character, effect.forward_character);
        if (effect.toggle_mode_parameters)
            module_state().show_mode_parameters = module_state().show_mode_parameters == 0 ? 1 : 0;
        if (effect.repaint) invalidate();
    }
    platform::View::OnChar(code);
}

void ANIVIEW::OnKeyDown(unsigned key, unsigned modifiers) {
    const PanelShown before = panel_shown();
    const ViewEffect effect =
        apply_key_binding(model, virtual_key_binding(key), 0, [this] { load_mode_shapes(); });
    if (effect.handled) {
        act_on_timer(effect.timer);
        refresh_panel_if_changed(before);
        if (effect.route_command != 0) on_command(effect.route_command);
        if (effect.repaint) invalidate();
    }
    platform::View::OnKeyDown(key, modifiers);
}

}  // namespace kinor
