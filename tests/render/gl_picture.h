// Test support: a GL surface with the view's set-up at a small fixed size and
// the picture read back from its back buffer. A test that fails leaves the
// picture as a PPM file next to the test log.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/animation_model.h"
#include "platform/gl_surface.h"

namespace kinor::test {

struct Pixel {
    int red, green, blue;
};

// RGBA rows read from the current read buffer, bottom row first.
class Picture {
  public:
    static Picture read_back(int width, int height);
    Pixel at(int x, int y) const;  // y counts from the bottom row
    int width() const { return width_; }
    int height() const { return height_; }
    // Writes a binary PPM (top row first) to `path`.
    bool save_ppm(const std::string& path) const;

  private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> rgba_;
};

// Whether two colours agree within `tolerance` per channel.
bool near(const Pixel& a, const Pixel& b, int tolerance);

// Fixture: a surface set up like a view of kWidth x kHeight pixels on a black
// background, with blending on as the paint has it.
class GlPictureTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    void SetUp() override;
    void TearDown() override;

    // Re-runs the set-up for another background (0x00BBGGRR) or size.
    void set_up_view(std::uint32_t background, int width = kWidth, int height = kHeight);
    // Reads the back buffer; the last picture read is saved when the test fails.
    const Picture& read_picture();
    // Model coordinates of the centre of pixel (x, y) in the square view.
    float model_x(int px) const;
    float model_y(int py) const;

    AnimationModel model_;
    std::unique_ptr<platform::GlSurface> surface_;
    std::vector<std::string> messages_;
    Picture picture_;
    int width_ = kWidth, height_ = kHeight;
};

// Fills the model's per-node arrays for `positions` (x, y, z per node),
// allocates empty plane arrays and
// makes the whole structure the displayed part.
void set_nodes(AnimationModel& model, const std::vector<std::array<float, 3>>& positions);

}  // namespace kinor::test
