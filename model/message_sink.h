// Where the model's readers send what the user must be told. The view shows
// each message as a message box with an OK button; tests record them.
#pragma once

#include <string_view>

namespace kinor {

enum class MessageIcon { information, warning, error };

struct MessageSink {
    virtual ~MessageSink() = default;
    // An empty caption means the application's own title.
    virtual void show(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
};

}  // namespace kinor
