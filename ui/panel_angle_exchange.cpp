#include "ui/panel_angle_exchange.h"

#include "resources/text_panel.h"
#include "ui/panel_control_ids.h"
#include "ui/panel_format.h"

namespace kinor {
namespace {

bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

struct ParsedInteger {
    bool integer = false;
    bool in_int_range = true;
    long long value = 0;
};

// The whole text as one decimal integer; values far beyond int are only
// marked as such, which is all the range check needs.
ParsedInteger parse_integer(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    ParsedInteger parsed;
    const std::size_t digits_begin = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (parsed.value > 10'000'000'000LL) {
            parsed.in_int_range = false;
        } else {
            parsed.value = parsed.value * 10 + (text[i] - '0');
        }
    }
    const bool has_digits = i > digits_begin;
    while (i < text.size() && is_c_space(text[i])) ++i;
    parsed.integer = has_digits && i == text.size();
    if (negative) parsed.value = -parsed.value;
    return parsed;
}

}  // namespace

AngleExchange exchange_angle_edits(const std::array<std::string_view, 3>& texts, bool english_ui) {
    static constexpr std::array<unsigned, 3> edits{panel_control::x_edit, panel_control::y_edit,
                                                   panel_control::z_edit};
    AngleExchange exchange;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const ParsedInteger parsed = parse_integer(texts[axis]);
        if (!parsed.integer) {
            exchange.failure = AngleExchangeFailure::not_an_integer;
            exchange.message = text::panel_enter_integer.pick(english_ui);
        } else if (!parsed.in_int_range || parsed.value < panel_angle_min ||
                   parsed.value > panel_angle_max) {
            exchange.failure = AngleExchangeFailure::out_of_range;
            exchange.message = panel_format(text::panel_enter_integer_range.pick(english_ui),
                                            panel_angle_min, panel_angle_max);
        } else {
            exchange.angles[axis] = static_cast<int>(parsed.value);
            continue;
        }
        exchange.failed_edit = edits[axis];
        exchange.angles = {};
        return exchange;
    }
    return exchange;
}

}  // namespace kinor
