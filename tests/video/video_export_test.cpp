#include "video/video_export.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/video/avi_probe.h"
#include "tests/video/export_fixture.h"

namespace kinor {
namespace {

using kinor_test::FakeView;
using kinor_test::output_path;

TEST(RecordingParameters, FollowTheSpeedLimitedToTen) {
    struct Case {
        int speed;
        RecordingParameters expected;
    };
    const Case cases[] = {
        {2, {2, 1, 8, 8}},     {4, {4, 1, 16, 16}},   {7, {7, 1, 28, 28}},    {8, {8, 2, 32, 32}},
        {10, {10, 2, 40, 40}}, {15, {10, 2, 40, 40}}, {100, {10, 2, 40, 40}},
    };
    for (const Case& c : cases) {
        const RecordingParameters r = recording_parameters(c.speed);
        EXPECT_EQ(r.speed, c.expected.speed) << c.speed;
        EXPECT_EQ(r.scale, c.expected.scale) << c.speed;
        EXPECT_EQ(r.rate, c.expected.rate) << c.speed;
        EXPECT_EQ(r.frames, c.expected.frames) << c.speed;
    }
}

// The counters of the written frames, read from the pictures' blue bytes.
std::vector<int> written_counters(const kinor_test::ProbedAvi& avi) {
    std::vector<int> counters;
    for (const auto* chunk : kinor_test::chunks_of(avi, "00"))
        if (!chunk->data.empty()) counters.push_back(chunk->data[0] / 5);
    return counters;
}

std::vector<int> one_cycle_from(int s) {
    std::vector<int> c;
    for (int f = s; f <= 2 * s; ++f) c.push_back(f);
    for (int f = 2 * s - 1; f >= 0; --f) c.push_back(f);
    for (int f = 1; f < s; ++f) c.push_back(f);
    return c;
}

TEST(VideoExport, RecordsOneFullSwingAndRestoresTheView) {
    struct Case {
        int speed;
        int frames;
        std::uint32_t scale, rate;
    };
    for (const Case c : {Case{2, 8, 1, 8}, Case{7, 28, 1, 28}, Case{15, 40, 2, 40}}) {
        SCOPED_TRACE("speed " + std::to_string(c.speed));
        FakeView view;
        view.model.frames_per_half_swing = c.speed;
        view.model.view_mode = view_positive_shape;
        view.model.timer_running = 1;
        view.model.project_folder = "/data/tests";
        view.model.base_name = "beam1#";
        view.save_answer = output_path("video_export", "speed" + std::to_string(c.speed) + ".avi");

        const VideoExportOutcome outcome =
            export_video(view.model, view.show_mode_parameters, view.services());

        EXPECT_TRUE(view.messages.empty()) << view.messages.front();
        EXPECT_TRUE(outcome.file_complete);
        EXPECT_EQ(outcome.frames_written, c.frames);
        ASSERT_EQ(view.initial_names, std::vector<std::string>{"/data/tests/beam1#.avi"});
        EXPECT_EQ(view.offered,
                  (std::vector<std::string>{"Full Frames (Uncompressed)", "Motion JPEG"}));

        // One render per frame plus the last one (counter s again), all
        // at the limited speed with the mode parameters shown.
        const int s = std::min(c.speed, 10);
        std::vector<int> rendered = one_cycle_from(s);
        rendered.push_back(s);
        EXPECT_EQ(view.rendered_counters, rendered);
        for (std::size_t i = 0; i < rendered.size(); ++i) {
            EXPECT_EQ(view.speed_at_render[i], s);
            EXPECT_EQ(view.show_mode_parameters_at_render[i], 1);
        }

        // Restored afterwards: animation view mode, the speed, the switch.
        EXPECT_EQ(view.model.view_mode, view_animation);
        EXPECT_EQ(view.model.frames_per_half_swing, c.speed);
        EXPECT_EQ(view.model.timer_running, 0);
        EXPECT_EQ(view.show_mode_parameters, 0);
        EXPECT_EQ(view.timer_stops, 1);
        EXPECT_EQ(view.invalidations, 1);
        EXPECT_EQ(view.cursor_changes, (std::vector<std::string>{"wait", "arrow"}));
        EXPECT_EQ(view.store.newest_avi_frame(), nullptr) << "the last frame is released";

        std::string error;
        const auto avi = kinor_test::probe_avi(*view.save_answer, error);
        ASSERT_EQ(error, "");
        ASSERT_EQ(avi.streams.size(), 2u);
        const auto& video = avi.streams[0];
        EXPECT_EQ(video.type, "vids");
        EXPECT_EQ(video.handler, "DIB ");
        EXPECT_EQ(video.scale, c.scale);
        EXPECT_EQ(video.rate, c.rate);
        EXPECT_EQ(video.suggested_buffer_size, 16u * 8 * 3);
        EXPECT_EQ(video.right, 16);
        EXPECT_EQ(video.bottom, 8);
        ASSERT_EQ(video.format.size(), 40u);
        EXPECT_EQ(kinor_test::u32_at(video.format, 4), 16u);
        EXPECT_EQ(kinor_test::u32_at(video.format, 8), 8u);
        EXPECT_EQ(kinor_test::u32_at(video.format, 16), 0u) << "no compression";
        EXPECT_EQ(kinor_test::u32_at(video.format, 20), 16u * 8 * 3);
        EXPECT_EQ(kinor_test::u32_at(video.format, 24), 2952u);
        const auto& text = avi.streams[1];
        EXPECT_EQ(text.type, "txts");
        EXPECT_EQ(text.handler, "DRAW");
        EXPECT_EQ(text.scale, c.scale);
        EXPECT_EQ(text.rate, c.rate);
        EXPECT_EQ(text.suggested_buffer_size, 260u);
        EXPECT_EQ(text.top, 8);
        EXPECT_EQ(text.right, 16);
        EXPECT_EQ(text.bottom, 28);
        EXPECT_EQ(text.format, (std::vector<std::uint8_t>{4, 0, 0, 0}));

        EXPECT_EQ(written_counters(avi), one_cycle_from(s));
        // Samples at positions 0, scale, 2 scale, ...: the video stream ends
        // one past the last position; every written sample is a key frame.
        EXPECT_EQ(video.length, (static_cast<std::uint32_t>(c.frames) - 1) * c.scale + 1);
        for (const auto& entry : avi.index) EXPECT_EQ(entry.flags, entry.size == 0 ? 0u : 0x10u);
        const auto captions = kinor_test::chunks_of(avi, "01");
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            if (captions[i]->data.empty()) continue;
            EXPECT_EQ(i % c.scale, 0u) << "caption at the video frame's position";
            EXPECT_EQ(captions[i]->data.back(), 0) << "with its terminating zero";
            texts.emplace_back(reinterpret_cast<const char*>(captions[i]->data.data()));
        }
        ASSERT_EQ(texts.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(texts.front(), "This is frame #1");
        EXPECT_EQ(texts.back(), "This is frame #" + std::to_string(c.frames));
    }
}

TEST(VideoExport, KeepsTheModeParametersSwitchWhenItWasOn) {
    FakeView view;
    view.show_mode_parameters = 1;
    view.save_answer = output_path("video_export", "switch_on.avi");
    export_video(view.model, view.show_mode_parameters, view.services());
    EXPECT_EQ(view.show_mode_parameters, 1);
}

TEST(VideoExport, CancellingTheSaveDialogLeavesTheViewAnimating) {
    FakeView view;
    view.model.frames_per_half_swing = 15;
    view.model.view_mode = view_structure;
    view.save_answer = std::nullopt;
    const VideoExportOutcome outcome =
        export_video(view.model, view.show_mode_parameters, view.services());
    EXPECT_TRUE(outcome.cancelled);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(view.rendered_counters.empty());
    EXPECT_EQ(view.compressor_dialogs, 0);
    EXPECT_EQ(view.model.view_mode, view_animation);
    EXPECT_EQ(view.model.frames_per_half_swing, 15);
    EXPECT_EQ(view.model.timer_running, 0);
    EXPECT_EQ(view.show_mode_parameters, 0);
    EXPECT_EQ(view.invalidations, 1);
    EXPECT_EQ(view.cursor_changes, std::vector<std::string>{"arrow"});
}

// Names in folder that are not videos a test chose: the temporaries a
// failed export must not leave behind.
std::vector<std::string> leftovers_in(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        if (entry.path().extension() != ".avi") names.push_back(entry.path().filename().string());
    return names;
}

// Every failure shows its message and leaves what was there before: the
// user's previous video under that name stays whole, and no fragment remains.
TEST(VideoExport, EachFailureShowsItsMessageKeepsTheOldVideoAndRestoresTheView) {
    struct Case {
        const char* name;
        void (*arrange)(FakeView&);
        std::vector<std::string> messages;
        int frames_written;
    };
    const Case cases[] = {
        {"compressor dialog cancelled",
         [](FakeView& v) { v.compressor_answer = std::nullopt; },
         {"AVISaveOptions Failure!"},
         0},
        {"unknown compressor",
         [](FakeView& v) {
             v.compressor_answer = CompressorSelection{"No Such Codec", 90};
         },
         {"AVIMakeCompressedStream Failure!"},
         0},
        {"unwritable path",
         [](FakeView& v) { *v.save_answer += ".missing/x.avi"; },
         {"AVIFileOpen error!\ncannot create {path}: No such file or directory"},
         0},
        {"a FIFO under the name",
         [](FakeView& v) {
             std::filesystem::remove(*v.save_answer);
             ::mkfifo(v.save_answer->c_str(), 0600);
         },
         {"AVIFileOpen error!\ncannot create {path}: it is not a regular file (a device, FIFO or "
          "socket) and is never replaced"},
         0},
        {"no first picture",
         [](FakeView& v) { v.fail_capture_at_render = 1; },
         {"AVIFileCreateStream error!"},
         0},
        {"picture narrower than 8 pixels",
         [](FakeView& v) { v.width = 0; },
         {"AVIStreamSetFormat1 Failure!"},
         0},
        {"capture failing on the way",
         [](FakeView& v) { v.fail_capture_at_render = 4; },
         {"AVI WRITE Failure!"},
         3},
        {"picture changing its size",
         [](FakeView& v) { v.resize_at_render = 3; },
         {"AVI WRITE Failure!"},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeView view;
        view.model.frames_per_half_swing = 12;
        view.save_answer = output_path("video_export_failures", std::string(c.name) + ".avi");
        const std::string old_video = "the user's previous video";
        std::ofstream(*view.save_answer, std::ios::binary | std::ios::trunc) << old_video;
        c.arrange(view);
        const VideoExportOutcome outcome =
            export_video(view.model, view.show_mode_parameters, view.services());
        // "{path}" stands for the file the view was given.
        std::vector<std::string> expected = c.messages;
        for (std::string& m : expected)
            if (const std::size_t at = m.find("{path}"); at != std::string::npos)
                m.replace(at, 6, *view.save_answer);
        EXPECT_EQ(view.messages, expected);
        EXPECT_EQ(outcome.frames_written, c.frames_written);
        EXPECT_FALSE(outcome.file_complete);
        if (std::filesystem::is_fifo(*view.save_answer)) {
            std::filesystem::remove(*view.save_answer);  // still the FIFO, never replaced
        } else if (std::filesystem::exists(*view.save_answer)) {
            std::ifstream in(*view.save_answer, std::ios::binary);
            const std::string now{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(now, old_video) << "the old video is replaced only by a whole one";
        }
        EXPECT_TRUE(
            leftovers_in(std::filesystem::path(*view.save_answer).parent_path().string()).empty());
        EXPECT_EQ(view.model.view_mode, view_animation);
        EXPECT_EQ(view.model.frames_per_half_swing, 12);
        EXPECT_EQ(view.model.timer_running, 0);
        EXPECT_EQ(view.show_mode_parameters, 0);
        EXPECT_EQ(view.cursor_changes.back(), "arrow");
        EXPECT_EQ(view.store.newest_avi_frame(), nullptr);
    }
}

TEST(VideoExport, AFileThatWouldOutgrowTheRiffSizesIsRefusedWithTheReason) {
    FakeView view;
    view.model.frames_per_half_swing = 10;
    view.save_answer = output_path("video_export", "too_big.avi");
    std::filesystem::remove(*view.save_answer);
    // Room for the headers and a few 384-byte frames only.
    const VideoExportOutcome outcome =
        export_video(view.model, view.show_mode_parameters, view.services(), 3000);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[0], "AVI WRITE Failure!");
    EXPECT_NE(view.messages[1].find("most an AVI file can hold"), std::string::npos)
        << view.messages[1];
    EXPECT_GT(outcome.frames_written, 0);
    EXPECT_LT(outcome.frames_written, 40);
    // An export that did not record the whole swing is no video.
    EXPECT_FALSE(outcome.file_complete);
    EXPECT_FALSE(std::filesystem::exists(*view.save_answer));
}

}  // namespace
}  // namespace kinor
