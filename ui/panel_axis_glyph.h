// Geometry of the panel's axis glyph: where the three rotated coordinate
// axes end, where their letters stand and how big the letters are. All
// positions are in the glyph's 100 x 100 logical square (y downwards),
// already truncated to the integers the drawing uses.
#pragma once

#include <array>
#include <cstdint>

namespace kinor {

// Degrees to radians as the glyph has always computed it: 3.141593 / 180,
// slightly more than pi / 180, which shows in the truncated end points.
inline constexpr double glyph_degree_factor = 0.017453294444444444;

inline constexpr int glyph_logical_size = 100;  // side of the logical square
inline constexpr int glyph_centre = 50;         // every axis starts at (50, 50)
inline constexpr double glyph_axis_length = 42.0;

// How the glyph is drawn: green lines, red bold letters in a fixed face.
inline constexpr std::uint32_t glyph_line_color = 0x0000C000;  // 0x00BBGGRR
inline constexpr std::uint32_t glyph_text_color = 0x000000FF;
inline constexpr int glyph_font_weight = 600;
inline constexpr const char* glyph_font_face = "Courier New";

struct GlyphPoint {
    int x = 0;
    int y = 0;

    bool operator==(const GlyphPoint&) const = default;
};

struct GlyphAxis {
    char letter = 'X';
    double end_x = 0.0;  // exact end point, before truncation
    double end_y = 0.0;
    GlyphPoint line_end;  // the line runs from (50, 50) to here
    GlyphPoint label;     // top-left corner of the letter
};

struct AxisGlyph {
    std::array<GlyphAxis, 3> axes;  // X, Y, Z, drawn in this order
    int font_height = 0;            // logical units
    int square_pixels = 0;          // side of the square on the control, in pixels
};

// Axis end points for the rotation about x, then y, then z (degrees), laid
// out on a control whose client area is client_width x client_height pixels.
// The square is mapped isotropically from the top-left corner, so it spans
// the control's smaller side.
AxisGlyph axis_glyph(int x_angle, int y_angle, int z_angle, int client_width, int client_height);

}  // namespace kinor
