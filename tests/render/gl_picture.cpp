/*
 * Supports tests that draw with GL and check the pixels. GlPictureTest makes a surface, sets up a
 * view of the wanted size and reads the frame into a Picture, which tests then query by
 * coordinates with the bottom row as y = 0. set_up_view records the size that read_picture and the
 * coordinate helpers rely on, so it must run before them. If a test fails after a read-back,
 * TearDown saves the last picture for inspection. set_nodes fills a model with nodes at rest.
 */
#include "gl_picture.h"

#include <GL/gl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "render/bitmap_text.h"
#include "views/aniview/surface_setup.h"

namespace kinor::test {

Picture Picture::read_back(int width, int height) {
    Picture picture;
    picture.width_ = width;
    picture.height_ = height;
    picture.rgba_.assign(static_cast<std::size_t>(width) * height * 4, 0);
    // Waits until all drawing is done before the frame is read.
    glFinish();
    // The buffer has no gaps between rows. A larger alignment could add some, for example 4 bytes
    // after a 61-pixel row of 244 bytes at an alignment of 8, and the read would overrun the
    // buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba_.data());
    return picture;
}

Pixel Picture::at(int x, int y) const {
    // A place outside the picture gives -1 in every channel, which no real byte can equal, so an
    // exact comparison with a drawn colour fails instead of reading out of bounds.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
    const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2]};
}

bool Picture::save_ppm(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width_ << " " << height_ << "\n255\n";
    // PPM stores the top row first, so the rows are written from the last to the first. Three of
    // each pixel's four bytes are written, which leaves out alpha.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const std::uint8_t* p = rgba_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
            file.write(reinterpret_cast<const char*>(p), 3);
        }
    }
    return static_cast<bool>(file);
}

bool near(const Pixel& a, const Pixel& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

void GlPictureTest::SetUp() {
    std::string error;
    surface_ = platform::create_gl_surface(kWidth, kHeight, &error);
    ASSERT_TRUE(surface_) << error;
    set_up_view(0x000000);
}

void GlPictureTest::set_up_view(std::uint32_t background, int width, int height) {
    width_ = width;
    height_ = height;
    // The background goes into the model before setup_surface is called, because the setup
    // receives the model.
    model_.colors[1] = background;
    const SurfaceSetup setup = setup_surface(
        *surface_, model_, width, height, [this](const char* text) { messages_.push_back(text); });
    ASSERT_TRUE(setup.context_created);
    ASSERT_TRUE(setup.font_built);
    // Messages collect over the whole test, so one left from an earlier step also fails a later
    // call.
    ASSERT_TRUE(messages_.empty()) << messages_.front();
    glEnable(GL_BLEND);
    // With these factors the drawn colour replaces what was there, and with line smoothing off the
    // tests can compare exact colours.
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_LINE_SMOOTH);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

const Picture& GlPictureTest::read_picture() {
    // The reference returned is to a member that the next call overwrites, so a test comparing two
    // frames must copy the first.
    picture_ = Picture::read_back(width_, height_);
    return picture_;
}

void GlPictureTest::TearDown() {
    // The width is still 0 if the test never read the frame, and then there is nothing to save.
    if (HasFailure() && picture_.width() > 0) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder =
            std::filesystem::path(KINOR_BINARY_DIR) / "Testing" / "Temporary";
        std::error_code ignored;
        // The error_code overload does not throw. If the folder cannot be made, save_ppm returns
        // false and no path is printed.
        std::filesystem::create_directories(folder, ignored);
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';  // parameterised names
        }
        const std::string file = (folder / (name + ".ppm")).string();
        if (picture_.save_ppm(file)) std::printf("picture of the failed check: %s\n", file.c_str());
    }
    // The font is released while the surface still exists.
    release_glyph_font();
    surface_.reset();
}

float GlPictureTest::model_x(int px) const {
    // Gives the model coordinate of a pixel's centre in a view from -100 to 100. With a width of
    // 200, pixel 0 is at -99.5 and pixel 100 at 0.5.
    return -100.0f + (static_cast<float>(px) + 0.5f) * 200.0f / static_cast<float>(width_);
}

float GlPictureTest::model_y(int py) const {
    return -100.0f + (static_cast<float>(py) + 0.5f) * 200.0f / static_cast<float>(height_);
}

void set_nodes(AnimationModel& model, const std::vector<std::array<float, 3>>& positions) {
    model.node_count = static_cast<int>(positions.size());
    // The assertion returns from this function alone, so a caller carries on after a failure here
    // unless it checks for one.
    ASSERT_EQ(allocate_node_arrays(model), 1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Frame and rest positions start out equal, so the nodes are undisplaced until a test
        // changes one of them.
        model.frame_x[i] = model.node_x[i] = positions[i][0];
        model.frame_y[i] = model.node_y[i] = positions[i][1];
        model.frame_z[i] = model.node_z[i] = positions[i][2];
    }
    // Both capacities follow from the node count, and the arrays below are sized from them, so
    // this order must be kept.
    model.plane_points_capacity = plane_points_capacity_for(model.node_count);
    model.plane_capacity = plane_capacity_for(model.node_count);
    model.plane_points = zeroed_array<int>(static_cast<std::size_t>(model.plane_points_capacity));
    model.plane_point_count = zeroed_array<int>(static_cast<std::size_t>(model.plane_capacity));
    model.plane_color = zeroed_array<int>(static_cast<std::size_t>(model.plane_capacity));
    model.plane_first = zeroed_array<int>(static_cast<std::size_t>(model.plane_capacity));
    model.planes_loaded = 1;
    // The part covers every node.
    model.part_node_begin = 0;
    model.part_node_end = model.node_count;
}

}  // namespace kinor::test
