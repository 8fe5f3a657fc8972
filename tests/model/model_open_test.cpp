#include "model/model_open.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/model_messages.h"
#include "tests/model/model_test_support.h"

namespace kinor {
namespace {

using test::RecordingSink;
using test::ScratchFolder;

const std::string fixture_folder = std::string(KINOR_TEST_DATA) + "/model/three_parts";

// The three-part fixture under another base name.
void copy_fixture(const ScratchFolder& folder, const std::string& base) {
    for (const char* suffix :
         {".xyz", "1.xyz", "1.lin", "2.xyz", "2.lin", "3.xyz", "3.lin", "4.lin"})
        folder.write(base + suffix, test::read_text(fixture_folder + "/tp" + suffix));
}

// Records the view's part of a reload, in order.
struct RecordingView : ViewHooks {
    std::vector<std::string> calls;
    void fill_method_combo() override { calls.push_back("combo"); }
    void set_frame_title(const std::string& title) override { calls.push_back("title " + title); }
    void stop_animation_timer() override { calls.push_back("stop timer"); }
    void invalidate() override { calls.push_back("invalidate"); }
};

TEST(ModelOpen, ChosenFileGivesFolderBaseNameAndPath) {
    struct Case {
        const char* chosen;
        const char* folder;
        const char* base_name;
        const char* base_path;
    };
    const Case cases[] = {
        {"/d/tests/beam.mdp", "/d/tests", "beam", "/d/tests/beam"},
        {"/d/t.v2/hg8#.mdp", "/d/t.v2", "hg8#", "/d/t.v2/hg8#"},
        {"/d/noext", "/d", "noext", "/d/noext"},
        {"/beam.mdp", "", "beam", "/beam"},
        {"beam.mdp", ".", "beam", "./beam"},
    };
    for (const Case& c : cases) {
        AnimationModel model;
        take_chosen_file(model, c.chosen);
        EXPECT_EQ(model.project_folder, c.folder) << c.chosen;
        EXPECT_EQ(model.base_name, c.base_name) << c.chosen;
        EXPECT_EQ(model.base_path, c.base_path) << c.chosen;
    }
}

TEST(ModelOpen, ViewCreationTakesTheHostTestAndLoadsIt) {
    HostNames host;
    host.english_ui = true;
    host.project_folder = fixture_folder;
    host.test_name = "tp";
    host.test_number = "";
    AnimationModel model;
    RecordingView view;
    RecordingSink sink;
    create_view_model(model, host, &sink, view);
    EXPECT_EQ(model.base_name, "tp#");
    EXPECT_EQ(model.base_path, fixture_folder + "/tp#");
    // "tp#.xyz" does not exist: the structure message, nothing loaded.
    EXPECT_EQ(model.view_mode, view_nothing);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0],
              std::string(text::structure_missing.english) + "\n" + fixture_folder + "/tp#.xyz");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"title Animation:" + fixture_folder + "/tp#"}));
}

TEST(ModelOpen, CreationWithoutACurrentTestLoadsNothingAndSaysNothing) {
    HostNames host;
    host.project_folder = fixture_folder;  // a folder alone names no test
    AnimationModel model;
    RecordingView view;
    RecordingSink sink;
    create_view_model(model, host, &sink, view);
    EXPECT_EQ(model.view_mode, view_nothing);
    EXPECT_TRUE(sink.texts.empty()) << sink.texts[0];
    EXPECT_EQ(model.node_count, 0);
    // The same folder with a test number is a current test again.
    host.test_number = "7";
    create_view_model(model, host, &sink, view);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_NE(sink.texts[0].find(fixture_folder + "/7#.xyz"), std::string::npos) << sink.texts[0];
}

