#include "engine/view_commands.h"

#include <gtest/gtest.h>

#include "interface/command_ids.h"

namespace kinor {
namespace {

struct ModeStepCase {
    int current, count, layout, next, previous;
};

TEST(ModeSteps, WrapRules) {
    const ModeStepCase cases[] = {
        {5, 10, layout_single, 6, 4},     {10, 10, layout_single, 1, 9},
        {1, 10, layout_single, 2, 10},    {9, 10, layout_multi_mode, 3, 5},  // 13 - 10
        {3, 3, layout_multi_mode, 1, 2},   // 7 - 3 = 4 still past 3
        {2, 10, layout_multi_mode, 6, 8},  // -2 + 10
        {1, 3, layout_multi_mode, 2, 1},   // -3 + 3 = 0 still below 1
        {2, 4, layout_projections, 3, 1},  // only the multi-mode layout steps by 4
        {1, 0, layout_single, 1, 1},       // no modes
    };
    for (const ModeStepCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.current << " of " << c.count << " layout " << c.layout);
        EXPECT_EQ(next_mode(c.current, c.count, c.layout), c.next);
        EXPECT_EQ(previous_mode(c.current, c.count, c.layout), c.previous);
    }
}

struct Commands : ::testing::Test {
    AnimationModel model;
    int reloads = 0;

