// The frames of a recording written while the next ones are painted: the
// file has the bytes of writing each frame in turn (convert, compress,
// write), on any number of worker threads, and a failure stops it at the
// frame where writing in turn would have stopped.
#include "video/avi_frame_pipeline.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "render/capture.h"
#include "resources/text_video.h"
#include "tests/video/export_fixture.h"

namespace kinor {
namespace {

constexpr int width = 64;
constexpr int height = 48;
constexpr int frame_count = 12;

std::vector<std::uint8_t> read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Recording {
    AviWriter writer;
    int video = -1;
    int text = -1;
    explicit Recording(const std::string& path, std::uint64_t limit = AviWriter::riff_size_limit)
        : writer(limit) {
        EXPECT_TRUE(writer.open(path));
        AviStreamInfo v;
        v.type = fourcc("vids");
        v.right = width;
        v.bottom = height;
        video = writer.create_stream(v);
        AviStreamInfo t;
        t.type = fourcc("txts");
        text = writer.create_stream(t);
        const std::uint8_t text_format[4] = {4, 0, 0, 0};
        EXPECT_TRUE(writer.set_format(
            video, bitmap_info_header_bytes(capture_bitmap_header(width, height))));
        EXPECT_TRUE(writer.set_format(text, text_format));
    }
};

// Frame f's picture: the fixture's pattern, a little different each frame.
void picture_of_frame(RgbaPicture& p, int f, int w = width) {
    kinor_test::draw_picture(p, w, height, f);
    for (std::size_t i = 0; i < p.pixel_bytes(); i += 52)
        p.pixels[i] ^= static_cast<std::uint8_t>(f * 37);
}

// Each frame converted, compressed and written in turn, as one thread does it.
std::vector<std::uint8_t> written_in_turn(const std::string& compressor, const std::string& path) {
    Recording r(path);
    const auto c = make_compressor(compressor, 90);
    const BitmapInfoHeader input = capture_bitmap_header(width, height);
    RgbaPicture p;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * height * 3);
    for (int f = 0; f < frame_count; ++f) {
        picture_of_frame(p, f);
        bgr_from_rgba(p.pixels.get(), static_cast<std::size_t>(width) * height, rows.data());
        const auto sample = c->compress(input, rows);
        EXPECT_TRUE(sample &&
                    r.writer.write(r.video, static_cast<std::uint32_t>(2 * f), *sample, true));
        std::array<char, 32> caption{};
        const int n =
            std::snprintf(caption.data(), caption.size(), text::video_frame_caption.english, f + 1);
        EXPECT_TRUE(r.writer.write(r.text, static_cast<std::uint32_t>(2 * f),
                                   {reinterpret_cast<const std::uint8_t*>(caption.data()),
                                    static_cast<std::size_t>(n) + 1},
                                   true));
    }
    EXPECT_TRUE(r.writer.close());
    return read_all(path);
}

TEST(AviFramePipeline, WritesTheBytesOfWritingEachFrameInTurnOnAnyNumberOfThreads) {
    for (const std::string& compressor :
         {std::string(mjpeg_compressor_name), std::string(uncompressed_compressor_name)}) {
        const std::vector<std::uint8_t> expected =
            written_in_turn(compressor, kinor_test::output_path("avi_pipeline", "in_turn.avi"));
        ASSERT_GT(expected.size(), 1000u);
        for (int workers : {0, 1, 3}) {
            SCOPED_TRACE(compressor + ", " + std::to_string(workers) + " workers");
            const std::string path = kinor_test::output_path("avi_pipeline", "piped.avi");
            Recording r(path);
            {
                AviFramePipeline frames(
                    {&r.writer, r.video, r.text}, capture_bitmap_header(width, height),
                    [&] { return make_compressor(compressor, 90); }, workers, 2);
                RgbaPicture p;  // the view's frame, its buffer swapped on each hand-over
                for (int f = 0; f < frame_count; ++f) {
                    picture_of_frame(p, f);
                    ASSERT_TRUE(frames.submit(p, f + 1, static_cast<std::uint32_t>(2 * f)));
                    ASSERT_GE(p.capacity, p.pixel_bytes())
                        << "a buffer of the frame's size comes back";
                }
                frames.finish();
                EXPECT_EQ(frames.failure(), AviFramePipeline::Failure::none);
                EXPECT_EQ(frames.frames_written(), frame_count);
            }
            ASSERT_TRUE(r.writer.close());
            EXPECT_TRUE(read_all(path) == expected);
        }
    }
}

TEST(AviFramePipeline, StopsAtTheFirstFrameThatCannotBeWritten) {
    struct Case {
        const char* name;
        int wider_from;       // frame from which pictures are wider than the stream's
        std::uint64_t limit;  // the file's size limit
        AviFramePipeline::Failure failure;
        int written;  // -1: some, fewer than all
    };
    const Case cases[] = {
        {"picture of another size", 5, AviWriter::riff_size_limit, AviFramePipeline::Failure::frame,
         5},
        {"file full", -1, 40000, AviFramePipeline::Failure::frame, -1},
    };
    for (const Case& c : cases)
        for (int workers : {0, 3}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(workers) + " workers");
            Recording r(kinor_test::output_path("avi_pipeline", "failing.avi"), c.limit);
            AviFramePipeline frames(
                {&r.writer, r.video, r.text}, capture_bitmap_header(width, height),
                [] { return make_compressor(uncompressed_compressor_name, 90); }, workers, 2);
            RgbaPicture p;
            int handed_over = 0;
            for (int f = 0; f < frame_count; ++f) {
                picture_of_frame(p, f, c.wider_from >= 0 && f >= c.wider_from ? width + 8 : width);
                if (!frames.submit(p, f + 1, static_cast<std::uint32_t>(f))) break;
                ++handed_over;
            }
            frames.finish();
            EXPECT_EQ(frames.failure(), c.failure);
            if (c.written >= 0) {
                EXPECT_EQ(frames.frames_written(), c.written);
            } else {
                EXPECT_GT(frames.frames_written(), 0);
                EXPECT_LT(frames.frames_written(), frame_count);
            }
            EXPECT_GT(handed_over, frames.frames_written() - 1);
            r.writer.abandon();
        }
}

}  // namespace
}  // namespace kinor
