// The view's commands through the main frame, as a menu or accelerator
// sends them: next/previous mode with their wraps, speed and size commands,
// the display styles that need planes, Display Whole, the check marks of the
// "Structure Display" popup and the state of Display Part.
#include <vector>

#include "interface/command_ids.h"
#include "platform/menu.h"
#include "tests/support/view_arrangement.h"
#include "tests/view/view_host.h"
#include "views/panel/para_view.h"

namespace {

using view_test::examples;
namespace cmd = kinor::cmd;

class ViewCommands : public view_test::ViewHost {
  protected:
    kinor::ANIVIEW* open_example(const char* folder, const char* file) {
        host_test(examples / folder, "none");
        kinor::ANIVIEW* view = open_window();
        if (view == nullptr) return nullptr;
        backend->queue_file_dialog_answer((examples / folder / file).string());
        main.execute_command(cmd::open_animation_file);
        backend->pump();
        return view;
    }
    // Runs the command and reports whether it asked for a repaint.
    bool repaints(kinor::ANIVIEW& view, unsigned command) {
        backend->pump();
        EXPECT_FALSE(view.needs_paint());
        EXPECT_TRUE(main.execute_command(command)) << command;
        return view.needs_paint();
    }
};

TEST_F(ViewCommands, NextAndPreviousModeWrapInBothLayouts) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    struct Case {
        unsigned command;
        int layout;
        int modes;
        int from;
        int to;
    };
    const Case cases[] = {
        {cmd::next_mode, kinor::layout_single, 10, 4, 5},
        {cmd::next_mode, kinor::layout_single, 10, 10, 1},
        {cmd::next_mode, kinor::layout_multi_mode, 10, 9, 3},
        {cmd::next_mode, kinor::layout_multi_mode, 3, 3, 1},  // 7 - 3 = 4 is still past the end
        {cmd::previous_mode, kinor::layout_single, 10, 1, 10},
        {cmd::previous_mode, kinor::layout_multi_mode, 10, 2, 8},
        {cmd::previous_mode, kinor::layout_multi_mode, 3, 1, 1},  // -3 + 3 = 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.command << " layout " << c.layout << " from " << c.from);
        arrange(*view).view_mode = kinor::view_animation;
        arrange(*view).timer_running = 1;
        arrange(*view).layout = c.layout;
        arrange(*view).mode_count = c.modes;
        arrange(*view).current_mode = c.from;
        EXPECT_TRUE(repaints(*view, c.command));
        EXPECT_EQ(view->animation().current_mode, c.to);
        EXPECT_EQ(view->animation().timer_running, 0);  // the next paint restarts
    }
    // From the structure the step animates the next mode; with nothing shown it does nothing.
    for (int view_mode : {kinor::view_structure, kinor::view_node_numbers}) {
        arrange(*view).view_mode = view_mode;
        arrange(*view).current_mode = 2;
        EXPECT_TRUE(repaints(*view, cmd::next_mode));
        EXPECT_EQ(view->animation().current_mode, 3);
        EXPECT_EQ(view->animation().view_mode, kinor::view_animation);
    }
    arrange(*view).view_mode = kinor::view_nothing;
    arrange(*view).current_mode = 2;
    EXPECT_FALSE(repaints(*view, cmd::next_mode));
    EXPECT_EQ(view->animation().current_mode, 2);
}

// A still shape chosen from the structure starts no new swing (where the
// panel is refreshed otherwise): the panel follows the command at once, so
// its label and the table's selection are those of what the view shows.
TEST_F(ViewCommands, ThePanelFollowsAShapeChosenFromTheStructure) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    kinor::CParaView* panel = view->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->mode_list, nullptr);
    ASSERT_EQ(panel->mode_label(), "Display Structure");
    struct Case {
        unsigned command;
        const char* label;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {cmd::positive_shape, "", {0}},
        {cmd::negative_shape, "", {0}},
        {cmd::next_mode, "", {1}},
        {cmd::trace_display, "", {1}},
        {cmd::display_node, "Display Node", {}},
        {cmd::two_direction_shape, "", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(main.execute_command(c.command));
        EXPECT_EQ(panel->mode_label(), c.label);
        EXPECT_EQ(panel->mode_list->selected_items(), c.selected);
        backend->pump();
    }
    // The same through the view's keys: from the structure (Display Node
    // again takes the node numbers away), 1 shows the positive shape of the
    // current mode at once.
    ASSERT_TRUE(main.execute_command(cmd::display_node));
    backend->pump();
    ASSERT_EQ(panel->mode_label(), "Display Structure");
    view->send_message(platform::msg::character, '1');
    EXPECT_EQ(panel->mode_label(), "");
    EXPECT_EQ(panel->mode_list->selected_items(), std::vector<int>{1});
}

