// The free service functions: each forwards to the installed backend.
#include <cmath>

#include "platform/backend.h"
#include "platform/font_metrics.h"
#include "platform/resource_registry.h"

namespace platform {

MessageResult message_box(const Window* owner, const std::string& text, const std::string& caption,
                          MessageIcon icon, MessageButtons buttons) {
    return backend().message_box({owner, caption, text, icon, buttons});
}

const char* message_icon_name(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::none:
            return "none";
        case MessageIcon::information:
            return "information";
        case MessageIcon::warning:
            return "warning";
        case MessageIcon::error:
            return "error";
        case MessageIcon::question:
            return "question";
    }
    return "none";
}

std::optional<std::string> run_file_dialog(const FileDialogRequest& request) {
    return backend().file_dialog(request);
}

Clipboard& clipboard() { return backend().clipboard(); }

bool show_help(const std::string& file, const std::string& topic, const Window* caller) {
    return backend().show_help({file, topic, caller});
}

void set_cursor(const Cursor& cursor) { backend().set_cursor(cursor); }

bool set_resource_cursor(int id) {
    const bool found = find_cursor_resource(id) != nullptr;
    set_cursor(found ? Cursor{CursorShape::resource, id} : Cursor{CursorShape::none, 0});
    return found;
}

Size average_char_size(const char* face, int points) {
    return backend().average_char_size(face, points);
}

namespace {
int scale_rounded(int units, int numerator, int denominator) {
    return static_cast<int>(std::lround(static_cast<double>(units) * numerator / denominator));
}
}  // namespace

int dialog_units_to_pixels_x(int units, Size char_size) {
    return scale_rounded(units, char_size.width, 4);
}
int dialog_units_to_pixels_y(int units, Size char_size) {
    return scale_rounded(units, char_size.height, 8);
}

}  // namespace platform
