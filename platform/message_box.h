// Message boxes: a caption, a text, an icon and a set of buttons, shown
// modally over an owner window.
#pragma once

#include <string>

namespace platform {

class Window;

enum class MessageIcon { none, information, warning, error, question };
enum class MessageButtons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class MessageResult { ok, cancel, yes, no };

struct MessageBoxRequest {
    const Window* owner = nullptr;
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
};

// Shows the box through the backend and returns the button chosen.
MessageResult message_box(const Window* owner, const std::string& text, const std::string& caption,
                          MessageIcon icon = MessageIcon::none,
                          MessageButtons buttons = MessageButtons::ok);

const char* message_icon_name(MessageIcon icon);

}  // namespace platform
