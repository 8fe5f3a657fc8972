// What the view tells the window's status bar: the mode shown with its
// frequency and damping, the structure alone, a saved picture, and why Save
// Bitmap and Copy Graph do nothing while the animation runs, and the frames
// of a recording, and node numbers left out of a crowded view.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "interface/command_ids.h"
#include "tests/support/view_arrangement.h"
#include "view_host.h"

namespace {

using view_test::examples;
namespace cmd = kinor::cmd;
namespace fs = std::filesystem;

class ViewStatus : public view_test::ViewHost {
  protected:
    kinor::ANIVIEW* open_beam() {
        host_test(examples / "beam", "none");
        kinor::ANIVIEW* view = open_window();
        if (view == nullptr) return nullptr;
        backend->queue_file_dialog_answer((examples / "beam" / "beam.mdp").string());
        main.execute_command(cmd::open_animation_file);
        backend->pump();
        return view;
    }
};

TEST_F(ViewStatus, TellsTheStructureThenTheModeShown) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(backend->status_showing(), "Structure: 1 parts, 84 nodes");
    ASSERT_TRUE(main.execute_command(cmd::positive_shape));
    view->update_window();  // the paint that loads the modes
    EXPECT_EQ(backend->status_showing(), "Mode 1 of 8: 6.7151 Hz, damping 1.248 %");
    ASSERT_TRUE(main.execute_command(cmd::next_mode));
    view->update_window();
    EXPECT_EQ(backend->status_showing(), "Mode 2 of 8: 13.4301 Hz, damping 1.248 %");
}

TEST_F(ViewStatus, SavedPictureIsToldAndTheAnimationSaysWhyItSavesNothing) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    const fs::path dir = fs::path(KINOR_BINARY_DIR) / "test-output" / "view" / "status";
    fs::create_directories(dir);
    const std::string picture = (dir / "still.bmp").string();
    fs::remove(picture);
    backend->queue_file_dialog_answer(picture);
    ASSERT_TRUE(main.execute_command(cmd::save_bitmap));
    backend->pump();
    ASSERT_TRUE(fs::exists(picture));
    EXPECT_EQ(backend->status_last_done(), "Saved " + picture);

    ASSERT_TRUE(main.execute_command(cmd::single_view));  // the animation runs
    backend->pump();
    ASSERT_EQ(view->animation().view_mode, kinor::view_animation);
    for (const unsigned command : {cmd::save_bitmap, cmd::copy_graph}) {
        backend->show_status(0, platform::StatusPart::last_done, "");
        main.execute_command(command);
        EXPECT_NE(backend->status_last_done().find("stop the animation first"), std::string::npos)
            << command << ": " << backend->status_last_done();
    }
    // The key the text names stops the animation and keeps the mode on
    // screen, and Save Bitmap then saves it (Esc would show the bare structure).
    const std::string told = backend->status_last_done();
    ASSERT_NE(told.find("(1: "), std::string::npos) << told;
    view->send_message(platform::msg::character, '1');
    backend->pump();
    EXPECT_EQ(view->animation().view_mode, kinor::view_positive_shape);
    fs::remove(picture);
    backend->queue_file_dialog_answer(picture);
    ASSERT_TRUE(main.execute_command(cmd::save_bitmap));
    backend->pump();
    EXPECT_TRUE(fs::exists(picture)) << backend->status_last_done();
}

