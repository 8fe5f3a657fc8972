// Opening a model in the animation window: the view's creation from the
// host's test, Open Animation File with its dialog answered or cancelled,
// the host-driven presets, the demonstration flag, Open Demo File beside the
// program, and a reload that stops the running swing first.
#include "interface/command_ids.h"
#include "platform/controls.h"
#include "platform/program_folder.h"
#include "tests/support/view_arrangement.h"
#include "tests/view/view_host.h"

namespace {

using view_test::examples;
using view_test::fs::path;

constexpr int panel_method_combo = 17048;

class ViewOpen : public view_test::ViewHost {};

TEST_F(ViewOpen, CreationLoadsTheHostsTestAndTitlesTheFrame) {
    struct Case {
        int english_ui;
        const char* title_prefix;
    };
    for (const Case c : {Case{1, "Animation:"}, Case{0, "模态动画:"}}) {
        SCOPED_TRACE(c.english_ui);
        app->values.english_ui = c.english_ui;
        host_test(examples / "frame", "hg8");
        kinor::ANIVIEW* view = open_window();
        ASSERT_NE(view, nullptr);
        const std::string base = (examples / "frame" / "hg8#").string();
        EXPECT_EQ(view->animation().base_name, "hg8#");
        EXPECT_EQ(view->animation().base_path, base);
        EXPECT_EQ(frame->window_text(), c.title_prefix + base);
        EXPECT_EQ(view->animation().view_mode, kinor::view_structure);
        EXPECT_EQ(view->animation().layout, kinor::layout_single);
        EXPECT_EQ(view->animation().part_count, 3);
        EXPECT_GT(view->animation().node_count, 0);
        EXPECT_EQ(view->animation().part_node_end, view->animation().node_count);
        EXPECT_TRUE(backend->message_boxes().empty());
        frame->destroy_window();
        platform::collect_destroyed_objects();
    }
}

TEST_F(ViewOpen, MissingStructureFileIsToldAndLeavesNothingLoaded) {
    const path empty = path(KINOR_BINARY_DIR) / "test-output" / "view" / "empty";
    view_test::fs::create_directories(empty);
    host_test(empty, "none", "1");
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);  // the window exists and shows that nothing is loaded
    EXPECT_EQ(view->animation().view_mode, kinor::view_nothing);
    ASSERT_EQ(backend->message_boxes().size(), 1u);
    const auto& box = backend->message_boxes()[0];
    EXPECT_EQ(box.text, "Input geometry structure and constrain information first!\n" +
                            (empty / "none1#.xyz").string());
    EXPECT_EQ(box.caption, "kinor");
    EXPECT_EQ(box.icon, platform::MessageIcon::warning);
    EXPECT_EQ(box.buttons, platform::MessageButtons::ok);
}

TEST_F(ViewOpen, OpenAnimationFileAsksWithTheBasePathAndOpensTheChosenFile) {
    struct Case {
        int english_ui;
        const char* filter;
        const char* title_prefix;
    };
    for (const Case c :
         {Case{1,
               "All model files (*.mdp;*.unv;*.uff)|*.mdp;*.unv;*.uff|Modal animation file "
               "(*.mdp)|*.mdp|UFF file (*.uff;*.unv)|*.uff;*.unv|",
               "Animation:"},
          Case{0,
               "全部模型文件 (*.mdp;*.unv;*.uff)|*.mdp;*.unv;*.uff|模态动画文件 "
               "(*.mdp)|*.mdp|UFF文件 "
               "(*.uff;*.unv)|*.uff;*.unv|",
               "模态动画:"}}) {
        SCOPED_TRACE(c.english_ui);
        app->values.english_ui = c.english_ui;
        host_test(examples / "frame", "hg8");
        kinor::ANIVIEW* view = open_window();
        ASSERT_NE(view, nullptr);
        arrange(*view).display_style = 3;
        arrange(*view).current_mode = 4;
        const std::size_t dialogs = backend->file_dialogs().size();
        backend->queue_file_dialog_answer((examples / "beam" / "beam.mdp").string());
        ASSERT_TRUE(main.execute_command(32816));

        ASSERT_EQ(backend->file_dialogs().size(), dialogs + 1);
        const platform::FileDialogRequest& asked = backend->file_dialogs().back().request;
        EXPECT_EQ(asked.kind, platform::FileDialogKind::open);
        EXPECT_EQ(asked.owner, nullptr);
        EXPECT_EQ(asked.default_extension, "mdp");
        EXPECT_EQ(asked.initial_name, (examples / "frame" / "hg8#.mdp").string());
        EXPECT_EQ(asked.filter, c.filter);
        EXPECT_EQ(asked.flags, platform::file_hide_read_only | platform::file_overwrite_prompt);

        EXPECT_EQ(view->animation().project_folder, (examples / "beam").string());
        EXPECT_EQ(view->animation().base_name, "beam");
        EXPECT_EQ(view->animation().base_path, (examples / "beam" / "beam").string());
        EXPECT_EQ(view->animation().part_count, 1);
        EXPECT_EQ(view->animation().view_mode, kinor::view_structure);
        EXPECT_EQ(view->animation().current_mode, 1);
        EXPECT_EQ(view->animation().display_style, 0);
        EXPECT_EQ(frame->window_text(), c.title_prefix + (examples / "beam" / "beam").string());
        EXPECT_TRUE(view->needs_paint());
        frame->destroy_window();
        platform::collect_destroyed_objects();
    }
}

