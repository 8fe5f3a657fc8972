// PNG stills: the bytes decode (with libpng's reader, which checks every
// chunk's CRC and the compressed stream's checksum) to exactly the picture
// that went in, whatever its row padding and size, also when its rows are
// compressed in several bands side by side; and a picture of flat
// background with a few lines is stored compressed.
#include "render/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A bottom-up BGR picture whose every pixel differs from its neighbours.
struct Picture {
    std::vector<std::uint8_t> bytes;
    kinor::BgrPicture view;
    Picture(int width, int height, std::size_t padding) {
        const std::size_t row = static_cast<std::size_t>(width) * 3 + padding;
        bytes.assign(row * height, 0xEE);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                std::uint8_t* p = &bytes[static_cast<std::size_t>(y) * row + x * 3];
                p[0] = static_cast<std::uint8_t>(x * 7);      // blue
                p[1] = static_cast<std::uint8_t>(y * 11);     // green
                p[2] = static_cast<std::uint8_t>(x * y + 3);  // red
            }
        view = {bytes.data(), width, height, row};
    }
};

TEST(PngFile, DecodesToTheSamePixelsTopRowFirst) {
    struct Case {
        int width, height;
        std::size_t padding;
    };
    for (const Case c : {Case{8, 4, 0}, Case{13, 7, 3}, Case{1, 1, 0}, Case{800, 3, 0},
                         Case{37, 145, 1}, Case{800, 600, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture picture(c.width, c.height, c.padding);
        std::string error;
        const auto png = kinor::encode_png(picture.view, error);
        ASSERT_TRUE(png) << error;
        ASSERT_GT(png->size(), 8u);
        EXPECT_EQ(std::memcmp(png->data(), "\x89PNG\r\n\x1a\n", 8), 0);

        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size()))
            << image.message;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(c.width));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(c.height));
        EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u) << "no alpha channel";
        image.format = PNG_FORMAT_RGB;
        std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            << image.message;
        for (int y = 0; y < c.height; ++y)  // y from the top
            for (int x = 0; x < c.width; ++x) {
                const std::uint8_t* source =
                    picture.view.top_row() -
                    static_cast<std::ptrdiff_t>(y) * picture.view.row_bytes + x * 3;
                const std::uint8_t* decoded = &rgb[(static_cast<std::size_t>(y) * c.width + x) * 3];
                ASSERT_EQ(decoded[0], source[2]) << x << "," << y;
                ASSERT_EQ(decoded[1], source[1]) << x << "," << y;
                ASSERT_EQ(decoded[2], source[0]) << x << "," << y;
            }
    }
}

TEST(PngFile, CompressesFlatBackground) {
    constexpr int width = 800, height = 600;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width) * 3 * height, 0x40);
    for (int y = 100; y < 500; ++y)  // a diagonal line and a horizontal one
        for (int k = 0; k < 3; ++k) bytes[(static_cast<std::size_t>(y) * width + y) * 3 + k] = 0xFF;
    std::fill_n(bytes.begin() + 300 * width * 3, width * 3, std::uint8_t{0x10});
    std::string error;
    const auto png = kinor::encode_png({bytes.data(), width, height, width * 3u}, error);
    ASSERT_TRUE(png) << error;
    EXPECT_LT(png->size(), bytes.size() / 50);
}

TEST(PngFile, RefusesPicturesWithoutPixels) {
    std::string error;
    EXPECT_FALSE(kinor::encode_png({}, error));
    EXPECT_FALSE(error.empty());
    const std::uint8_t pixel[3] = {};
    EXPECT_FALSE(kinor::encode_png({pixel, 2, 1, 3}, error)) << "rows shorter than the width";
}

TEST(PngFile, ExtensionInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"a.png", true},  {"a.PNG", true}, {".png", true},      {"a.pnp", false},
        {"a.bmp", false}, {"png", false},  {"a.png.bmp", false}};
    for (const auto& [path, png] : cases) EXPECT_EQ(kinor::has_png_extension(path), png) << path;
}

}  // namespace