TEST(ModelOpen, OpenChosenFileReloadsInOrder) {
    HostNames host;
    AnimationModel model;
    model.timer_running = 1;
    model.display_style = 4;
    model.current_mode = 3;
    model.layout = layout_projections;
    RecordingView view;
    open_chosen_file(model, fixture_folder + "/tp.mdp", host, nullptr, nullptr, view,
                     text::out_of_memory_demo);
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"combo", "title 模态动画:" + fixture_folder + "/tp",
                                        "stop timer", "invalidate"}));
    EXPECT_EQ(model.timer_running, 0);
    EXPECT_EQ(model.display_style, 0);
    EXPECT_EQ(model.current_mode, 1);
    EXPECT_EQ(model.view_mode, view_structure);
    EXPECT_EQ(model.layout, layout_single);
    EXPECT_EQ(model.node_count, 33);
    EXPECT_EQ(model.part_node_end, 33);
}

TEST(ModelOpen, DemoModeReloadKeepsViewModeAndLayout) {
    HostNames host;
    host.demo_mode = 1;
    AnimationModel model;
    model.view_mode = view_trace;
    model.layout = layout_multi_mode;
    RecordingView view;
    open_chosen_file(model, fixture_folder + "/tp.mdp", host, nullptr, nullptr, view,
                     text::out_of_memory);
    EXPECT_EQ(model.view_mode, view_trace);
    EXPECT_EQ(model.layout, layout_multi_mode);
    EXPECT_EQ(model.node_count, 33);
}

TEST(ModelOpen, OpenAnimationFileChoosesItsPath) {
    AnimationModel model;
    HostNames host;
    EXPECT_EQ(open_animation_file_action(model, host), OpenAction::show_dialog);
    host.demo_mode = 1;
    EXPECT_EQ(open_animation_file_action(model, host), OpenAction::nothing);
    model.host_open_request = 1;
    EXPECT_EQ(open_animation_file_action(model, host), OpenAction::host_preset);
}

TEST(ModelOpen, HostPresetAppliesTheDemonstrationDisplay) {
    struct Case {
        const char* name;
        int demo_mode;
        int display_style, current_mode, layout, view_mode;
        double amplitude;
    };
    const Case cases[] = {
        {"beam", 1, 1, 7, layout_single, view_trace, 10.0},
        {"yuxi", 1, 7, 1, layout_projections, view_animation, 10.0},
        {"hg8#", 1, 5, 2, layout_single, view_animation, 10.0},
        {"jcj5#", 1, 7, 3, layout_multi_mode, view_positive_shape, 10.0},
        // Other names change only the amplitude; the demo reload keeps the
        // view mode as it was (nothing shown yet).
        {"Beam", 1, 2, 4, layout_single, view_nothing, 10.0},
        {"beam", 0, 2, 4, layout_single, view_structure, 0.0},  // presets only in demo mode
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        copy_fixture(folder, c.name);
        AnimationModel model;
        model.display_style = 2;
        model.current_mode = 4;
        model.timer_running = 0;
        HostNames host;
        host.demo_mode = c.demo_mode;
        host.preset_base_name = c.name;
        host.preset_folder = folder.path();
        RecordingView view;
        RecordingSink sink;
        open_host_preset(model, host, nullptr, &sink, view);
        EXPECT_EQ(model.base_path, folder.path() + "/" + c.name);
        EXPECT_EQ(model.display_style, c.display_style) << c.name;
        EXPECT_EQ(model.current_mode, c.current_mode) << c.name;
        EXPECT_EQ(model.amplitude_exponent, c.amplitude) << c.name;
        EXPECT_EQ(model.layout, c.layout) << c.name;
        EXPECT_EQ(model.view_mode, c.view_mode) << c.name;
        EXPECT_EQ(model.node_count, 33) << c.name;
        EXPECT_TRUE(sink.texts.empty()) << c.name;
        // The host-driven path never invalidates: the next paint tiles.
        EXPECT_EQ(std::count(view.calls.begin(), view.calls.end(), "invalidate"), 0) << c.name;
    }
}