TEST_F(ViewOpen, CancelledDialogChangesNothing) {
    host_test(examples / "frame", "hg8");
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    arrange(*view).display_style = 3;
    arrange(*view).current_mode = 4;
    backend->queue_file_dialog_answer(std::nullopt);
    ASSERT_TRUE(main.execute_command(32816));
    ASSERT_EQ(backend->file_dialogs().size(), 1u);
    EXPECT_EQ(view->animation().base_name, "hg8#");
    EXPECT_EQ(view->animation().part_count, 3);
    EXPECT_EQ(view->animation().display_style, 3);
    EXPECT_EQ(view->animation().current_mode, 4);
}

TEST_F(ViewOpen, HostDrivenBeamPresetOpensWithoutADialog) {
    host_test(examples / "frame", "hg8");
    app->values.demo_mode = 1;
    app->values.preset_folder = (examples / "beam").string();
    app->values.preset_base_name = "beam";
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    view->send_message(kinor::view_request_message,
                       static_cast<std::uintptr_t>(kinor::ViewRequest::host_open), 1);
    ASSERT_TRUE(main.execute_command(32816));
    EXPECT_TRUE(backend->file_dialogs().empty());
    EXPECT_EQ(view->animation().base_path, (examples / "beam" / "beam").string());
    EXPECT_EQ(view->animation().part_count, 1);
    EXPECT_EQ(view->animation().view_mode, kinor::view_trace);
    EXPECT_EQ(view->animation().current_mode, 7);
    EXPECT_EQ(view->animation().layout, kinor::layout_single);
    EXPECT_EQ(view->animation().display_style, 1);
    EXPECT_EQ(view->animation().amplitude_exponent, 10.0);
}

TEST_F(ViewOpen, DemonstrationFlagMakesOpenAnimationFileDoNothing) {
    host_test(examples / "frame", "hg8");
    app->values.demo_mode = 1;
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    arrange(*view).current_mode = 3;
    backend->queue_file_dialog_answer((examples / "beam" / "beam.mdp").string());
    ASSERT_TRUE(main.execute_command(32816));
    EXPECT_TRUE(backend->file_dialogs().empty());
    EXPECT_EQ(view->animation().base_name, "hg8#");
    EXPECT_EQ(view->animation().current_mode, 3);
}

TEST_F(ViewOpen, OpenDemoFileOffersTheExampleBesideTheProgram) {
    host_test(examples / "frame", "hg8");
    app->values.english_ui = 1;
    app->values.demo_mode = 1;  // not consulted; the reload keeps the display
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    arrange(*view).layout = kinor::layout_projections;
    const std::string demo = platform::program_folder() + "/ModalExample/龙洗.mdp";
    backend->queue_file_dialog_answer(demo);
    ASSERT_TRUE(main.execute_command(32837));
    ASSERT_EQ(backend->file_dialogs().size(), 1u);
    const platform::FileDialogRequest& asked = backend->file_dialogs()[0].request;
    EXPECT_EQ(asked.initial_name, demo);
    EXPECT_EQ(asked.filter, "模态动画文件 (*.mdp)|*.mdp|");  // whatever the host's language
    EXPECT_EQ(asked.default_extension, "mdp");
    EXPECT_EQ(view->animation().base_name, "龙洗");
    EXPECT_GT(view->animation().node_count, 0);
    EXPECT_EQ(view->animation().view_mode, kinor::view_animation);
    EXPECT_EQ(view->animation().layout, kinor::layout_projections);
    EXPECT_TRUE(backend->message_boxes().empty());
}

