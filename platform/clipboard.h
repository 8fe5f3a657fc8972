// The system clipboard: a set of formats, each holding bytes. A device-
// independent bitmap is the 40-byte information header followed by its rows;
// text is UTF-8 without a terminator.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

enum class ClipboardFormat { text, dib };

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // Empties the clipboard and takes ownership of it.
    virtual bool open_and_empty() = 0;
    virtual bool set(ClipboardFormat format, std::vector<std::uint8_t> bytes) = 0;
    virtual std::optional<std::vector<std::uint8_t>> get(ClipboardFormat format) const = 0;
};

// The backend's clipboard.
Clipboard& clipboard();

}  // namespace platform
