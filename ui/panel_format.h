// printf-style formatting of the panel's texts into a string of whatever
// length the values need (a test name can be long).
#pragma once

#include <cstdio>
#include <string>

namespace kinor {

template <typename... Args>
std::string panel_format(const char* format, Args... args) {
    const int length = std::snprintf(nullptr, 0, format, args...);
    if (length <= 0) return {};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, args...);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace kinor
