// The function view's frequency cursor: where a click, a drag, a key or the
// panel's spin puts it on the curve of summed magnitudes, and the frequency
// typed into its edit.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/measured/measured_functions.h"

namespace kinor {

// How near (in pixel columns) a click must fall to a local maximum of the
// curve to snap onto it.
inline constexpr int cursor_snap_columns = 8;

// The cursor after a click at column of a plot `width` pixels wide: the
// highest line within snap_columns columns of the click when it is a local
// maximum of the curve (a click near a peak lands on its top), else the
// frequency under the click. On a slope the highest line of that stretch
// lies at its edge and is no maximum: the cursor stays where clicked.
double cursor_after_click(const measured::Indicator& curve, int width, int column,
                          int snap_columns = cursor_snap_columns);

// The cursor while the pointer drags it: the frequency under column,
// within the band (no snap).
double cursor_while_dragging(const measured::Indicator& curve, int width, int column);

// The frequency `lines` lines of the curve away from hz: +1 is the first
// line above hz, -1 the first below, and so on; within the band. hz itself
// when the curve has no lines or lines is 0.
double cursor_step(const measured::Indicator& curve, double hz, int lines);

// A frequency as the user typed it (blanks around it allowed, a comma as the
// decimal sign too); none for anything that is not one finite number.
std::optional<double> parse_frequency(std::string_view text);

// A frequency as the view writes it: six significant digits, no trailing zeros.
std::string frequency_text(double hz);

}  // namespace kinor