TEST(ModelOpen, DialogSettingsAndDemoPath) {
    AnimationModel model;
    model.base_path = "/p/t1#";
    model.project_folder = "/p";
    const OpenDialogRequest english = open_dialog_for_animation_file(model, true);
    EXPECT_EQ(english.default_extension, "mdp");
    EXPECT_EQ(english.initial_name, "/p/t1#.mdp");
    EXPECT_EQ(english.filter,
              "All model files (*.mdp;*.unv;*.uff)|*.mdp;*.unv;*.uff|Modal animation file "
              "(*.mdp)|*.mdp|UFF file (*.uff;*.unv)|*.uff;*.unv|");
    EXPECT_EQ(english.flags, 6u);
    EXPECT_EQ(
        open_dialog_for_animation_file(model, false).filter,
        "全部模型文件 (*.mdp;*.unv;*.uff)|*.mdp;*.unv;*.uff|模态动画文件 (*.mdp)|*.mdp|UFF文件 "
        "(*.uff;*.unv)|*.uff;*.unv|");
    // No test and no file: no name proposed (it was "/#.mdp", in the root).
    AnimationModel fresh;
    fresh.base_name = "#";
    fresh.base_path = "/#";
    EXPECT_EQ(open_dialog_for_animation_file(fresh, true).initial_name, "");

    const OpenDialogRequest demo = open_dialog_for_demo_file("/opt/kinor/bin");
    EXPECT_EQ(demo.initial_name, "/opt/kinor/bin/ModalExample/龙洗.mdp");
    EXPECT_EQ(demo.filter, "模态动画文件 (*.mdp)|*.mdp|");
    EXPECT_EQ(demo.flags, 6u);
}

TEST(ModelOpen, FailedGeometryAfterALoadReleasesOnlyWhatExists) {
    AnimationModel model;
    HostNames host;
    RecordingView view;
    // The result tells whether the structure was read (the host keeps only
    // such files among its recent ones).
    EXPECT_TRUE(open_chosen_file(model, fixture_folder + "/tp.mdp", host, nullptr, nullptr, view,
                                 text::out_of_memory));
    ASSERT_TRUE(model.node_x);
    // A structure file that is there but holds no counts: the geometry
    // load fails after the model was released, twice in a row.
    const ScratchFolder folder;
    folder.write("garbled.xyz", "not a structure\n");
    RecordingSink sink;
    EXPECT_FALSE(open_chosen_file(model, folder.file("garbled.mdp"), host, nullptr, &sink, view,
                                  text::out_of_memory));
    EXPECT_EQ(model.view_mode, view_nothing);
    EXPECT_FALSE(model.node_x);
    open_chosen_file(model, folder.file("garbled.mdp"), host, nullptr, &sink, view,
                     text::out_of_memory);
    EXPECT_EQ(sink.texts.size(), 2u);
}

// A native file without its structure beside it (a lone .mdp dropped or
// chosen from the recent files) is told with the structure's path before
// anything is released: the open model, its title and its modes stay.
TEST(ModelOpen, FileWithoutItsStructureLeavesTheOpenModelAsItWas) {
    AnimationModel model;
    HostNames host;
    host.english_ui = true;
    RecordingView view;
    ASSERT_TRUE(open_chosen_file(model, fixture_folder + "/tp.mdp", host, nullptr, nullptr, view,
                                 text::out_of_memory));
    const int nodes = model.node_count;
    const std::string base_path = model.base_path;
    const std::size_t calls = view.calls.size();
    RecordingSink sink;
    EXPECT_FALSE(open_chosen_file(model, fixture_folder + "/absent.mdp", host, nullptr, &sink, view,
                                  text::out_of_memory));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0],
              std::string(text::structure_missing.english) + "\n" + fixture_folder + "/absent.xyz");
    EXPECT_EQ(model.node_count, nodes);
    EXPECT_EQ(model.base_path, base_path);
    EXPECT_TRUE(model.node_x);
    EXPECT_EQ(view.calls.size(), calls);  // no new title, no reload
}

}  // namespace
}  // namespace kinor