TEST_F(ViewOpen, ReloadStopsTheRunningSwingAndClosesThePlaneDialog) {
    host_test(examples / "beam", "beam");  // no "beam#" files: nothing loaded yet
    kinor::ANIVIEW* view = open_window();
    ASSERT_NE(view, nullptr);
    backend->queue_file_dialog_answer((examples / "beam" / "beam.mdp").string());
    ASSERT_TRUE(main.execute_command(32816));
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    ASSERT_TRUE(has_swing_timer(*view));
    ASSERT_EQ(view->animation().timer_running, 1);

    // The plane dialog, opened as the user opens it; it stops the swing, so
    // the swing runs again before the reload.
    ASSERT_TRUE(main.execute_command(kinor::cmd::input_plane));
    const platform::WindowId plane_window = view->plane_dialog_window();
    ASSERT_NE(platform::find_window(plane_window), nullptr);
    arrange(*view).view_mode = kinor::view_animation;
    view->restart_animation();
    ASSERT_TRUE(has_swing_timer(*view));

    backend->queue_file_dialog_answer((examples / "plate" / "plate.mdp").string());
    ASSERT_TRUE(main.execute_command(32816));
    EXPECT_FALSE(has_swing_timer(*view));
    EXPECT_EQ(view->animation().timer_running, 0);  // the next paint loads the new mode data
    EXPECT_EQ(view->animation().base_name, "plate");
    EXPECT_EQ(view->animation().planes_loaded, 1);
    EXPECT_EQ(view->animation().view_mode, kinor::view_structure);
    EXPECT_NE(platform::find_window(plane_window), nullptr);  // closed by the posted message...
    backend->pump();
    EXPECT_EQ(platform::find_window(plane_window), nullptr);  // ...once it is delivered
    EXPECT_EQ(view->plane_dialog_window(), 0u);
}

TEST_F(ViewOpen, NewWindowScansTheHostsResultSourcesAndFillsThePanel) {
    struct Case {
        const char* folder;
        const char* test;
        std::vector<std::string> labels;
        std::vector<std::string> folders;
        std::vector<double> temperatures;
    };
    const Case cases[] = {
        {"methods", "fit1", {"Current", "FIT2", "SSI"}, {"", "FIT2", "SSI"}, {}},
        {"temperature", "temp1", {"20.00", "45.50", "71.25"}, {"0", "1", "2"}, {20, 45.5, 71.25}},
        {"frame", "hg8", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        host_test(examples / c.folder, c.test);
        kinor::ANIVIEW* view = open_window();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->animation().source_labels, c.labels);
        EXPECT_EQ(view->animation().source_folders, c.folders);
        EXPECT_EQ(app->values.temperature_values, c.temperatures);
        EXPECT_EQ(app->values.temperature_count, static_cast<int>(c.temperatures.size()));
        const auto* combo =
            dynamic_cast<platform::ComboBoxControl*>(frame->find_child(panel_method_combo, true));
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->items(), c.labels);
        EXPECT_EQ(combo->cur_sel(), c.labels.empty() ? -1 : 0);
        EXPECT_EQ(combo->is_visible(), !c.labels.empty());
        EXPECT_TRUE(backend->message_boxes().empty());
        frame->destroy_window();
        platform::collect_destroyed_objects();
    }
}

TEST_F(ViewOpen, NewWindowStartsWithBareModeLabels) {
    host_test(examples / "frame", "hg8");
    kinor::ANIVIEW* first = open_window();
    ASSERT_NE(first, nullptr);
    first->send_message(platform::msg::character, 'S');  // frequency and damping on
    ASSERT_EQ(kinor::module_state().show_mode_parameters, 1);
    ASSERT_NE(open_window(), nullptr);
    EXPECT_EQ(kinor::module_state().show_mode_parameters, 0);
}

}  // namespace