// Zoomed far out, the beam's node numbers would stand on one another: the
// paint draws those it can and tells how many of the nodes in view those are.
// Opening a model again: the last thing done was about the model before,
// so the status bar names the file opened (or the one that could not be);
// the mode part follows the new model even with as many modes and nodes.
TEST_F(ViewStatus, OpeningAModelTellsItAndForgetsWhatWasDoneBefore) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    const fs::path dir = fs::path(KINOR_BINARY_DIR) / "test-output" / "view" / "reopen";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The beam again under another name, its first mode at another frequency.
    for (const char* file : {"beam.xyz", "beam1.lin", "beam1.xyz"})
        fs::copy_file(examples / "beam" / file, dir / (std::string("other") + (file + 4)));
    {
        std::ifstream in(examples / "beam" / "beam.mdp");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        text.replace(text.find("6.7151"), 6, "7.5000");
        std::ofstream(dir / "other.mdp") << text;
    }
    ASSERT_TRUE(main.execute_command(cmd::positive_shape));
    backend->pump();
    const std::string picture = (dir / "before.bmp").string();
    backend->queue_file_dialog_answer(picture);
    ASSERT_TRUE(main.execute_command(cmd::save_bitmap));
    backend->pump();
    ASSERT_EQ(backend->status_last_done(), "Saved " + picture);
    ASSERT_EQ(backend->status_showing(), "Mode 1 of 8: 6.7151 Hz, damping 1.248 %");

    struct Case {
        std::string file;
        std::string told;
        std::string showing;
    };
    const std::string other = (dir / "other.mdp").string();
    const std::string missing = (dir / "missing.mdp").string();
    const Case cases[] = {
        {other, "Opened " + other, "Mode 1 of 8: 7.5000 Hz, damping 1.248 %"},
        {missing, missing + " could not be opened", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        backend->queue_file_dialog_answer(c.file);
        ASSERT_TRUE(main.execute_command(cmd::open_animation_file));
        ASSERT_TRUE(main.execute_command(cmd::positive_shape));
        backend->pump();
        EXPECT_EQ(backend->status_last_done(), c.told);
        if (!c.showing.empty()) {
            EXPECT_EQ(backend->status_showing(), c.showing);
        }
    }
}

TEST_F(ViewStatus, NodeNumbersLeftOutAreTold) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(main.execute_command(cmd::display_node));
    for (int k = 0; k < 8; ++k) ASSERT_TRUE(main.execute_command(cmd::reduce_graph));
    backend->show_status(0, platform::StatusPart::last_done, "");
    view->update_window();
    ASSERT_EQ(view->animation().view_mode, kinor::view_node_numbers);
    const std::string told = backend->status_last_done();
    int shown = 0, in_view = 0;
    ASSERT_EQ(std::sscanf(told.c_str(), "Node numbers: %d of %d shown", &shown, &in_view), 2)
        << told;
    EXPECT_EQ(in_view, 84);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, in_view);
}

// Output AVI File and the clip exports tell every frame as it is recorded,
// then the file saved, or that no video was saved when the user cancelled.
TEST_F(ViewStatus, RecordingTellsEachFrameAndHowItEnded) {
    struct Case {
        const char* name;
        unsigned command;
        int cancel_after;  // steps of the progress dialog; 0: not cancelled
    };
    const Case cases[] = {
        {"swing.avi", cmd::output_avi_file, 0},
        {"cancelled.avi", cmd::output_avi_file, 5},
        {"swing.gif", cmd::export_animation_gif, 0},
        {"cancelled.gif", cmd::export_animation_gif, 3},
    };
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    const fs::path dir = fs::path(KINOR_BINARY_DIR) / "test-output" / "view" / "recording";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        fs::remove(path);
        const std::size_t before = backend->status_last_done_log().size();
        backend->queue_file_dialog_answer(path);
        if (c.command == cmd::output_avi_file)
            backend->queue_compressor_dialog_answer(platform::CompressorChoice{"Motion JPEG", 90});
        if (c.cancel_after > 0) backend->queue_progress_cancel(c.cancel_after);
        ASSERT_TRUE(main.execute_command(c.command));
        backend->pump();
        const std::vector<std::string> told(
            backend->status_last_done_log().begin() + static_cast<std::ptrdiff_t>(before),
            backend->status_last_done_log().end());
        ASSERT_GE(told.size(), 2u);
        // "Recording frame 1 of M" to the last frame recorded, one by one.
        int frames = 0;
        ASSERT_EQ(std::sscanf(told.front().c_str(), "Recording frame 1 of %d", &frames), 1)
            << told.front();
        // Cancelled, the recording stops at the frame it was on.
        const int recorded = static_cast<int>(told.size()) - 1;
        if (c.cancel_after > 0) {
            EXPECT_GE(recorded, c.cancel_after);
            EXPECT_LT(recorded, frames);
        } else {
            EXPECT_EQ(recorded, frames);
        }
        for (int k = 1; k <= recorded; ++k)
            EXPECT_EQ(told[static_cast<std::size_t>(k - 1)],
                      "Recording frame " + std::to_string(k) + " of " + std::to_string(frames));
        if (c.cancel_after == 0) {
            EXPECT_GT(frames, 10);
            EXPECT_EQ(told.back(), "Saved " + path);
            EXPECT_TRUE(fs::exists(path));
        } else {
            EXPECT_EQ(told.back(), "Recording stopped: no video was saved");
            EXPECT_FALSE(fs::exists(path));
        }
    }
}

