#include "platform/color_dialog.h"

#include "platform/backend.h"

namespace platform {

std::optional<std::uint32_t> run_color_dialog(const ColorDialogRequest& request) {
    return backend().color_dialog(request);
}

}  // namespace platform
