// A stand-in for the view around the export: each render makes a small
// picture whose pixels carry the swing counter it was rendered at, and the
// dialogs, cursor, timer and message boxes are recorded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "render/bitmap_header.h"
#include "video/video_export.h"
#include "video/video_frame_store.h"

namespace kinor_test {

// Pixel (x, y) of a picture rendered at counter c, y counted from the
// bottom: blue c * 5, green x * 3, red y * 5 (pictures up to 64 x 48 stay
// below 256), so the frame order and the row order can both be read back.
// The picture is in the GL's byte order (red, green, blue, alpha), as the
// view captures it for the export.
inline std::uint8_t picture_blue(int counter) { return static_cast<std::uint8_t>(counter * 5); }

// The same picture as a 24-bit capture (blue, green, red).
inline kinor::CapturedBitmap make_picture(int width, int height, int counter) {
    kinor::CapturedBitmap b;
    b.width = width;
    b.height = height;
    b.header = std::make_unique<std::uint8_t[]>(kinor::capture_header_block_size);
    kinor::BitmapInfoHeader h;
    h.width = width;
    h.height = height;
    h.bits_per_pixel = 24;
    h.image_size = static_cast<std::uint32_t>(width * height * 3);
    h.x_pixels_per_metre = h.y_pixels_per_metre = 2952;
    kinor::write_bitmap_info_header(h, {b.header.get(), kinor::capture_header_block_size});
    b.pixels = std::make_unique<std::uint8_t[]>(b.pixel_bytes());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = picture_blue(counter);
            p[1] = static_cast<std::uint8_t>(x * 3);
            p[2] = static_cast<std::uint8_t>(y * 5);
        }
    return b;
}

// The picture in the GL's byte order into p, its buffer kept when large enough.
inline void draw_picture(kinor::RgbaPicture& p, int width, int height, int counter) {
    p.width = width;
    p.height = height;
    if (p.pixel_bytes() > p.capacity) {
        p.pixels = std::make_unique<std::uint8_t[]>(p.pixel_bytes());
        p.capacity = p.pixel_bytes();
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* q = &p.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            q[0] = static_cast<std::uint8_t>(y * 5);
            q[1] = static_cast<std::uint8_t>(x * 3);
            q[2] = picture_blue(counter);
            q[3] = 255;
        }
}

struct FakeView {
    kinor::AnimationModel model;
    int show_mode_parameters = 0;
    int width = 16, height = 8;

    std::optional<std::string> save_answer;
    std::optional<kinor::CompressorSelection> compressor_answer =
        kinor::CompressorSelection{"Full Frames (Uncompressed)", 90};
    int fail_capture_at_render = -1;  // render number (1-based) whose capture fails
    int resize_at_render = -1;        // render number from which pictures are wider

    std::vector<std::string> messages;
    std::vector<int> rendered_counters;
    std::vector<int> show_mode_parameters_at_render;
    std::vector<int> speed_at_render;
    std::vector<std::string> initial_names;
    std::vector<std::string> cursor_changes;
    int timer_stops = 0;
    int invalidations = 0;
    int compressor_dialogs = 0;
    kinor::VideoFrameStore store;

    kinor::VideoExportServices services() {
        kinor::VideoExportServices s;
        s.stop_animation_timer = [this] { ++timer_stops; };
        s.choose_save_path = [this](const std::string& initial) {
            initial_names.push_back(initial);
            return save_answer;
        };
        s.render_frame = [this]() -> kinor::RgbaPicture* {
            rendered_counters.push_back(model.swing_frame);
            show_mode_parameters_at_render.push_back(show_mode_parameters);
            speed_at_render.push_back(model.frames_per_half_swing);
            const int n = static_cast<int>(rendered_counters.size());
            if (n == fail_capture_at_render) {
                store.set_avi_frame_ready(false);
            } else {
                const int w = resize_at_render > 0 && n >= resize_at_render ? width + 8 : width;
                draw_picture(store.avi_frame(), w, height, model.swing_frame);
                store.set_avi_frame_ready(true);
            }
            return store.newest_avi_frame();
        };
        s.release_frame = [this] { store.release(); };
        s.choose_compressor = [this](const std::vector<std::string>& names) {
            ++compressor_dialogs;
            offered = names;
            return compressor_answer;
        };
        s.show_cursor = [this](bool wait) {
            cursor_changes.push_back(wait ? "wait" : "arrow");
            return true;
        };
        s.invalidate = [this] { ++invalidations; };
        s.show_message = [this](const std::string& text) { messages.push_back(text); };
        return s;
    }
    std::vector<std::string> offered;
};

inline std::string output_path(const std::string& folder, const std::string& name) {
    const auto dir = std::filesystem::path(KINOR_BINARY_DIR) / "test_output" / folder;
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

}  // namespace kinor_test
