// The recorded files as an independent reader sees them: ffprobe for the
// streams and frame counts, ffmpeg to decode the pictures back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/command_output.h"
#include "tests/video/export_fixture.h"
#include "video/video_export.h"

namespace kinor {
namespace {

using kinor_test::FakeView;

std::string run(const std::string& command) { return kinor_test::command_output(command); }

// The value of "key" inside one stream's block of ffprobe's JSON.
std::string json_value(const std::string& block, const std::string& key) {
    const std::size_t at = block.find("\"" + key + "\": ");
    if (at == std::string::npos) return "";
    std::size_t begin = at + key.size() + 4;
    if (block[begin] == '"') {
        ++begin;
        return block.substr(begin, block.find('"', begin) - begin);
    }
    return block.substr(begin, block.find_first_of(",\n}", begin) - begin);
}

// The streams of ffprobe's answer, one block of text each.
std::vector<std::string> stream_blocks(const std::string& json) {
    std::vector<std::string> blocks;
    std::size_t at = json.find("\"index\": ");
    while (at != std::string::npos) {
        const std::size_t next = json.find("\"index\": ", at + 1);
        blocks.push_back(
            json.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return blocks;
}

std::vector<std::uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class VideoFileCheck : public ::testing::TestWithParam<const char*> {};

TEST_P(VideoFileCheck, FfprobeSeesTheStreamsAndFfmpegDecodesTheSwing) {
    if (std::system("command -v ffprobe >/dev/null 2>&1 && command -v ffmpeg >/dev/null 2>&1") != 0)
        FAIL() << "ffprobe and ffmpeg are not installed (tools/setup-debian installs them)";
    const std::string compressor = GetParam();
    const bool jpeg = compressor == "Motion JPEG";
    FakeView view;
    view.width = 64;
    view.height = 48;
    view.model.frames_per_half_swing = 15;
    view.compressor_answer = CompressorSelection{compressor, 90};
    const std::string file =
        kinor_test::output_path("video_file_check", jpeg ? "mjpeg.avi" : "raw.avi");
    view.save_answer = file;
    const VideoExportOutcome outcome =
        export_video(view.model, view.show_mode_parameters, view.services());
    ASSERT_TRUE(view.messages.empty()) << view.messages.front();
    ASSERT_EQ(outcome.frames_written, 40);

    const std::string json =
        run("ffprobe -v error -show_streams -count_frames -of json '" + file + "'");
    const std::vector<std::string> streams = stream_blocks(json);
    ASSERT_EQ(streams.size(), 2u) << json;
    EXPECT_EQ(json_value(streams[0], "codec_type"), "video");
    EXPECT_EQ(json_value(streams[0], "codec_name"), jpeg ? "mjpeg" : "rawvideo");
    EXPECT_EQ(json_value(streams[0], "width"), "64");
    EXPECT_EQ(json_value(streams[0], "height"), "48");
    EXPECT_EQ(json_value(streams[0], "nb_read_frames"), "40");
    EXPECT_EQ(json_value(streams[0], "r_frame_rate"), "20/1") << "rate 40 / scale 2";
    EXPECT_EQ(json_value(streams[1], "codec_type"), "subtitle") << "the caption stream";

    const std::string raw = file + ".bgr";
    run("ffmpeg -v error -y -i '" + file +
        "' -map 0:v -fps_mode passthrough -f rawvideo -pix_fmt bgr24 '" + raw + "'");
    const std::vector<std::uint8_t> decoded = read_all(raw);
    const std::size_t frame_bytes = 64 * 48 * 3;
    ASSERT_EQ(decoded.size(), 40 * frame_bytes);

    // ffmpeg gives top-down rows; the captures are bottom-up. Uncompressed
    // frames come back exactly. JPEG at quality 90 with halved chroma keeps
    // these smooth ramps within a few levels on average and a few tens at
    // worst; a picture upside down or from the wrong counter would be off
    // by far more (the red ramp spans 235 levels, frames differ by 5 blue).
    std::vector<int> counters;
    for (int f = 10; f <= 20; ++f) counters.push_back(f);
    for (int f = 19; f >= 0; --f) counters.push_back(f);
    for (int f = 1; f < 10; ++f) counters.push_back(f);
    for (int frame = 0; frame < 40; ++frame) {
        const CapturedBitmap expected =
            kinor_test::make_picture(64, 48, counters[static_cast<std::size_t>(frame)]);
        long total = 0;
        int largest = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64 * 3; ++x) {
                const int got =
                    decoded[frame * frame_bytes + static_cast<std::size_t>(47 - y) * 64 * 3 + x];
                const int want = expected.pixels[static_cast<std::size_t>(y) * 64 * 3 + x];
                total += std::abs(got - want);
                largest = std::max(largest, std::abs(got - want));
            }
        const double mean = static_cast<double>(total) / static_cast<double>(frame_bytes);
        if (jpeg) {
            EXPECT_LT(mean, 3.0) << "frame " << frame;
            EXPECT_LT(largest, 40) << "frame " << frame;
        } else {
            EXPECT_EQ(largest, 0) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Compressors, VideoFileCheck,
                         ::testing::Values("Full Frames (Uncompressed)", "Motion JPEG"),
                         [](const auto& param) {
                             return std::string(param.index == 0 ? "Uncompressed" : "MotionJpeg");
                         });

}  // namespace
}  // namespace kinor
