// printf-style formatting of the panel's texts into a string of whatever
// length the values need (a test name can be long).
#pragma once

#include <cstdio>
#include <string>

namespace kinor {

template <typename... Args>
std::string panel_format(const char* format, Args... args) {
    // Most texts fit on the stack and are formatted once; a longer one is
    // formatted again at its length.
    char short_text[128];
    const int length = std::snprintf(short_text, sizeof short_text, format, args...);
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) < sizeof short_text)
        return std::string(short_text, static_cast<std::size_t>(length));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace kinor
