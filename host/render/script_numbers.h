// Numbers in kinor-render's options and script arguments: the whole text must
// be the number (no sign of another kind, no spaces, nothing after it).
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace kinor_hosts::render {

// An integer in `base`, or a floating-point number; false (out untouched
// unless the text began with a number) for an empty text, text after the
// number or a value out of T's range.
template <class T>
bool parse_whole_number(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    std::from_chars_result r{};
    if constexpr (std::is_floating_point_v<T>) {
        (void)base;
        r = std::from_chars(text.data(), end, out);
    } else {
        r = std::from_chars(text.data(), end, out, base);
    }
    return r.ec == std::errc() && r.ptr == end;
}

// A colour 0x00BBGGRR written in hexadecimal, with or without "0x".
inline bool parse_color(std::string_view text, std::uint32_t& out) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text.remove_prefix(2);
    std::uint32_t value = 0;
    if (!parse_whole_number(text, value, 16) || value > 0x00FFFFFFu) return false;
    out = value;
    return true;
}

}  // namespace kinor_hosts::render
