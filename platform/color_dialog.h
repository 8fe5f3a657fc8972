// The colour chooser: the user picks one colour, starting from a preselected
// one.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

class Window;

struct ColorDialogRequest {
    const Window* owner = nullptr;
    std::uint32_t initial_color = 0;  // 0x00BBGGRR
};

// The chosen colour (0x00BBGGRR), or nullopt when the dialog was cancelled or
// could not be shown.
std::optional<std::uint32_t> run_color_dialog(const ColorDialogRequest& request);

}  // namespace platform
