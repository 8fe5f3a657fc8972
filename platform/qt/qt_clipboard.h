// The system clipboard through QClipboard. Text is plain UTF-8 text; a
// bitmap is offered both as an image (for other programs) and as its exact
// device-independent bytes (so reading it back gives what was written).
#pragma once

#include <QImage>

#include "platform/clipboard.h"

namespace platform::qt {

class QtClipboard final : public Clipboard {
  public:
    bool open_and_empty() override;
    bool set(ClipboardFormat format, std::vector<std::uint8_t> bytes) override;
    std::optional<std::vector<std::uint8_t>> get(ClipboardFormat format) const override;
};

// Reads a device-independent bitmap (40-byte header, bottom-up rows of 24 or
// 32 bits per pixel, uncompressed) into an image; a null image for anything else.
QImage image_from_dib(const std::vector<std::uint8_t>& dib);

}  // namespace platform::qt
