// Font measures the layout of dialog templates needs.
#pragma once

#include "platform/geometry.h"

namespace platform {

// Average character width and height in pixels of a font face at a point
// size, as the backend renders it.
Size average_char_size(const char* face, int points);

// Converts a horizontal/vertical dialog-unit length of a template in that
// font to pixels: x * width / 4, y * height / 8, rounded to the nearest pixel.
int dialog_units_to_pixels_x(int units, Size char_size);
int dialog_units_to_pixels_y(int units, Size char_size);

}  // namespace platform