    void SetUp() override {
        model.view_mode = view_animation;
        model.timer_running = 1;
        model.mode_count = 10;
        model.current_mode = 4;
        model.node_count = 50;
        model.part_count = 3;
    }
    ViewEffect run(unsigned command, MenuCheck check = {}) {
        return apply_view_command(model, command, check, [this] { ++reloads; });
    }
};

TEST_F(Commands, NextAndPreviousModeRestartInShapeAndAnimationModes) {
    model.layout = layout_multi_mode;
    const ViewEffect next = run(cmd::next_mode);
    EXPECT_EQ(model.current_mode, 8);
    EXPECT_EQ(next.timer.action, TimerRequest::stop);
    EXPECT_EQ(model.timer_running, 0);
    EXPECT_TRUE(next.repaint);
    model.view_mode = view_trace;
    run(cmd::previous_mode);
    EXPECT_EQ(model.current_mode, 4);
}

// From the structure (or its node numbers) a step starts the animation of
// the mode it reaches; with nothing loaded, or no modes, it does nothing.
TEST_F(Commands, NextAndPreviousModeFromTheStructureAnimateTheModeReached) {
    struct Case {
        int view_mode;
        int mode_count;
        unsigned command;
        int expected_mode;  // current_mode is 4 before
        int expected_view;
    };
    for (const Case& c : {
             Case{view_structure, 10, cmd::next_mode, 5, view_animation},
             Case{view_node_numbers, 10, cmd::previous_mode, 3, view_animation},
             Case{view_nothing, 10, cmd::next_mode, 4, view_nothing},
             Case{view_structure, 0, cmd::next_mode, 4, view_structure},
         }) {
        SCOPED_TRACE(testing::Message() << "view " << c.view_mode << " modes " << c.mode_count);
        model.view_mode = c.view_mode;
        model.mode_count = c.mode_count;
        model.current_mode = 4;
        model.timer_running = 1;
        const ViewEffect effect = run(c.command);
        EXPECT_TRUE(effect.handled);
        EXPECT_EQ(effect.repaint, c.expected_view == view_animation);
        EXPECT_EQ(model.current_mode, c.expected_mode);
        EXPECT_EQ(model.view_mode, c.expected_view);
        EXPECT_EQ(model.timer_running, c.expected_view == view_animation ? 0 : 1);
    }
}

TEST_F(Commands, SpeedCommandsActOnlyWhileAnimating) {
    model.frames_per_half_swing = 3;
    EXPECT_FALSE(run(cmd::increase_speed).repaint);  // the next tick shows it
    EXPECT_EQ(model.frames_per_half_swing, 2);
    run(cmd::increase_speed);
    EXPECT_EQ(model.frames_per_half_swing, 2);
    for (int i = 0; i < 5; ++i) run(cmd::decrease_speed);
    EXPECT_EQ(model.frames_per_half_swing, 7);
    for (int mode : {view_structure, view_positive_shape, view_video}) {
        model.view_mode = mode;
        run(cmd::increase_speed);
        run(cmd::decrease_speed);
        run(cmd::decrease_speed);
        EXPECT_EQ(model.frames_per_half_swing, 7) << mode;
    }
}

TEST_F(Commands, RecoverGraphSizeResetsZoomShiftAndSetsSpeedFive) {
    model.zoom_exponent = 4;
    model.pan_x = 15;
    model.pan_y = -10;
    model.amplitude_exponent = 2;
    const ViewEffect effect = run(cmd::recover_graph_size);
    EXPECT_EQ(model.frames_per_half_swing, 5);
    EXPECT_EQ(model.zoom_exponent, 0.0);
    EXPECT_EQ(model.pan_x, 0.0);
    EXPECT_EQ(model.pan_y, 0.0);
    EXPECT_EQ(model.amplitude_exponent, 2.0);  // amplitude is not part of the size
    EXPECT_TRUE(effect.repaint);
    EXPECT_EQ(model.timer_running, 1);  // the swing goes on
}

TEST_F(Commands, StepCommandsChangeTheirValueByOneOrFive) {
    struct Step {
        unsigned command;
        double zoom, amplitude, pan_x, pan_y;
    };
    const Step steps[] = {
        {cmd::amplify_graph, 1, 0, 0, 0},
        {cmd::reduce_graph, -1, 0, 0, 0},
        {cmd::increase_amplitude, 0, 1, 0, 0},
        {cmd::decrease_amplitude, 0, -1, 0, 0},
        {cmd::move_left, 0, 0, -5, 0},
        {cmd::move_right, 0, 0, 5, 0},
        {cmd::move_up, 0, 0, 0, 5},
        {cmd::move_down, 0, 0, 0, -5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.command);
        model.zoom_exponent = model.amplitude_exponent = model.pan_x = model.pan_y = 0;
        EXPECT_TRUE(run(step.command).repaint);
        EXPECT_EQ(model.zoom_exponent, step.zoom);
        EXPECT_EQ(model.amplitude_exponent, step.amplitude);
        EXPECT_EQ(model.pan_x, step.pan_x);
        EXPECT_EQ(model.pan_y, step.pan_y);
        EXPECT_EQ(model.timer_running, 1);
    }
}

TEST_F(Commands, PlaneStylesNeedAPlaneSet) {
    model.display_style = 0;
    for (unsigned command = cmd::display_style_first + 1; command <= cmd::display_style_last;
         ++command) {
        const ViewEffect effect = run(command);
        EXPECT_TRUE(effect.handled);
        EXPECT_FALSE(effect.repaint) << command;
        EXPECT_EQ(model.display_style, 0) << command;
    }
    model.planes_loaded = 1;
    EXPECT_TRUE(run(cmd::display_style_first + 7).repaint);
    EXPECT_EQ(model.display_style, 7);
    model.planes_loaded = 0;
    EXPECT_TRUE(run(cmd::display_style_first).repaint);  // plain lines always
    EXPECT_EQ(model.display_style, 0);
}

TEST_F(Commands, ColourDirection) {
    run(cmd::color_one_direction);
    EXPECT_EQ(model.color_direction, 1);
    run(cmd::color_two_direction);
    EXPECT_EQ(model.color_direction, 0);
}

TEST_F(Commands, RealisedShapeTogglesAndReloadsTheShapes) {
    // Animating: the timer stops and the next paint reloads the slots.
    const ViewEffect on = run(cmd::realised_shape);
    EXPECT_EQ(model.show_realised_shape, 1);
    EXPECT_EQ(on.timer.action, TimerRequest::stop);
    EXPECT_EQ(model.timer_running, 0);
    EXPECT_TRUE(on.repaint);
    // A still picture reloads too, and the switch flips back.
    model.view_mode = view_trace;
    model.timer_running = 1;
    const ViewEffect off = run(cmd::realised_shape);
    EXPECT_EQ(model.show_realised_shape, 0);
    EXPECT_EQ(model.timer_running, 0);
    EXPECT_TRUE(off.repaint);
}

TEST_F(Commands, DisplayWholeActsOnlyWhenAPartIsShown) {
    model.selected_part = 0;
    const ViewEffect idle = run(cmd::display_whole);
    EXPECT_TRUE(idle.handled);
    EXPECT_FALSE(idle.repaint);
    EXPECT_EQ(model.timer_running, 1);

    model.selected_part = 2;
    model.part_node_begin = 10;
    model.part_node_end = 20;
    const ViewEffect effect = run(cmd::display_whole);
    EXPECT_TRUE(effect.repaint);
    EXPECT_EQ(effect.timer.action, TimerRequest::stop);
    EXPECT_EQ(model.selected_part, 0);
    EXPECT_EQ(model.part_node_begin, 0);
    EXPECT_EQ(model.part_node_end, 50);
}

TEST_F(Commands, LayoutCommandsAnimateInTheirLayout) {
    const std::pair<unsigned, int> cases[] = {{cmd::single_view, layout_single},
                                              {cmd::project_view, layout_projections},
                                              {cmd::multi_mode, layout_multi_mode}};
    for (const auto& [command, layout] : cases) {
        model.view_mode = view_trace;
        model.timer_running = 1;
        const ViewEffect effect = run(command);
        EXPECT_EQ(model.view_mode, view_animation);
        EXPECT_EQ(model.layout, layout);
        EXPECT_EQ(model.timer_running, 0);
        EXPECT_EQ(effect.timer.action, TimerRequest::stop);
        EXPECT_TRUE(effect.repaint);
    }
}

TEST_F(Commands, ShapeCommandsShowAStillPicture) {
    const std::pair<unsigned, int> cases[] = {{cmd::trace_display, view_trace},
                                              {cmd::two_direction_shape, view_two_direction_shape},
                                              {cmd::positive_shape, view_positive_shape},
                                              {cmd::negative_shape, view_negative_shape}};
    for (const auto& [command, mode] : cases) {
        model.timer_running = 1;
        const int reloads_before = reloads;
        const ViewEffect effect = run(command);
        EXPECT_EQ(model.view_mode, mode);
        EXPECT_EQ(reloads, reloads_before + 1);
        EXPECT_EQ(model.timer_running, 1);
        EXPECT_EQ(effect.timer.action, TimerRequest::stop);
        EXPECT_TRUE(effect.repaint);
    }
}

struct CheckCase {
    MenuCheck check;
    int view_mode, show_node_numbers, layout;
    std::optional<bool> mark;
};

TEST_F(Commands, DisplayNodeTogglesByItsCheckMark) {
    const CheckCase cases[] = {
        {{true, false}, view_node_numbers, 1, layout_single, true},
        {{true, true}, view_structure, 0, layout_single, false},
        {{false, true}, view_node_numbers, 1, layout_single, std::nullopt},  // no popup: always on
    };
    for (const CheckCase& c : cases) {
        model.layout = layout_multi_mode;
        model.timer_running = 1;
        const ViewEffect effect = run(cmd::display_node, c.check);
        EXPECT_EQ(model.view_mode, c.view_mode);
        EXPECT_EQ(model.show_node_numbers, c.show_node_numbers);
        EXPECT_EQ(model.layout, c.layout);
        EXPECT_EQ(effect.check_mark, c.mark);
        EXPECT_EQ(model.timer_running, 0);
        EXPECT_TRUE(effect.repaint);
    }
    model.layout = layout_projections;  // only the multi-mode layout falls back
    run(cmd::display_node, {true, false});
    EXPECT_EQ(model.layout, layout_projections);
}

TEST_F(Commands, ProjectionTogglesByItsCheckMark) {
    const CheckCase cases[] = {
        {{true, false}, view_animation, 0, layout_projections, true},
        {{true, true}, view_animation, 0, layout_single, false},
        {{false, true}, view_animation, 0, layout_projections, std::nullopt},
    };
    for (const CheckCase& c : cases) {
        model.timer_running = 1;
        const ViewEffect effect = run(cmd::projection, c.check);
        EXPECT_EQ(model.layout, c.layout);
        EXPECT_EQ(model.view_mode, view_animation);
        EXPECT_EQ(effect.check_mark, c.mark);
        EXPECT_EQ(model.timer_running, 0);
    }
}

TEST(StructureDisplayPopup, FoundAtEightOrNine) {
    auto at = [](int position_with_popup) {
        return [position_with_popup](int position) {
            return position == position_with_popup ? cmd::display_node : 57600u;
        };
    };
    EXPECT_EQ(structure_display_popup_position(at(8)), 8);
    EXPECT_EQ(structure_display_popup_position(at(9)), 9);
    EXPECT_EQ(structure_display_popup_position(at(7)), -1);
    EXPECT_EQ(structure_display_popup_position(at(10)), -1);
}

TEST_F(Commands, OtherHandlersCommandsAreLeftAlone) {
    for (unsigned command : {cmd::display_part, cmd::input_plane, cmd::display_mode_dialog,
                             cmd::open_animation_file, cmd::open_demo_file, cmd::output_avi_file,
                             cmd::copy_graph, cmd::save_bitmap, cmd::print}) {
        EXPECT_FALSE(run(command).handled) << command;
    }
    EXPECT_EQ(model.timer_running, 1);
}

TEST(DisplayPart, EnabledUnlessThereIsExactlyOnePart) {
    AnimationModel model;
    model.part_count = 1;
    EXPECT_FALSE(display_part_enabled(model));
    model.part_count = 2;
    EXPECT_TRUE(display_part_enabled(model));
}

}  // namespace
}  // namespace kinor
