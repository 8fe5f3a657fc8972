// Colours between the platform's 0x00BBGGRR values and Qt's.
#pragma once

#include <QColor>
#include <cstdint>

namespace platform::qt {

// Red sits in the lowest byte and the top byte is ignored: 0x00FF8000 gives red 0, green 128, blue
// 255.
inline QColor to_qcolor(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

inline std::uint32_t from_qcolor(const QColor& color) {
    // Converting first covers colours held in another model, such as HSV; alpha is dropped.
    const QColor rgb = color.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | (static_cast<std::uint32_t>(rgb.green()) << 8) |
           (static_cast<std::uint32_t>(rgb.blue()) << 16);
}

}  // namespace platform::qt
