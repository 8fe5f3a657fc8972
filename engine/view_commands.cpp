#include "engine/view_commands.h"

#include "interface/command_ids.h"

namespace kinor {

namespace {

constexpr int structure_popup_positions[] = {8, 9};
constexpr int pan_step = 5;
constexpr int fastest_frames_per_half_swing = 2;
constexpr int recovered_frames_per_half_swing = 5;

ViewEffect repaint_after(TimerRequest timer = {}) {
    ViewEffect effect;
    effect.handled = true;
    effect.timer = timer;
    effect.repaint = true;
    return effect;
}

ViewEffect nothing_to_do() {
    ViewEffect effect;
    effect.handled = true;
    return effect;
}

ViewEffect animate_in_layout(AnimationModel& model, int layout) {
    model.view_mode = view_animation;
    model.layout = layout;
    return repaint_after(request_restart(model));
}

// Display Node: node numbers on when the item was not marked, off when it was.
ViewEffect display_node(AnimationModel& model, MenuCheck check) {
    ViewEffect effect = repaint_after(request_restart(model));
    if (model.layout == layout_multi_mode) model.layout = layout_single;
    const bool was_marked = check.popup_found && check.was_marked;
    if (check.popup_found) effect.check_mark = !was_marked;
    model.view_mode = was_marked ? view_structure : view_node_numbers;
    model.show_node_numbers = was_marked ? 0 : 1;
    return effect;
}

// Projection: three projections when the item was not marked, single view when it was.
ViewEffect projection(AnimationModel& model, MenuCheck check) {
    ViewEffect effect = repaint_after(request_restart(model));
    const bool was_marked = check.popup_found && check.was_marked;
    if (check.popup_found) effect.check_mark = !was_marked;
    model.layout = was_marked ? layout_single : layout_projections;
    return effect;
}

ViewEffect display_whole(AnimationModel& model) {
    if (model.selected_part == 0) return nothing_to_do();
    model.selected_part = 0;
    model.part_node_begin = 0;
    model.part_node_end = model.node_count;
    return repaint_after(request_restart(model));
}

ViewEffect step_mode(AnimationModel& model, bool forward) {
    if (model.view_mode == view_nothing || model.mode_count < 1) return nothing_to_do();
    // From the structure or its node numbers the step starts the animation
    // of the mode it reaches: a key that seems dead until Single View is
    // chosen first is a fault to the user.
    if (model.view_mode <= view_node_numbers) model.view_mode = view_animation;
    model.current_mode = forward
                             ? next_mode(model.current_mode, model.mode_count, model.layout)
                             : previous_mode(model.current_mode, model.mode_count, model.layout);
    return repaint_after(request_restart(model));
}

// The speed commands act only while animating and show on the next tick.
ViewEffect change_speed(AnimationModel& model, int delta) {
    if (model.view_mode == view_animation) {
        const int frames = model.frames_per_half_swing + delta;
        model.frames_per_half_swing =
            frames < fastest_frames_per_half_swing ? fastest_frames_per_half_swing : frames;
    }
    return nothing_to_do();
}

ViewEffect recover_graph_size(AnimationModel& model) {
    model.zoom_exponent = 0.0;
    model.pan_x = 0.0;
    model.pan_y = 0.0;
    model.frames_per_half_swing = recovered_frames_per_half_swing;
    return repaint_after();
}

// Styles 1..9 draw planes and need a plane set; without one nothing happens.
ViewEffect display_style(AnimationModel& model, int style) {
    if (style != 0 && model.planes_loaded != 1) return nothing_to_do();
    model.display_style = style;
    return repaint_after();
}

}  // namespace

int structure_display_popup_position(const std::function<unsigned(int)>& first_command) {
    for (int position : structure_popup_positions)
        if (first_command && first_command(position) == cmd::display_node) return position;
    return -1;
}

int next_mode(int current_mode, int mode_count, int layout) {
    int mode = current_mode + (layout == layout_multi_mode ? 4 : 1);
    if (mode > mode_count) mode -= mode_count;
    if (mode > mode_count) mode = 1;
    return mode;
}

int previous_mode(int current_mode, int mode_count, int layout) {
    int mode = current_mode - (layout == layout_multi_mode ? 4 : 1);
    if (mode < 1) mode += mode_count;
    if (mode < 1) mode = 1;
    return mode;
}

bool display_part_enabled(const AnimationModel& model) { return model.part_count != 1; }

ViewEffect apply_view_command(AnimationModel& model, unsigned command, MenuCheck check,
                              const std::function<void()>& reload_mode_data) {
    if (command >= cmd::display_style_first && command <= cmd::display_style_last)
        return display_style(model, static_cast<int>(command - cmd::display_style_first));

    switch (command) {
        case cmd::display_node:
            return display_node(model, check);
        case cmd::display_whole:
            return display_whole(model);
        case cmd::projection:
            return projection(model, check);
        case cmd::trace_display:
            return repaint_after(show_static_shape(model, view_trace, reload_mode_data));
        case cmd::two_direction_shape:
            return repaint_after(
                show_static_shape(model, view_two_direction_shape, reload_mode_data));
        case cmd::positive_shape:
            return repaint_after(show_static_shape(model, view_positive_shape, reload_mode_data));
        case cmd::negative_shape:
            return repaint_after(show_static_shape(model, view_negative_shape, reload_mode_data));

        case cmd::single_view:
            return animate_in_layout(model, layout_single);
        case cmd::project_view:
            return animate_in_layout(model, layout_projections);
        case cmd::multi_mode:
            return animate_in_layout(model, layout_multi_mode);
        case cmd::next_mode:
            return step_mode(model, true);
        case cmd::previous_mode:
            return step_mode(model, false);

        case cmd::increase_amplitude:
            model.amplitude_exponent += 1.0;
            return repaint_after();
        case cmd::decrease_amplitude:
            model.amplitude_exponent -= 1.0;
            return repaint_after();
        case cmd::increase_speed:
            return change_speed(model, -1);
        case cmd::decrease_speed:
            return change_speed(model, +1);
        case cmd::amplify_graph:
            model.zoom_exponent += 1.0;
            return repaint_after();
        case cmd::reduce_graph:
            model.zoom_exponent -= 1.0;
            return repaint_after();
        case cmd::recover_graph_size:
            return recover_graph_size(model);
        case cmd::move_left:
            model.pan_x -= pan_step;
            return repaint_after();
        case cmd::move_right:
            model.pan_x += pan_step;
            return repaint_after();
        case cmd::move_up:
            model.pan_y += pan_step;
            return repaint_after();
        case cmd::move_down:
            model.pan_y -= pan_step;
            return repaint_after();

        case cmd::realised_shape:
            // The slots are realised as they load: the next paint reloads them.
            model.show_realised_shape = model.show_realised_shape == 1 ? 0 : 1;
            return repaint_after(request_restart(model));

        case cmd::color_two_direction:
            model.color_direction = 0;
            return repaint_after();
        case cmd::color_one_direction:
            model.color_direction = 1;
            return repaint_after();
        default:
            return {};
    }
}

}  // namespace kinor
