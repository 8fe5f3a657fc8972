#include "video/video_compressor.h"

#include <gtest/gtest.h>

#include <vector>

namespace kinor {
namespace {

BitmapInfoHeader frame_header(int width, int height, int bits = 24, std::uint32_t compression = 0) {
    BitmapInfoHeader h;
    h.width = width;
    h.height = height;
    h.bits_per_pixel = static_cast<std::uint16_t>(bits);
    h.compression = compression;
    h.image_size = static_cast<std::uint32_t>(width * height * bits / 8);
    return h;
}

TEST(VideoCompressors, NameTheirCodecAndTakeOnlyWhole24BitCaptures) {
    struct Case {
        std::string_view name;
        FourCC handler;
        std::uint32_t compression;
    };
    for (const Case c : {Case{uncompressed_compressor_name, fourcc("DIB "), 0},
                         Case{mjpeg_compressor_name, fourcc("MJPG"), fourcc("MJPG")}}) {
        SCOPED_TRACE(std::string(c.name));
        const auto compressor = make_compressor(c.name, 90);
        ASSERT_NE(compressor, nullptr);
        EXPECT_EQ(compressor->handler(), c.handler);
        const auto format = compressor->output_format(frame_header(16, 8));
        ASSERT_TRUE(format);
        EXPECT_EQ(format->compression, c.compression);
        EXPECT_EQ(format->width, 16);
        EXPECT_EQ(format->height, 8);
        EXPECT_EQ(format->bits_per_pixel, 24);
        EXPECT_EQ(format->image_size, 16u * 8 * 3);

        EXPECT_FALSE(compressor->output_format(frame_header(0, 8))) << "empty picture";
        EXPECT_FALSE(compressor->output_format(frame_header(16, 0)));
        EXPECT_FALSE(compressor->output_format(frame_header(16, 8, 32))) << "32 bits per pixel";
        EXPECT_FALSE(compressor->output_format(frame_header(16, 8, 24, 1))) << "already compressed";

        const std::vector<std::uint8_t> short_pixels(16 * 8 * 3 - 1, 0);
        EXPECT_FALSE(compressor->compress(frame_header(16, 8), short_pixels))
            << "fewer bytes than the size";
        EXPECT_FALSE(compressor->error().empty());
    }
    EXPECT_EQ(make_compressor("No Such Codec", 90), nullptr);
}

TEST(VideoCompressors, MotionJpegFramesAreWholeJpegPicturesReusedFrameToFrame) {
    const auto compressor = make_compressor(mjpeg_compressor_name, 90);
    std::vector<std::uint8_t> pixels(128 * 96 * 3);
    std::uint32_t noise = 12345;  // a fixed pseudo-random picture
    for (std::uint8_t& p : pixels) {
        noise = noise * 1103515245u + 12345u;
        p = static_cast<std::uint8_t>(noise >> 24);
    }
    const auto first = compressor->compress(frame_header(128, 96), pixels);
    ASSERT_TRUE(first) << compressor->error();
    ASSERT_GT(first->size(), 4u);
    // Start and end of image markers.
    EXPECT_EQ((*first)[0], 0xFF);
    EXPECT_EQ((*first)[1], 0xD8);
    EXPECT_EQ((*first)[first->size() - 2], 0xFF);
    EXPECT_EQ((*first)[first->size() - 1], 0xD9);
    // Noise takes more than the first output buffer (a quarter of the raw
    // size), so the buffer grew on the way and kept the whole picture.
    EXPECT_GT(first->size(), pixels.size() / 4);
    const std::vector<std::uint8_t> copy(first->begin(), first->end());
    const auto again = compressor->compress(frame_header(128, 96), pixels);
    ASSERT_TRUE(again);
    EXPECT_EQ(std::vector<std::uint8_t>(again->begin(), again->end()), copy)
        << "same picture, same bytes";
}

}  // namespace
}  // namespace kinor
