#include "ui/panel_axis_glyph.h"

#include <algorithm>
#include <cmath>

namespace kinor {
namespace {

// A letter stands above the end of its axis: a little higher when the axis
// points into the lower half, so the letter does not sit on the line.
int label_offset(double end_y) { return static_cast<int>(end_y) < glyph_centre ? -8 : -16; }

GlyphAxis make_axis(char letter, double end_x, double end_y) {
    GlyphAxis axis;
    axis.letter = letter;
    axis.end_x = end_x;
    axis.end_y = end_y;
    axis.line_end = {static_cast<int>(end_x), static_cast<int>(end_y)};
    axis.label = {static_cast<int>(end_x - 8.0), static_cast<int>(end_y + label_offset(end_y))};
    return axis;
}

}  // namespace

AxisGlyph axis_glyph(int x_angle, int y_angle, int z_angle, int client_width, int client_height) {
    const double cx = std::cos(x_angle * glyph_degree_factor);
    const double sx = std::sin(x_angle * glyph_degree_factor);
    const double cy = std::cos(y_angle * glyph_degree_factor);
    const double sy = std::sin(y_angle * glyph_degree_factor);
    const double cz = std::cos(z_angle * glyph_degree_factor);
    const double sz = std::sin(z_angle * glyph_degree_factor);
    const double c = glyph_centre;
    const double r = glyph_axis_length;

    // Columns of Rx(x)·Ry(y)·Rz(z), first two rows, with the screen's y downwards.
    AxisGlyph glyph;
    glyph.axes[0] = make_axis('X', c + r * cy * cz, c - r * (cx * sz + sx * sy * cz));
    glyph.axes[1] = make_axis('Y', c - r * cy * sz, c - r * (cx * cz - sx * sy * sz));
    glyph.axes[2] = make_axis('Z', c + r * sy, c + r * sx * cy);
    glyph.font_height = client_height / 10 + 1;
    glyph.square_pixels = std::max(0, std::min(client_width, client_height));
    return glyph;
}

}  // namespace kinor
