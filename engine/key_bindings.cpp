#include "engine/key_bindings.h"

#include <algorithm>

#include "interface/command_ids.h"

namespace kinor {

namespace {

struct CharacterEntry {
    unsigned character;
    KeyBinding binding;
};

constexpr CharacterEntry character_table[] = {
    {'\r', {KeyAction::start_single_animation}},
    {'+', {KeyAction::speed_up}},
    {'-', {KeyAction::slow_down}},
    {'0', {KeyAction::command, cmd::display_node}},
    {'1', {KeyAction::static_shape, view_positive_shape}},
    {'2', {KeyAction::static_shape, view_two_direction_shape}},
    {'3', {KeyAction::static_shape, view_negative_shape}},
    {'4', {KeyAction::static_shape, view_trace}},
    {'a', {KeyAction::zoom_in}},
    {'r', {KeyAction::zoom_out}},
    {'i', {KeyAction::amplitude_up}},
    {'d', {KeyAction::amplitude_down}},
    {'c', {KeyAction::command, cmd::display_part}},
    {'m', {KeyAction::start_multi_mode}},
    {'n', {KeyAction::next_mode}},
    {'p', {KeyAction::previous_mode}},
    {'s', {KeyAction::toggle_mode_parameters}},
    {'w', {KeyAction::toggle_mode_parameters}},
    {'t', {KeyAction::command, cmd::projection}},
    {'x', {KeyAction::forward_to_panel}},
    {'y', {KeyAction::forward_to_panel}},
    {'z', {KeyAction::forward_to_panel}},
};

struct KeyEntry {
    unsigned key_code;
    KeyBinding binding;
};

constexpr KeyEntry key_table[] = {
    {key::escape, {KeyAction::command, cmd::display_whole}},
    {key::left, {KeyAction::pan_left}},
    {key::right, {KeyAction::pan_right}},
    {key::up, {KeyAction::pan_up}},
    {key::down, {KeyAction::pan_down}},
    {key::f2, {KeyAction::recover_graph_size}},
    {key::f5, {KeyAction::command, cmd::open_animation_file}},
};

constexpr int pan_step = 5;
constexpr int fastest_frames_per_half_swing = 2;

ViewEffect done(bool repaint, TimerRequest timer = {}) {
    ViewEffect effect;
    effect.handled = true;
    effect.timer = timer;
    effect.repaint = repaint;
    return effect;
}

// 'N' wraps straight back to mode 1 past the last mode, unlike Next Mode.
int next_mode_by_key(int current_mode, int mode_count, int layout) {
    const int mode = current_mode + (layout == layout_multi_mode ? 4 : 1);
    return mode > mode_count ? 1 : mode;
}

}  // namespace

KeyBinding character_key_binding(unsigned character) {
    const unsigned lower = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    for (const CharacterEntry& entry : character_table)
        if (entry.character == lower) return entry.binding;
    return {};
}

KeyBinding virtual_key_binding(unsigned key_code) {
    for (const KeyEntry& entry : key_table)
        if (entry.key_code == key_code) return entry.binding;
    return {};
}

ViewEffect apply_key_binding(AnimationModel& model, KeyBinding binding, unsigned character,
                             const std::function<void()>& reload_mode_data) {
    switch (binding.action) {
        case KeyAction::none:
            return {};
        case KeyAction::command: {
            ViewEffect effect;
            effect.handled = true;
            effect.route_command = binding.value;
            return effect;
        }
        case KeyAction::start_single_animation: {
            if (model.view_mode == view_animation) return done(false);
            const TimerRequest timer = request_restart(model);
            model.view_mode = view_animation;
            model.layout = layout_single;
            return done(true, timer);
        }
        case KeyAction::speed_up:
            model.frames_per_half_swing =
                std::max(fastest_frames_per_half_swing, model.frames_per_half_swing - 1);
            return done(false);
        case KeyAction::slow_down:
            ++model.frames_per_half_swing;
            return done(false);
        case KeyAction::static_shape:
            return done(
                true, show_static_shape(model, static_cast<int>(binding.value), reload_mode_data));
        case KeyAction::zoom_in:
            model.zoom_exponent += 1.0;
            return done(true);
        case KeyAction::zoom_out:
            model.zoom_exponent -= 1.0;
            return done(true);
        case KeyAction::amplitude_up:
            model.amplitude_exponent += 1.0;
            return done(true);
        case KeyAction::amplitude_down:
            model.amplitude_exponent -= 1.0;
            return done(true);
        case KeyAction::start_multi_mode:
            model.view_mode = view_animation;
            model.layout = layout_multi_mode;
            return done(true, request_restart(model));
        case KeyAction::next_mode:
            model.current_mode =
                next_mode_by_key(model.current_mode, model.mode_count, model.layout);
            return done(true, request_restart(model));
        case KeyAction::previous_mode:
            if (model.view_mode <= view_node_numbers) return done(false);
            model.current_mode = previous_mode(model.current_mode, model.mode_count, model.layout);
            return done(true, request_restart(model));
        case KeyAction::toggle_mode_parameters: {
            ViewEffect effect = done(false);
            effect.toggle_mode_parameters = true;
            return effect;
        }
        case KeyAction::forward_to_panel: {
            ViewEffect effect = done(false);
            effect.forward_character = character;
            return effect;
        }
        case KeyAction::pan_left:
            model.pan_x -= pan_step;
            return done(true);
        case KeyAction::pan_right:
            model.pan_x += pan_step;
            return done(true);
        case KeyAction::pan_up:
            model.pan_y += pan_step;
            return done(true);
        case KeyAction::pan_down:
            model.pan_y -= pan_step;
            return done(true);
        case KeyAction::recover_graph_size:
            return apply_view_command(model, cmd::recover_graph_size, {}, reload_mode_data);
    }
    return {};
}

}  // namespace kinor