TEST_F(ViewCommands, SpeedOnlyInAnimationAndRecoverGraphSizeSetsFive) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    for (int view_mode : {kinor::view_structure, kinor::view_trace, kinor::view_video}) {
        arrange(*view).view_mode = view_mode;
        arrange(*view).frames_per_half_swing = 15;
        EXPECT_FALSE(repaints(*view, cmd::increase_speed));
        EXPECT_FALSE(repaints(*view, cmd::decrease_speed));
        EXPECT_EQ(view->animation().frames_per_half_swing, 15) << view_mode;
    }
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    arrange(*view).frames_per_half_swing = 3;
    EXPECT_FALSE(repaints(*view, cmd::increase_speed));  // shown by the next tick
    EXPECT_FALSE(repaints(*view, cmd::increase_speed));
    EXPECT_EQ(view->animation().frames_per_half_swing, 2);  // not below 2
    EXPECT_FALSE(repaints(*view, cmd::decrease_speed));
    EXPECT_EQ(view->animation().frames_per_half_swing, 3);
    // The host reads the speed through the host interface.
    const auto host_value = [&](kinor::ViewValue value) {
        return view->send_message(kinor::view_value_message, static_cast<std::uintptr_t>(value), 0);
    };
    EXPECT_EQ(host_value(kinor::ViewValue::frames_per_half_swing), 3);
    EXPECT_EQ(host_value(static_cast<kinor::ViewValue>(99)), -1);

    arrange(*view).zoom_exponent = 4;
    arrange(*view).pan_x = -10;
    arrange(*view).pan_y = 5;
    EXPECT_TRUE(repaints(*view, cmd::recover_graph_size));
    EXPECT_EQ(view->animation().zoom_exponent, 0.0);
    EXPECT_EQ(view->animation().pan_x, 0.0);
    EXPECT_EQ(view->animation().pan_y, 0.0);
    EXPECT_EQ(view->animation().frames_per_half_swing, 5);
    EXPECT_TRUE(has_swing_timer(*view));  // the swing goes on
}

// The host reads the display state through the host interface (the desktop
// host keeps it between runs); styles 1..9 need the plane set, which the
// plate has and the beam has not.
TEST_F(ViewCommands, HostReadsTheDisplayStyleAndColouring) {
    struct Case {
        const char* folder;
        const char* file;
        int style_asked;
        int style_told;
    };
    for (const Case& c : {Case{"plate", "plate.mdp", 4, 4}, Case{"plate", "plate.mdp", 9, 9},
                          Case{"beam", "beam.mdp", 4, 0}}) {
        kinor::ANIVIEW* view = open_example(c.folder, c.file);
        ASSERT_NE(view, nullptr) << c.folder;
        const auto host_value = [&](kinor::ViewValue value) {
            return view->send_message(kinor::view_value_message, static_cast<std::uintptr_t>(value),
                                      0);
        };
        main.execute_command(cmd::display_style_first + static_cast<unsigned>(c.style_asked));
        EXPECT_EQ(host_value(kinor::ViewValue::display_style), c.style_told) << c.folder;
        main.execute_command(cmd::color_one_direction);
        EXPECT_EQ(host_value(kinor::ViewValue::color_direction), 1) << c.folder;
        main.execute_command(cmd::color_two_direction);
        EXPECT_EQ(host_value(kinor::ViewValue::color_direction), 0) << c.folder;
    }
}

TEST_F(ViewCommands, PlaneStylesNeedAPlaneSet) {
    kinor::ANIVIEW* beam = open_example("beam", "beam.mdp");
    ASSERT_NE(beam, nullptr);
    ASSERT_EQ(beam->animation().planes_loaded, 0);
    for (unsigned command = cmd::display_style_first + 1; command <= cmd::display_style_last;
         ++command) {
        EXPECT_FALSE(repaints(*beam, command)) << command;
        EXPECT_EQ(beam->animation().display_style, 0);
    }
    arrange(*beam).display_style = 4;
    EXPECT_TRUE(repaints(*beam, cmd::display_style_first));  // plain lines, always
    EXPECT_EQ(beam->animation().display_style, 0);

    backend->queue_file_dialog_answer((examples / "plate" / "plate.mdp").string());
    ASSERT_TRUE(main.execute_command(cmd::open_animation_file));
    ASSERT_EQ(beam->animation().planes_loaded, 1);
    EXPECT_TRUE(repaints(*beam, cmd::display_style_first + 7));
    EXPECT_EQ(beam->animation().display_style, 7);
}

