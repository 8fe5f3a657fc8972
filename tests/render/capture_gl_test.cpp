/*
 * Draws a small asymmetric picture with OpenGL, captures it from the view and checks the captured
 * bytes against an independent read-back of the same buffer. The captures are then followed
 * onwards: into RGBA-to-BGR conversion, a BMP file decoded by ffmpeg, the clipboard block, and a
 * DIB read back from disk. Each test has to set up and draw its view before capturing. Comparisons
 * with the read-back rely on nothing being drawn in between.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gl_picture.h"
#include "render/bitmap_header.h"
#include "render/bmp_file.h"
#include "render/capture.h"
#include "render/dib.h"
#include "tests/support/command_output.h"

namespace kinor::test {
namespace {

// A file that cannot be opened gives an empty vector rather than an error, so callers check the
// size before they index into the bytes.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Output of a shell command; empty when it fails.
std::string run(const std::string& command) {
    // Starting from a non-zero value makes the command count as failed unless a status of 0 is
    // actually reported.
    int status = -1;
    std::string output = kinor_test::command_output(command, &status);
    return status == 0 ? output : std::string();
}

class CaptureTest : public GlPictureTest {
  protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        // The process id in the name keeps test processes running at the same time from deleting
        // each other's files, since TearDown removes the whole folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("kinor_capture_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder_);
        GlPictureTest::TearDown();
    }

    // A background with a blue bottom-left pixel and a yellow left third, so
    // that row order, column order and channel order all show.
    void draw_pattern(int width, int height) {
        set_up_view(0x00204060, width, height);  // red 0x60, green 0x40, blue 0x20
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        // The view's own projection is saved here and restored below, so the pixel-unit volume
        // does not outlive this picture. The pop has to happen while GL_PROJECTION is still the
        // selected stack.
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);  // pixel units for this picture only
        glColor3f(1.0f, 1.0f, 0.0f);
        // Integer division sets the edges: a 61 x 20 view gets yellow in columns 0 to 19 and rows
        // 10 to 19, counted from the bottom.
        glRecti(0, height / 2, width / 3, height);
        glColor3f(0.0f, 0.0f, 1.0f);
        glRecti(0, 0, 1, 1);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
    }

    // Every captured BGR pixel equals the RGBA read-back of the same place.
    void expect_pixels_match(const std::uint8_t* bgr, int width, int height) {
        // The read-back covers the whole view, while `width` may be the narrower captured width;
        // only the columns present in both are compared. Both count rows from the bottom, so no
        // flip is needed.
        const Picture& picture = read_picture();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Rows are taken as tightly packed. That agrees with the DIB rule of rows padded
                // to 4 bytes because a width divisible by 8 gives a row length divisible by 4,
                // such as 56 * 3 = 168.
                const std::uint8_t* p = bgr + (static_cast<std::size_t>(y) * width + x) * 3;
                const Pixel want = picture.at(x, y);
                // A fatal assertion leaves this helper at the first mismatch, instead of reporting
                // thousands of pixels.
                ASSERT_TRUE(near({p[2], p[1], p[0]}, want, 0)) << x << "," << y;
            }
        }
    }

    std::filesystem::path folder_;
};

TEST_F(CaptureTest, GivesABottomUpBgrBitmapOfAWidthRoundedToEight) {
    draw_pattern(61, 20);
    const auto bitmap = capture_view();
    ASSERT_TRUE(bitmap);
    // The width is rounded down to a multiple of eight: 61 becomes 56, and the five rightmost
    // columns are dropped.
    EXPECT_EQ(bitmap->width, 56);
    EXPECT_EQ(bitmap->height, 20);
    EXPECT_EQ(module_state().capture.print_image_width, 56);

    BitmapInfoHeader header;
    ASSERT_TRUE(read_bitmap_info_header(bitmap->header_block(), header));
    EXPECT_EQ(header.size, 40u);
    EXPECT_EQ(header.width, 56);
    EXPECT_EQ(header.height, 20);
    EXPECT_EQ(header.planes, 1);
    EXPECT_EQ(header.bits_per_pixel, 24);
    EXPECT_EQ(header.compression, 0u);
    EXPECT_EQ(header.image_size, 56u * 20u * 3u);
    EXPECT_EQ(header.x_pixels_per_metre, 2952);
    EXPECT_EQ(header.y_pixels_per_metre, 2952);
    EXPECT_EQ(header.colors_used, 0u);
    EXPECT_EQ(header.colors_important, 0u);
    for (std::size_t i = 40; i < 44; ++i) EXPECT_EQ(bitmap->header[i], 0) << i;

    const std::uint8_t* first = bitmap->pixels.get();
    EXPECT_EQ(first[0], 255);  // bottom-left pixel, blue first
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(first[2], 0);
    expect_pixels_match(bitmap->pixels.get(), 56, 20);
}

// The video export's capture: the GL's own byte order, made into the DIB's
// rows afterwards, gives the bytes of the 24-bit capture; its buffer is kept
// while the picture fits.
TEST_F(CaptureTest, RgbaCaptureMadeIntoDibRowsEqualsTheBgrCapture) {
    draw_pattern(61, 20);
    const auto bitmap = capture_view();
    ASSERT_TRUE(bitmap);
    RgbaPicture rgba;
    ASSERT_TRUE(capture_view_rgba(rgba));
    ASSERT_EQ(rgba.width, 56);
    ASSERT_EQ(rgba.height, 20);
    std::vector<std::uint8_t> rows(bitmap->pixel_bytes());
    bgr_from_rgba(rgba.pixels.get(), 56 * 20, rows.data());
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), bitmap->pixels.get()));

    // Only the address is kept for comparison. The second picture needs 40 * 10 * 4 = 1600 bytes,
    // which fits in the 4480 bytes of the first.
    const std::uint8_t* kept = rgba.pixels.get();
    draw_pattern(40, 10);
    ASSERT_TRUE(capture_view_rgba(rgba));
    EXPECT_EQ(rgba.pixels.get(), kept) << "a smaller picture reuses the buffer";
    EXPECT_EQ(rgba.width, 40);
    EXPECT_EQ(module_state().capture.print_image_width, 40);
}

TEST_F(CaptureTest, NarrowViewGivesAnEmptyBitmap) {
    // Five columns round down to zero, so the file written below holds only its headers: 14 + 40 =
    // 54 bytes.
    set_up_view(0, 5, 3);
    const auto bitmap = capture_view();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width, 0);
    EXPECT_EQ(bitmap->pixel_bytes(), 0u);
    const auto path = folder_ / "narrow.bmp";
    ASSERT_EQ(write_bmp_file(path.string(), bitmap->header_block(), bitmap->pixel_block()), 0);
    EXPECT_EQ(std::filesystem::file_size(path), 54u);
}

TEST_F(CaptureTest, BmpOfAnOddWidthViewDecodesToTheSamePixels) {
    draw_pattern(803, 6);
    const auto bitmap = capture_view();
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width, 800);
    const auto path = folder_ / "wide.bmp";
    ASSERT_EQ(write_bmp_file(path.string(), bitmap->header_block(), bitmap->pixel_block()), 0);
    const auto bytes = read_file(path);
    ASSERT_EQ(bytes.size(), 54u + 800u * 6u * 3u);
    // In a BMP file, offset 2 holds the total file size and offset 10 the position of the first
    // pixel byte.
    EXPECT_EQ(read_u32le(&bytes[2]), bytes.size());
    EXPECT_EQ(read_u32le(&bytes[10]), 54u);

    // An independent decoder: ffmpeg writes the picture top row first as RGB.
    const std::string probe =
        run("ffprobe -v error -select_streams v:0 -show_entries "
            "stream=width,height -of csv=p=0 '" +
            path.string() + "'");
    // A missing or failing ffprobe gives an empty string, so the test fails here rather than being
    // skipped.
    EXPECT_EQ(probe, "800,6\n");
    const std::string rgb =
        run("ffmpeg -v error -i '" + path.string() + "' -f rawvideo -pix_fmt rgb24 -");
    ASSERT_EQ(rgb.size(), 800u * 6u * 3u) << "ffmpeg could not decode the file";
    const Picture& picture = read_picture();
    for (int row = 0; row < 6; ++row) {
        for (int x = 0; x < 800; ++x) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(rgb.data()) +
                            (static_cast<std::size_t>(row) * 800 + x) * 3;
            // The decoded rows run from the top, so row 0 is compared with y = 5 of the read-back.
            // The bytes are already red, green, blue and need no swap.
            ASSERT_TRUE(near({p[0], p[1], p[2]}, picture.at(x, 5 - row), 0)) << x << "," << row;
        }
    }
}

TEST_F(CaptureTest, SaveRequestWritesTheFileAndCopyFillsTheClipboard) {
    draw_pattern(16, 8);
    std::vector<std::string> messages;
    const auto report = [&](const char* m) { messages.push_back(m); };
    std::vector<std::uint8_t> clipboard;
    const auto put = [&](std::vector<std::uint8_t> block) { clipboard = std::move(block); };

    const auto path = folder_ / "saved.bmp";
    EXPECT_TRUE(serve_bitmap_request(path.string(), true, report, put));
    const auto file = read_file(path);
    ASSERT_EQ(file.size(), 54u + 16u * 8u * 3u);
    EXPECT_TRUE(clipboard.empty());

    EXPECT_TRUE(serve_bitmap_request("", true, report, put));
    // The packed bitmap is the file without its 14-byte file header.
    ASSERT_EQ(clipboard.size(), 40u + 16u * 8u * 3u);
    EXPECT_TRUE(std::equal(clipboard.begin(), clipboard.end(), file.begin() + 14));
    EXPECT_TRUE(messages.empty());

    // The failure names the file and why, in the host's language.
    const std::string missing = (folder_ / "no" / "x.bmp").string();
    // The subfolder "no" is never created, so opening the file fails. The boolean selects the
    // message language: English for true, Chinese for false.
    EXPECT_FALSE(serve_bitmap_request(missing, true, report, put));
    EXPECT_FALSE(serve_bitmap_request(missing, false, report, put));
    // Comparing the whole list also proves that each failed request reports exactly once, in call
    // order.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "Save Bitmap Failure!\nFile " + missing +
                      " cannot be written: No such file or directory.",
                  "存位图失败!\n无法写入文件 " + missing + ":No such file or directory。"}));
}

TEST_F(CaptureTest, CapturedFileReadsBackIntoCDib) {
    draw_pattern(24, 10);
    const auto bitmap = capture_view();
    ASSERT_TRUE(bitmap);
    const auto path = folder_ / "print.bmp";
    ASSERT_EQ(write_bmp_file(path.string(), bitmap->header_block(), bitmap->pixel_block()), 0);
    std::ifstream file(path, std::ios::binary);
    CDib dib;
    ASSERT_EQ(dib.read_bmp(file, [](const char*) {}), 1);
    EXPECT_EQ(dib.dimensions(), std::make_pair(24, 10));
    // Equal sizes must be established first, because the comparison below walks both buffers by
    // the DIB's length.
    ASSERT_EQ(dib.image_size(), bitmap->pixel_bytes());
    EXPECT_TRUE(std::equal(dib.bits(), dib.bits() + dib.image_size(), bitmap->pixels.get()));
}

}  // namespace
}  // namespace kinor::test