TEST_F(ViewStatus, F1InTheViewOpensTheAnimationHelpPage) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    const std::size_t before = backend->help_requests().size();
    view->send_message(platform::msg::help);  // F1 with the view focused
    ASSERT_EQ(backend->help_requests().size(), before + 1);
    const platform::HelpRequest& help = backend->help_requests().back();
    EXPECT_TRUE(help.file.ends_with("/help/en/animation.html")) << help.file;
    EXPECT_EQ(help.topic, "animation");
}

// The picture and 3-D exports and printing show nothing else when they
// end: the status bar says what was saved, that the user stopped, why it
// failed, or that nothing was printed (no printer here).
TEST_F(ViewStatus, PictureExportsAndPrintingSayHowTheyEnded) {
    kinor::ANIVIEW* view = open_beam();
    ASSERT_NE(view, nullptr);
    const fs::path dir = fs::path(KINOR_BINARY_DIR) / "test-output" / "view" / "exports";
    fs::remove_all(dir);
    fs::create_directories(dir / "modes");
    fs::create_directories(dir / "stopped");
    struct Case {
        const char* name;
        unsigned command;
        std::string answer;  // the file or folder chosen; empty: no dialog
        int cancel_after;    // progress steps; 0: not cancelled
        std::string told;
    };
    const std::string picture = (dir / "still.png").string();
    const std::string scene = (dir / "beam.glb").string();
    const std::string unwritable = (dir / "missing" / "beam.glb").string();
    const Case cases[] = {
        {"3-D animation", cmd::export_3d_gltf, scene, 0, "Saved " + scene},
        {"3-D animation, stopped", cmd::export_3d_gltf, (dir / "stopped.glb").string(), 2,
         "Export cancelled: nothing was saved"},
        {"3-D animation, unwritable", cmd::export_3d_gltf, unwritable, 0,
         "Export failed: " + unwritable},
        {"every mode in one 3-D file", cmd::export_all_modes_gltf, (dir / "modes").string(), 0,
         "Saved every mode in " + (dir / "modes" / "modes.glb").string()},
        {"picture", cmd::export_picture_png, picture, 0, "Saved " + picture},
        {"every mode", cmd::export_all_modes_png, (dir / "modes").string(), 0,
         "Saved every mode in " + (dir / "modes").string()},
        {"every mode, stopped", cmd::export_all_modes_png, (dir / "stopped").string(), 2,
         "Export All Modes stopped: the pictures saved so far are in " +
             (dir / "stopped").string()},
        {"print preview", cmd::print_preview, "", 0, "Print preview closed"},
        {"print without a printer", cmd::print_direct, "", 0,
         "Print cancelled: nothing was printed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->show_status(0, platform::StatusPart::last_done, "");
        if (!c.answer.empty()) backend->queue_file_dialog_answer(c.answer);
        if (c.cancel_after > 0) backend->queue_progress_cancel(c.cancel_after);
        ASSERT_TRUE(main.execute_command(c.command));
        backend->pump();
        EXPECT_EQ(backend->status_last_done(), c.told);
    }
    EXPECT_TRUE(fs::exists(picture));
    EXPECT_TRUE(fs::exists(scene));
    EXPECT_FALSE(fs::exists(dir / "stopped.glb"));
}

}  // namespace
