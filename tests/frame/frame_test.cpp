// The animation frame inside a host: panel width, activation filling the
// MDI client area and reloading the toolbar, the empty handlers that keep
// the view's commands enabled while the panel is active, the two gated
// host commands, and the help commands.
#include <string>

#include "interface/command_ids.h"
#include "platform/program_folder.h"
#include "tests/module/module_host.h"

namespace {

namespace cmd = kinor::cmd;

class Frame : public test_host::ModuleHost {
  protected:
    platform::MdiChildFrame* frame = nullptr;
    platform::StaticSplitter* splitter = nullptr;
    void open() {
        frame = open_window();
        ASSERT_NE(frame, nullptr);
        splitter = splitter_of(frame);
        ASSERT_NE(splitter, nullptr);
    }
    void activate_panel() {
        frame->set_active_view(static_cast<platform::View*>(splitter->pane(0, 0)));
        ASSERT_STREQ(test_host::class_name(frame->active_view()), "CParaView");
    }
};

TEST_F(Frame, PanelColumnIsTheFormWidthUnlessTheHostHidesIt) {
    // Dialog 1001 is 94 dialog units wide; 6 px average character width: 141 px.
    for (const auto& [hide, width] : {std::pair{0, 141}, std::pair{1, 0}}) {
        SCOPED_TRACE(hide);
        app->values.hide_parameter_panel = hide;
        if (frame == nullptr) {
            open();
        } else {
            ASSERT_NE(app->values.animation_template->open_new_document(), nullptr);
            frame = main.active_child();
            splitter = splitter_of(frame);
        }
        EXPECT_EQ(splitter->column_info(0).ideal, width);
        EXPECT_EQ(splitter->column_info(0).minimum, 0);
        EXPECT_EQ(splitter->pane(0, 0)->window_rect().width(), width);
        EXPECT_EQ(splitter->pane(0, 1)->window_rect().left,
                  width + platform::StaticSplitter::bar_size);
    }
}

TEST_F(Frame, CreationAndActivationFillTheClientAreaAndLoadTheToolbar) {
    open();
    EXPECT_EQ(frame->window_rect(), main.mdi_client().client_rect());
    EXPECT_EQ(main.toolbar().resource_id(), 17000);
    const int loads = main.toolbar().load_count();
    EXPECT_GE(loads, 2);  // at creation and at the first activation
    EXPECT_GE(main.layout_count(), 1);

    frame->move_window(platform::Rect::from_size(10, 10, 100, 100));
    main.move_window(platform::Rect::from_size(0, 0, 640, 480));
    frame->ActivateFrame();
    EXPECT_EQ(frame->window_rect(), platform::Rect::from_size(0, 0, 640, 480));
    EXPECT_EQ(main.toolbar().load_count(), loads + 1);
    // Activation hands the focus back to the animation view.
    EXPECT_STREQ(test_host::class_name(frame->active_view()), "ANIVIEW");
    EXPECT_TRUE(splitter->pane(0, 1)->has_focus());
}

TEST_F(Frame, WithThePanelActiveTheViewsCommandsReachTheFramesEmptyHandlers) {
    open();
    activate_panel();
    // Opening may have told that the host's test has no files; the commands tell nothing.
    const std::size_t boxes = backend->message_boxes().size();
    for (unsigned command : {cmd::open_animation_file,
                             cmd::open_demo_file,
                             cmd::print,
                             cmd::print_preview,
                             cmd::save_bitmap,
                             cmd::copy_graph,
                             cmd::output_avi_file,
                             cmd::display_node,
                             cmd::display_whole,
                             cmd::display_part,
                             cmd::projection,
                             cmd::input_plane,
                             cmd::trace_display,
                             cmd::positive_shape,
                             cmd::two_direction_shape,
                             cmd::negative_shape,
                             cmd::single_view,
                             cmd::project_view,
                             cmd::multi_mode,
                             cmd::next_mode,
                             cmd::previous_mode,
                             cmd::increase_amplitude,
                             cmd::decrease_amplitude,
                             cmd::increase_speed,
                             cmd::decrease_speed,
                             cmd::amplify_graph,
                             cmd::reduce_graph,
                             cmd::recover_graph_size,
                             cmd::move_left,
                             cmd::move_right,
                             cmd::move_up,
                             cmd::move_down,
                             cmd::display_style_first,
                             cmd::display_style_first + 5,
                             cmd::display_style_last,
                             cmd::color_two_direction,
                             cmd::color_one_direction}) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(main.query_command(command).enabled());
        EXPECT_TRUE(frame->route_command(command));
    }
    EXPECT_EQ(backend->message_boxes().size(), boxes);
    EXPECT_TRUE(backend->help_requests().empty());
    // The display-style dialog has no frame handler: with the panel active
    // nothing takes it.
    EXPECT_FALSE(main.query_command(cmd::display_mode_dialog).enabled());
    EXPECT_FALSE(frame->route_command(cmd::display_mode_dialog));
}

TEST_F(Frame, HostCommandsAreDisabledExactlyWhenTheirHostFlagIsZero) {
    open();
    struct Case {
        int strain, efdd;
    };
    for (const Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(std::to_string(c.strain) + "," + std::to_string(c.efdd));
        app->values.strain_modal_enabled = c.strain;
        app->values.efdd_enabled = c.efdd;
        EXPECT_EQ(main.query_command(cmd::strain_modal).enabled(), c.strain != 0);
        EXPECT_EQ(main.query_command(cmd::efdd).enabled(), c.efdd != 0);
        EXPECT_EQ(main.execute_command(cmd::strain_modal), c.strain != 0);
    }
    activate_panel();  // the gate is the frame's, whatever pane is active
    app->values.strain_modal_enabled = 0;
    EXPECT_FALSE(main.query_command(cmd::strain_modal).enabled());
}

TEST_F(Frame, HelpCommandsOpenTheHelpPageBesideTheProgram) {
    open();
    // The host of these tests is English: the English page.
    const std::string expected = platform::program_folder() + "/help/en/animation.html";
    for (unsigned command : {cmd::help_topics, cmd::help_context, cmd::help_using}) {
        SCOPED_TRACE(command);
        const std::size_t before = backend->help_requests().size();
        EXPECT_TRUE(main.execute_command(command));
        ASSERT_EQ(backend->help_requests().size(), before + 1);
        EXPECT_EQ(backend->help_requests().back().file, expected);
        EXPECT_EQ(backend->help_requests().back().topic, "animation");
    }
}

}  // namespace
