#include "ui/panel_angle_text.h"

#include <algorithm>
#include <climits>

namespace kinor {
namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Past this the magnitude stops growing: well beyond int either way.
constexpr long long magnitude_cap = 10'000'000'000LL;

}  // namespace

EditInteger scan_edit_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    EditInteger scanned;
    const std::size_t digits_begin = i;
    long long magnitude = 0;
    for (; i < text.size() && is_digit(text[i]); ++i)
        if (magnitude <= magnitude_cap) magnitude = magnitude * 10 + (text[i] - '0');
    scanned.has_digits = i > digits_begin;
    while (i < text.size() && is_c_space(text[i])) ++i;
    scanned.whole = scanned.has_digits && i == text.size();
    scanned.value = negative ? -magnitude : magnitude;
    return scanned;
}

int angle_from_edit_text(std::string_view text) {
    const long long value = scan_edit_integer(text).value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace kinor
