#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>
#include <future>
#include <string>
#include <vector>

#include "gl_picture.h"
#include "views/aniview/surface_setup.h"

namespace kinor::test {
namespace {

class GlSurfaceTest : public GlPictureTest {};

TEST_F(GlSurfaceTest, ChoosesAnRgbaFormatWithDeepDepth) {
    const auto format = surface_->choose_pixel_format(platform::PixelFormatRequest{});
    ASSERT_TRUE(format);
    EXPECT_TRUE(format->rgba);
    EXPECT_TRUE(format->double_buffer);
    EXPECT_FALSE(format->need_palette);
    EXPECT_EQ(format->color_bits, 32);
    EXPECT_EQ(format->red_bits, 8);
    EXPECT_EQ(format->alpha_bits, 8);
    EXPECT_EQ(format->depth_bits, 32);
    // The buffers really have the chosen sizes.
    GLint red = 0, depth = 0;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(depth, format->depth_bits);
    EXPECT_FALSE(surface_->renderer_name().empty());
}

TEST_F(GlSurfaceTest, ClearsToTheBackgroundAndSwapPresentsTheBackBuffer) {
    set_up_view(0x00306090);  // red 0x90, green 0x60, blue 0x30
    glClear(GL_COLOR_BUFFER_BIT);
    // A colour channel / 255 converts back to the same byte: no tolerance.
    EXPECT_TRUE(near(read_picture().at(10, 10), {0x90, 0x60, 0x30}, 0));
    surface_->swap_buffers();

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);  // the new back buffer, not yet shown
    std::vector<std::uint8_t> front;
    ASSERT_TRUE(surface_->read_front_rgba(front));
    ASSERT_EQ(front.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
    EXPECT_EQ(front[0], 0x90);
    EXPECT_EQ(front[1], 0x60);
    EXPECT_EQ(front[2], 0x30);
    EXPECT_TRUE(near(read_picture().at(10, 10), {255, 255, 255}, 0));
}

TEST_F(GlSurfaceTest, ResizeGivesBuffersAndVolumeOfTheNewSize) {
    set_up_view(0x000000FF, 40, 20);
    EXPECT_FLOAT_EQ(model_.ortho_half_width, 200.0f);
    EXPECT_FLOAT_EQ(model_.ortho_half_height, 100.0f);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 20);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(near(read_picture().at(39, 19), {255, 0, 0}, 0));

