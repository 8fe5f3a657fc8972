// The panel's lenient reading of an angle edit box: the leading decimal
// integer of the text, as the C library's conversion finds it.
#pragma once

#include <string_view>

namespace kinor {

// Skips leading white space, takes an optional sign and the digits that
// follow; 0 when there are none. Anything after the digits is ignored and no
// range is checked ("400" gives 400). A number beyond int saturates at the
// nearest int limit instead of overflowing.
int angle_from_edit_text(std::string_view text);

}  // namespace kinor