TEST_F(ViewCommands, DisplayWholeRepaintsOnlyWhenAPartWasShown) {
    kinor::ANIVIEW* view = open_example("frame", "hg8#.mdp");
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(repaints(*view, cmd::display_whole));
    arrange(*view).selected_part = 2;
    arrange(*view).part_node_begin = 5;
    arrange(*view).part_node_end = 9;
    EXPECT_TRUE(repaints(*view, cmd::display_whole));
    EXPECT_EQ(view->animation().selected_part, 0);
    EXPECT_EQ(view->animation().part_node_begin, 0);
    EXPECT_EQ(view->animation().part_node_end, view->animation().node_count);
}

TEST_F(ViewCommands, DisplayNodeAndProjectionToggleTheirMarks) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    platform::Menu* menu = main.menu_bar();
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->is_checked(cmd::display_node));

    arrange(*view).layout = kinor::layout_multi_mode;
    EXPECT_TRUE(repaints(*view, cmd::display_node));
    EXPECT_TRUE(menu->is_checked(cmd::display_node));
    EXPECT_EQ(view->animation().view_mode, kinor::view_node_numbers);
    EXPECT_EQ(view->animation().show_node_numbers, 1);
    EXPECT_EQ(view->animation().layout, kinor::layout_single);
    EXPECT_TRUE(repaints(*view, cmd::display_node));
    EXPECT_FALSE(menu->is_checked(cmd::display_node));
    EXPECT_EQ(view->animation().view_mode, kinor::view_structure);
    EXPECT_EQ(view->animation().show_node_numbers, 0);

    arrange(*view).view_mode = kinor::view_animation;
    EXPECT_TRUE(repaints(*view, cmd::projection));
    EXPECT_TRUE(menu->is_checked(cmd::projection));
    EXPECT_EQ(view->animation().layout, kinor::layout_projections);
    EXPECT_TRUE(repaints(*view, cmd::projection));
    EXPECT_FALSE(menu->is_checked(cmd::projection));
    EXPECT_EQ(view->animation().layout, kinor::layout_single);
    EXPECT_EQ(view->animation().view_mode, kinor::view_animation);
}

TEST_F(ViewCommands, DisplayPartIsOfferedOnlyWithSeveralParts) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->animation().part_count, 1);
    EXPECT_FALSE(main.query_command(cmd::display_part).enabled());
    EXPECT_FALSE(main.execute_command(cmd::display_part));
    backend->queue_file_dialog_answer((examples / "frame" / "hg8#.mdp").string());
    ASSERT_TRUE(main.execute_command(cmd::open_animation_file));
    ASSERT_EQ(view->animation().part_count, 3);
    EXPECT_TRUE(main.query_command(cmd::display_part).enabled());
}

TEST_F(ViewCommands, AmplitudeZoomAndShiftSteps) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    for (unsigned command :
         {cmd::increase_amplitude, cmd::increase_amplitude, cmd::decrease_amplitude,
          cmd::amplify_graph, cmd::reduce_graph, cmd::reduce_graph, cmd::move_left, cmd::move_up,
          cmd::move_up, cmd::move_right, cmd::move_left, cmd::move_down})
        EXPECT_TRUE(repaints(*view, command)) << command;
    EXPECT_EQ(view->animation().amplitude_exponent, 1.0);
    EXPECT_EQ(view->animation().zoom_exponent, -1.0);
    EXPECT_EQ(view->animation().pan_x, -5.0);
    EXPECT_EQ(view->animation().pan_y, 5.0);
}

TEST_F(ViewCommands, WheelNotchesZoomThroughEnlargeAndReduce) {
    kinor::ANIVIEW* view = open_example("beam", "beam.mdp");
    ASSERT_NE(view, nullptr);
    struct Turn {
        int delta;
        double zoom_after;
    };
    // Two notches in, a part-notch that waits, its other part, then one out.
    const Turn turns[] = {{240, 2.0}, {60, 2.0}, {60, 3.0}, {-120, 2.0}, {-119, 2.0}};
    for (const Turn& t : turns) {
        view->send_message(platform::msg::mouse_wheel,
                           static_cast<std::uintptr_t>(static_cast<std::intptr_t>(t.delta)),
                           platform::pack_point(10, 10));
        EXPECT_EQ(view->animation().zoom_exponent, t.zoom_after) << t.delta;
    }
}

}  // namespace