    set_up_view(0x000000FF, 0, 30);  // a collapsed pane keeps one column
    EXPECT_EQ(surface_->width(), 1);
    EXPECT_FLOAT_EQ(model_.ortho_half_width, 100.0f);
    EXPECT_FLOAT_EQ(model_.ortho_half_height, 3000.0f);
}

// The driver's largest buffers are known once a context is made; a view a
// pixel wider is told as beyond the driver and left without a context (no
// buffers of that size are asked for), and a size within it draws again.
TEST_F(GlSurfaceTest, ASizeBeyondTheDriversLargestIsToldAndDrawsAgainWhenSmaller) {
    set_up_view(0x000000FF);
    const std::array<int, 2> largest = surface_->largest_size();
    ASSERT_GT(largest[0], 0);
    ASSERT_GT(largest[1], 0);
    for (const std::array<int, 2> size :
         {std::array<int, 2>{largest[0] + 1, 8}, std::array<int, 2>{8, largest[1] + 1}}) {
        std::vector<std::string> messages;
        const SurfaceSetup setup =
            setup_surface(*surface_, model_, size[0], size[1],
                          [&](const char* text) { messages.push_back(text); });
        EXPECT_FALSE(setup.context_created);
        EXPECT_FALSE(surface_->has_context());
        EXPECT_EQ(setup.size_refusal, platform::SurfaceSizeRefusal::beyond_driver);
        ASSERT_EQ(messages.size(), 1u);
        const std::string said = std::to_string(size[0]) + " x " + std::to_string(size[1]);
        EXPECT_NE(messages[0].find(said), std::string::npos) << messages[0];
    }
    set_up_view(0x000000FF, 40, 20);
    EXPECT_TRUE(surface_->has_context());
    EXPECT_EQ(surface_->size_refusal(), platform::SurfaceSizeRefusal::none);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(near(read_picture().at(39, 19), {255, 0, 0}, 0));
}

TEST_F(GlSurfaceTest, TwoSurfacesKeepTheirOwnPictures) {
    std::string error;
    auto other = platform::create_gl_surface(16, 16, &error);
    ASSERT_TRUE(other) << error;
    ASSERT_TRUE(other->create_context());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    ASSERT_TRUE(surface_->make_current());
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(near(read_picture().at(5, 5), {0, 0, 255}, 0));

    ASSERT_TRUE(other->make_current());
    EXPECT_TRUE(near(Picture::read_back(16, 16).at(5, 5), {0, 255, 0}, 0));
    other.reset();
    ASSERT_TRUE(surface_->make_current());
}

// Reads of the presented picture on the side, beside the drawing of the next.
class FrontReadTest : public GlPictureTest {
  protected:
    // Clears the back buffer to shade n with a differently coloured lower
    // left quarter (so rows and columns are checked, not only a colour),
    // then presents it.
    static void present_picture(int n) {
        glDisable(GL_SCISSOR_TEST);
        glClearColor(static_cast<float>(n * 20) / 255.0f, 128.0f / 255.0f, 64.0f / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, kWidth / 4, kHeight / 4);
        glClearColor(1.0f, 1.0f, static_cast<float>(n * 20) / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    // Pixel (x, y) of a picture `width` pixels wide as red, green, blue.
    static std::array<int, 3> at(const std::vector<std::uint8_t>& rgba, int width, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    static std::array<int, 3> outside(int n) { return {n * 20, 128, 64}; }
    static std::array<int, 3> corner(int n) { return {255, 255, n * 20}; }
};

TEST_F(FrontReadTest, EachPresentedPictureArrivesWhileTheNextIsDrawn) {
    set_up_view(0);
    constexpr int pictures = 8;
    // Two widths: the whole picture, and one 8 columns short whose rows are
    // packed at the shorter width.
    for (const int width : {kWidth, kWidth - 8}) {
        SCOPED_TRACE(width);
        std::vector<std::vector<std::uint8_t>> frames(pictures);
        std::vector<std::shared_future<bool>> reads;
        for (int n = 0; n < pictures; ++n) {
            frames[n].assign(static_cast<std::size_t>(width) * kHeight * 4, 0);
            present_picture(n);
            surface_->swap_buffers();
            reads.push_back(surface_->begin_front_read(width, kHeight, frames[n].data()));
        }
        present_picture(pictures);  // drawn, not presented: no read may see it
        for (int n = 0; n < pictures; ++n) {
            SCOPED_TRACE(n);
            ASSERT_TRUE(reads[n].get());
            EXPECT_EQ(at(frames[n], width, 2, 2), corner(n));
            EXPECT_EQ(at(frames[n], width, kWidth / 4, 2), outside(n));
            EXPECT_EQ(at(frames[n], width, 2, kHeight / 4), outside(n));
            EXPECT_EQ(at(frames[n], width, width - 1, kHeight - 1), outside(n));
        }
        // The ring of buffers still presents the last picture swapped.
        std::vector<std::uint8_t> front;
        ASSERT_TRUE(surface_->read_front_rgba(front));
        EXPECT_EQ(at(front, kWidth, kWidth - 1, kHeight - 1), outside(pictures - 1));
        EXPECT_TRUE(near(read_picture().at(kWidth - 1, kHeight - 1), {pictures * 20, 128, 64}, 0));
    }
}

TEST_F(FrontReadTest, AReadInFlightEndsBeforeItsBuffersGo) {
    set_up_view(0);
    std::vector<std::uint8_t> into(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    present_picture(3);
    surface_->swap_buffers();
    std::shared_future<bool> read = surface_->begin_front_read(kWidth, kHeight, into.data());
    surface_->resize(kWidth / 2, kHeight / 2);  // deletes and remakes the buffers
    ASSERT_TRUE(read.get());
    EXPECT_EQ(at(into, kWidth, kWidth - 1, kHeight - 1), outside(3));

    ASSERT_TRUE(surface_->make_current());
    set_up_view(0);
    present_picture(5);
    surface_->swap_buffers();
    read = surface_->begin_front_read(kWidth, kHeight, into.data());
    surface_->delete_context();
    ASSERT_TRUE(read.get());
    EXPECT_EQ(at(into, kWidth, 2, 2), corner(5));
    ASSERT_TRUE(surface_->create_context());
}

TEST_F(FrontReadTest, ThePresentingReadOfTheSameBufferWaitsForTheReadOnTheSide) {
    // A window that shows the picture reads the front buffer while the read
    // on the side may still be at it; the driver must never see both at once.
    set_up_view(0);
    std::vector<std::uint8_t> into(static_cast<std::size_t>(kWidth) * kHeight * 4, 0);
    std::vector<std::uint8_t> front;
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        present_picture(n % 12);
        surface_->swap_buffers();
        std::shared_future<bool> read = surface_->begin_front_read(kWidth, kHeight, into.data());
        ASSERT_TRUE(surface_->read_front_rgba(front));
        ASSERT_TRUE(surface_->make_current());
        ASSERT_TRUE(read.get());
        EXPECT_EQ(front, into);
    }
}

TEST_F(FrontReadTest, RefusesWhatItCannotRead) {
    set_up_view(0);
    std::vector<std::uint8_t> into(static_cast<std::size_t>(kWidth + 8) * kHeight * 4, 0);
    EXPECT_FALSE(surface_->begin_front_read(kWidth + 8, kHeight, into.data()).get());
    EXPECT_FALSE(surface_->begin_front_read(kWidth, kHeight + 1, into.data()).get());
    EXPECT_FALSE(surface_->begin_front_read(0, kHeight, into.data()).get());
    EXPECT_FALSE(surface_->begin_front_read(kWidth, kHeight, nullptr).get());
    surface_->release_current();  // the context must be current
    EXPECT_FALSE(surface_->begin_front_read(kWidth, kHeight, into.data()).get());
    ASSERT_TRUE(surface_->make_current());
}

}  // namespace
}  // namespace kinor::test
