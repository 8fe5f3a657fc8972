// An animation window at a small fixed size on the headless backend, with
// the host's colours set for the test, its model opened from the examples,
// and the presented picture read back from the view's GL surface. A failing
// test leaves its last picture as a PPM file next to the test log.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/gl_surface.h"
#include "tests/support/view_arrangement.h"
#include "tests/view/view_host.h"

namespace paint_test {

namespace fs = std::filesystem;
using view_test::examples;

struct Pixel {
    int red, green, blue;
};

// Host colours of the tests (0x00BBGGRR): a dark blue background, so the
// text is white, and a border, lines and nodes of distinct colours.
inline constexpr std::uint32_t background = 0x00400000;    // (0, 0, 64)
inline constexpr std::uint32_t line_color = 0x0000FFFF;    // yellow
inline constexpr std::uint32_t border_color = 0x00FF00FF;  // magenta
inline constexpr std::uint32_t node_color = 0x0000FF00;    // green

inline Pixel pixel_of(std::uint32_t color) {
    return {static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
            static_cast<int>((color >> 16) & 0xFF)};
}

inline bool near(const Pixel& a, const Pixel& b, int tolerance) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

class PaintTest : public view_test::ViewHost {
  protected:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    void SetUp() override {
        ViewHost::SetUp();
        app->values.colors = {0x00FFFFFF, background, line_color, border_color, node_color, 0};
    }

    void TearDown() override {
        if (HasFailure() && width_ > 0) save_ppm();
        ViewHost::TearDown();
    }

    // A window of kWidth x kHeight with the example model opened by Open
    // Animation File (or nothing loaded when `name` is empty).
    kinor::ANIVIEW* open(const std::string& folder, const std::string& name) {
        host_test(examples / folder, name);
        view = open_window();
        if (view == nullptr) return nullptr;
        if (!resize_view(kWidth, kHeight)) return nullptr;
        if (!name.empty()) {
            backend->queue_file_dialog_answer((examples / folder / (name + ".mdp")).string());
            main.execute_command(32816);
        }
        backend->pump();
        return view;
    }

    bool resize_view(int width, int height) {
        const int extra_w = frame->client_rect().width() - view->client_rect().width();
        const int extra_h = frame->client_rect().height() - view->client_rect().height();
        main.move_window(platform::Rect::from_size(0, 0, width + extra_w, height + extra_h));
        frame->move_window(main.mdi_client().client_rect());
        return view->client_rect().width() == width && view->client_rect().height() == height;
    }

    // Paints now and reads the presented picture.
    void paint() {
        view->invalidate();
        view->update_window();
        read_picture();
    }

    void read_picture() {
        rgba_.clear();
        ASSERT_NE(view->gl_surface(), nullptr);
        ASSERT_TRUE(view->gl_surface()->read_front_rgba(rgba_));
        width_ = view->gl_surface()->width();
        height_ = view->gl_surface()->height();
    }

    // y counts from the bottom row.
    Pixel at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
        return {rgba_[i], rgba_[i + 1], rgba_[i + 2]};
    }

    // Pixels of the rectangle [x0, x1) x [y0, y1) for which `test` holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const Pixel&)>& test) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x)
                if (test(at(x, y))) ++n;
        return n;
    }
    int count_near(int x0, int y0, int x1, int y1, Pixel color, int tolerance) const {
        return count(x0, y0, x1, y1, [&](const Pixel& p) { return near(p, color, tolerance); });
    }

    // The pixel a model position projects to in the single view without
    // rotation and pan (the whole view volume on the whole view).
    int pixel_x(float x) const {
        return static_cast<int>((x / view->animation().ortho_half_width + 1.0f) * 0.5f * width_);
    }
    int pixel_y(float y) const {
        return static_cast<int>((y / view->animation().ortho_half_height + 1.0f) * 0.5f * height_);
    }

    void save_ppm() const {
        const fs::path dir = fs::path(KINOR_BINARY_DIR) / "test-output" / "paint";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        write_ppm(dir / (std::string(info->test_suite_name()) + "." + info->name() + ".ppm"));
    }

    // With KINOR_KEEP_PICTURES=DIR in the environment, the picture just read
    // is kept as DIR/name.ppm, to be looked at; otherwise nothing happens.
    void keep_picture(const std::string& name) const {
        if (const char* dir = std::getenv("KINOR_KEEP_PICTURES"); dir != nullptr && *dir != 0)
            write_ppm(fs::path(dir) / (name + ".ppm"));
    }

    void write_ppm(const fs::path& path) const {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << width_ << " " << height_ << "\n255\n";
        for (int y = height_ - 1; y >= 0; --y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
                out.write(reinterpret_cast<const char*>(&rgba_[i]), 3);
            }
    }

    kinor::ANIVIEW* view = nullptr;
    std::vector<std::uint8_t> rgba_;
    int width_ = 0, height_ = 0;
};

}  // namespace paint_test
