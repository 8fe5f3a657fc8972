// Turning the model with the mouse: the view's orientation is three angles
// (about x, then y, then z); a drag step composes it with a turn about the
// screen's vertical axis and splits the result back into three angles.
#pragma once

#include <array>

namespace kinor {

struct Angles {
    double x = 0.0, y = 0.0, z = 0.0;  // degrees
};

// The orientation (a, b, c) followed by a turn of d degrees about the screen's
// vertical axis, as three angles in 0..360. Where the y angle lies in 90..135
// or 225..270 degrees the split keeps the unreflected value and the
// orientation jumps.
Angles rotate_angles(double a, double b, double c, double d);

// An angle as the panel's spin buttons take it: rounded to the nearest
// degree, 360 sent as 0, the low 16 bits of the integer.
int spin_position(double angle);

// One drag step from the angles the panel published last: dy pixels down
// turn about the screen's horizontal axis, dx pixels right about its vertical
// axis, one degree per pixel. Returns the spin positions for x, y and z.
std::array<int, 3> drag_spin_positions(int published_x, int published_y, int published_z, int dx,
                                       int dy);

}  // namespace kinor
