// The panel's reading of an angle edit box: the decimal integer at the start
// of the text, as the C library's conversion finds it. The lenient reading
// (the angle the panel turns to) and the strict one (the angles it hands
// back, which must be whole integers) share one scanner.
#pragma once

#include <string_view>

namespace kinor {

// The decimal integer at the start of an edit box's text: leading white
// space, an optional sign, the digits that follow. The magnitude is exact
// far beyond the int range and capped past that, so it never overflows.
struct EditInteger {
    long long value = 0;  // 0 when there are no digits
    bool has_digits = false;
    bool whole = false;  // nothing but white space follows the digits
};
EditInteger scan_edit_integer(std::string_view text);

// Skips leading white space, takes an optional sign and the digits that
// follow; 0 when there are none. Anything after the digits is ignored and no
// range is checked ("400" gives 400). A number beyond int saturates at the
// nearest int limit instead of overflowing.
int angle_from_edit_text(std::string_view text);

}  // namespace kinor
