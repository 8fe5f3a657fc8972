// Capture of the finished picture from the back buffer into a 24-bit
// device-independent bitmap, and what a save or a clipboard copy does with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/module_state.h"
#include "render/bgr_picture.h"
#include "render/bitmap_header.h"
#include "render/bitmap_save_path.h"

namespace kinor {

inline constexpr std::size_t capture_header_block_size = 44;    // 40-byte header, 4 zero bytes
inline constexpr std::int32_t capture_pixels_per_metre = 2952;  // 75 dots per inch

// A captured picture: the header block and W x H x 3 bytes of rows, bottom
// row first, each pixel blue, green, red. W is a multiple of 8, so rows need
// no padding.
struct CapturedBitmap {
    std::unique_ptr<std::uint8_t[]> header;
    std::unique_ptr<std::uint8_t[]> pixels;
    int width = 0;
    int height = 0;

    std::size_t pixel_bytes() const { return static_cast<std::size_t>(width) * height * 3; }
    std::span<const std::uint8_t> header_block() const {
        return {header.get(), capture_header_block_size};
    }
    std::span<const std::uint8_t> pixel_block() const { return {pixels.get(), pixel_bytes()}; }
};

// The 24-bit bitmap header of a capture of width x height pixels.
BitmapInfoHeader capture_bitmap_header(int width, int height);

// A capture in the GL's own byte order (red, green, blue, alpha), rows
// bottom first, for the video export: the GL hands these bytes over fastest,
// and the buffer is kept from one capture to the next.
// The pixels may still be on their way (`pending`, a read the GL surface
// does beside the next paint): settle() waits for them, and so does
// anything that frees or replaces the buffer.
struct RgbaPicture {
    std::unique_ptr<std::uint8_t[]> pixels;
    std::size_t capacity = 0;  // bytes of pixels
    int width = 0;
    int height = 0;
    std::shared_future<bool> pending;  // valid while the pixels are being read

    RgbaPicture() = default;
    RgbaPicture(const RgbaPicture&) = delete;
    RgbaPicture& operator=(const RgbaPicture&) = delete;
    RgbaPicture(RgbaPicture&& other) noexcept = default;
    RgbaPicture& operator=(RgbaPicture&& other) noexcept {
        settle();
        pixels = std::move(other.pixels);
        capacity = std::exchange(other.capacity, 0);
        width = other.width;
        height = other.height;
        pending = std::move(other.pending);
        return *this;
    }
    ~RgbaPicture() { settle(); }

    std::size_t pixel_bytes() const { return static_cast<std::size_t>(width) * height * 4; }
    // Waits until the pixels are in place; false when they could not be read.
    bool settle() {
        if (!pending.valid()) return true;
        const bool read = pending.get();
        pending = {};
        return read;
    }
};

// Reads the current viewport of the current read buffer like capture_view
// (width with the low three bits cleared; sets print_image_width) into
// `into`, whose buffer grows only when it is too small. False when memory is
// short.
bool capture_view_rgba(RgbaPicture& into);
// The first half of that: sizes `into` for the current viewport (and sets
// print_image_width), for a read the caller starts itself.
bool size_rgba_capture(RgbaPicture& into);

// The rows of a 24-bit DIB (blue, green, red) from `pixels` RGBA pixels.
void bgr_from_rgba(const std::uint8_t* rgba, std::size_t pixels, std::uint8_t* bgr);

// The capture's pixels for the picture writers.
inline BgrPicture picture_of(const CapturedBitmap& bitmap) {
    return {bitmap.pixels.get(), bitmap.width, bitmap.height,
            static_cast<std::size_t>(bitmap.width) * 3};
}

// The capture's values shared by every view are module_state().capture.

// Reads the current viewport of the current read buffer (the back buffer)
// after finishing all drawing. Width = viewport width with the low three bits
// cleared. Sets print_image_width. nullopt when memory is short.
std::optional<CapturedBitmap> capture_view();

// The clipboard form of a capture: the 40-byte header followed by the pixels.
std::vector<std::uint8_t> packed_dib(const CapturedBitmap& bitmap);

// Serves a pending save or copy: captures, then writes the BMP (or, for a
// .png name, PNG) file at save_path, or, when save_path is empty, hands the packed DIB to
// `put_on_clipboard`. Failures go to `report` in the host's language.
// `captured`, when given, runs once the pixels are read and before they are
// written. Returns true when the picture reached its place.
bool serve_bitmap_request(const std::string& save_path, bool english_ui,
                          const std::function<void(const char*)>& report,
                          const std::function<void(std::vector<std::uint8_t>)>& put_on_clipboard,
                          const std::function<void()>& captured = {});

}  // namespace kinor
