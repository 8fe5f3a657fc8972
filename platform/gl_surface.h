// An OpenGL drawing surface of a view's client size: a pixel format chosen
// from a request, a desktop-GL compatibility context, a back buffer that the
// paint draws into and reads back, and a front buffer that a swap presents.
// A window holds one and forwards its size to it; the surface itself knows
// no window.
#pragma once

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a view asks for. Every field the request does not name is "don't care".
struct PixelFormatRequest {
    bool rgba = true;  // false asks for a colour-index format
    int color_bits = 32;
    int depth_bits = 32;
    bool double_buffer = true;
};

// A pixel format as the system offers it. Shifts count from the least
// significant bit of a pixel value.
struct PixelFormatDescription {
    int id = 0;  // backend's own number of the format
    bool rgba = true;
    bool double_buffer = false;
    bool need_palette = false;  // the format only shows colours through a palette
    int color_bits = 0;         // red + green + blue + alpha bits
    int red_bits = 0, red_shift = 0;
    int green_bits = 0, green_shift = 0;
    int blue_bits = 0, blue_shift = 0;
    int alpha_bits = 0, alpha_shift = 0;
    int depth_bits = 0;
    int stencil_bits = 0;
};

// Why a surface could not be given buffers of its size.
enum class SurfaceSizeRefusal {
    none,
    beyond_driver,  // larger than the driver's largest buffers
    out_of_memory,  // the driver had no memory for them
};

class GlSurface {
  public:
    virtual ~GlSurface() = default;

    // The closest format the system has to the request; nullopt when it has none.
    virtual std::optional<PixelFormatDescription> choose_pixel_format(
        const PixelFormatRequest& request) = 0;
    // Makes `format` the one the next context draws with; false when the system
    // rejects it (the surface keeps its previous format).
    virtual bool set_pixel_format(const PixelFormatDescription& format) = 0;
    // The format set last, or nullopt before any was set.
    virtual std::optional<PixelFormatDescription> pixel_format() const = 0;

    // Deletes the current context (with its display lists and buffers) and
    // makes a new one with the buffers of the surface's size. The new context
    // is left current. False when it could not be made; there is no context then.
    virtual bool create_context() = 0;
    virtual void delete_context() = 0;
    virtual bool has_context() const = 0;

    // Makes the context current with the back buffer as draw and read buffer.
    virtual bool make_current() = 0;
    // Leaves no context current on this thread (when this surface's was).
    virtual void release_current() = 0;

    // New client size; sizes below 1 keep one row or column of buffer.
    virtual void resize(int width, int height) = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Presents the back buffer: it becomes the front buffer.
    virtual void swap_buffers() = 0;
    // The presented picture as RGBA rows, bottom row first; false without a context.
    virtual bool read_front_rgba(std::vector<std::uint8_t>& pixels) = 0;
    // Starts reading the lower-left width x height pixels of the presented
    // picture into `into` (RGBA rows, bottom row first, width * 4 bytes each)
    // while the context goes on drawing the next picture; the buffer must
    // hold width * height * 4 bytes and stay alive until the result is
    // there. The result is true when the pixels were read. The next swap,
    // resize or context deletion waits for the read. This default reads at
    // once, through read_front_rgba.
    virtual std::shared_future<bool> begin_front_read(int width, int height, std::uint8_t* into);

    // Name of the GL renderer behind the surface, for reports.
    virtual std::string renderer_name() const = 0;

    // Why the last create_context() or resize() left no context when it was
    // the size; none otherwise.
    virtual SurfaceSizeRefusal size_refusal() const { return SurfaceSizeRefusal::none; }
    // The largest buffers (width, height) the driver draws into, known once
    // a context was made; {0, 0} before.
    virtual std::array<int, 2> largest_size() const { return {0, 0}; }
};

// A read whose result is already known, for reads done at once or refused.
std::shared_future<bool> finished_read(bool read);

// Makes a surface of width x height pixels without a context. On failure
// returns null and says why in `error` (when given).
std::unique_ptr<GlSurface> create_gl_surface(int width, int height, std::string* error = nullptr);

// The address of a GL entry point as the GL loader gives it, or null when
// the loader has none of that name. A non-null address says nothing about
// whether the current context implements the function: check its version
// or extensions before calling it.
void* gl_function_address(const char* name);

}  // namespace platform
