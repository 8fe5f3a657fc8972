#include "render/capture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <new>

#include "model/atomic_file.h"
#include "render/bitmap_header.h"
#include "render/bmp_file.h"
#include "render/png_file.h"
#include "resources/text_capture.h"
#include "resources/text_files.h"

namespace kinor {

std::optional<CapturedBitmap> capture_view() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    CapturedBitmap bitmap;
    bitmap.width = viewport[2] & ~7;
    bitmap.height = viewport[3];

    bitmap.header.reset(new (std::nothrow) std::uint8_t[capture_header_block_size]());
    if (!bitmap.header) return std::nullopt;
    bitmap.pixels.reset(new (std::nothrow) std::uint8_t[bitmap.pixel_bytes()]());
    if (!bitmap.pixels) return std::nullopt;

    glFinish();
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    if (bitmap.width > 0 && bitmap.height > 0) {
        glReadPixels(0, 0, bitmap.width, bitmap.height, GL_BGR_EXT, GL_UNSIGNED_BYTE,
                     bitmap.pixels.get());
    }
    glPopClientAttrib();
    module_state().capture.print_image_width = bitmap.width;

    write_bitmap_info_header(capture_bitmap_header(bitmap.width, bitmap.height),
                             {bitmap.header.get(), capture_header_block_size});
    return bitmap;
}

BitmapInfoHeader capture_bitmap_header(int width, int height) {
    BitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.bits_per_pixel = 24;
    header.image_size = static_cast<std::uint32_t>(static_cast<std::size_t>(width) * height * 3);
    header.x_pixels_per_metre = capture_pixels_per_metre;
    header.y_pixels_per_metre = capture_pixels_per_metre;
    return header;
}

bool size_rgba_capture(RgbaPicture& into) {
    into.settle();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    into.width = viewport[2] & ~7;
    into.height = viewport[3];
    if (into.pixel_bytes() > into.capacity) {
        into.pixels.reset(new (std::nothrow) std::uint8_t[into.pixel_bytes()]);
        into.capacity = into.pixels ? into.pixel_bytes() : 0;
        if (!into.pixels) return false;
    }
    module_state().capture.print_image_width = into.width;
    return true;
}

bool capture_view_rgba(RgbaPicture& into) {
    if (!size_rgba_capture(into)) return false;
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    if (into.width > 0 && into.height > 0)
        glReadPixels(0, 0, into.width, into.height, GL_RGBA, GL_UNSIGNED_BYTE, into.pixels.get());
    glPopClientAttrib();
    return true;
}

void bgr_from_rgba(const std::uint8_t* rgba, std::size_t pixels, std::uint8_t* bgr) {
    for (std::size_t i = 0; i < pixels; ++i, rgba += 4, bgr += 3) {
        bgr[0] = rgba[2];
        bgr[1] = rgba[1];
        bgr[2] = rgba[0];
    }
}

std::vector<std::uint8_t> packed_dib(const CapturedBitmap& bitmap) {
    // Sized once and filled in place (an insert after reserve makes GCC 12
    // warn of an overflow that cannot happen).
    std::vector<std::uint8_t> block(bitmap_info_header_size + bitmap.pixel_bytes());
    std::copy_n(bitmap.header.get(), bitmap_info_header_size, block.begin());
    if (bitmap.pixel_bytes() != 0)
        std::copy_n(bitmap.pixels.get(), bitmap.pixel_bytes(),
                    block.begin() + bitmap_info_header_size);
    return block;
}

namespace {

// "Save Bitmap Failure!", then the file and why, where the writer knows it.
std::string save_failure_text(const std::string& path, int error, bool english_ui) {
    std::string text = text::save_bitmap_failure.pick(english_ui);
    if (error > 0)
        text += "\n" + fill_text(text::save_bitmap_failure_reason, english_ui,
                                 {path, file_error_reason(error, english_ui)});
    return text;
}

}  // namespace

bool serve_bitmap_request(const std::string& save_path, bool english_ui,
                          const std::function<void(const char*)>& report,
                          const std::function<void(std::vector<std::uint8_t>)>& put_on_clipboard,
                          const std::function<void()>& captured) {
    const std::optional<CapturedBitmap> bitmap = capture_view();
    if (captured) captured();
    if (!bitmap) {
        report(text::read_bitmap_failure.pick(english_ui));
        return false;
    }
    if (!save_path.empty() && has_png_extension(save_path)) {
        std::string reason;
        const std::optional<std::vector<std::uint8_t>> png =
            encode_png(picture_of(*bitmap), reason);
        const int error = png ? write_file_atomically(save_path, png->data(), png->size()) : -1;
        if (error != 0) {
            report(save_failure_text(save_path, error, english_ui).c_str());
            return false;
        }
        return true;
    }
    if (!save_path.empty()) {
        if (const int error =
                write_bmp_file(save_path, bitmap->header_block(), bitmap->pixel_block());
            error != 0) {
            report(save_failure_text(save_path, error, english_ui).c_str());
            return false;
        }
        return true;
    }
    try {
        put_on_clipboard(packed_dib(*bitmap));
    } catch (const std::bad_alloc&) {
        report(text::read_bitmap_failure.pick(english_ui));
        return false;
    }
    return true;
}

}  // namespace kinor
