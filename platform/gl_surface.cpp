#include "platform/gl_surface.h"

#include <cstring>

namespace platform {

std::shared_future<bool> finished_read(bool read) {
    std::promise<bool> result;
    result.set_value(read);
    return result.get_future().share();
}

std::shared_future<bool> GlSurface::begin_front_read(int width, int height, std::uint8_t* into) {
    std::vector<std::uint8_t> front;
    const bool read = width > 0 && height > 0 && width <= this->width() &&
                      height <= this->height() && read_front_rgba(front);
    if (read) {
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        const std::size_t stride = static_cast<std::size_t>(this->width()) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(into + row * static_cast<std::size_t>(y),
                        front.data() + stride * static_cast<std::size_t>(y), row);
    }
    return finished_read(read);
}

}  // namespace platform
