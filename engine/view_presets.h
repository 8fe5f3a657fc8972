// The standard viewing directions, fit all and the zoom about the pointer,
// as numbers over the view's state: the panel's three angles (about x, then
// y, then z), the zoom exponent and the pan.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "model/animation_model.h"

namespace kinor {

// The panel angles of a viewing-direction command (cmd::view_front ...
// cmd::view_isometric), or nothing for another command. The directions take
// z as up: Front looks along +y, Right along -x, Top down along -z; the
// isometric view looks from (+1, -1, +1) towards the origin.
std::optional<std::array<int, 3>> view_preset_angles(unsigned command);

// Zoom exponent and pan that fit the box of the structure (in view-volume
// units as drawn now, before the pan) into the view volume with a margin.
struct ViewFit {
    double zoom_exponent = 0.0;
    double pan_x = 0.0, pan_y = 0.0;
};

// The part of the view the fitted structure fills along its tighter axis.
inline constexpr double fit_fill = 0.9;

// The fit of the points (x[i], y[i]) seen at zoom exponent `zoom_exponent`
// into a view volume of half extents half_width x half_height: the zoom
// grows or shrinks by the ratio that makes the box fill fit_fill of the
// tighter axis, and the pan centres it. Points that are not finite are
// passed over; without any finite point, or for a box of no size on both
// axes, the fit is the zoom exponent 0 and no pan (Recover Graph Size).
ViewFit fit_view(std::span<const float> x, std::span<const float> y, double zoom_exponent,
                 float half_width, float half_height);

// The pan after a zoom by `zoom_ratio` (new zoom over old) that keeps the
// view-volume point (point_x, point_y) in place: the structure grows or
// shrinks about the pointer instead of the view's centre.
std::array<double, 2> pan_zoomed_about(double pan_x, double pan_y, double point_x, double point_y,
                                       double zoom_ratio);

// The view-volume point of window pixel (px, py), counted from the top-left
// corner, in a window of width x height pixels showing half extents
// half_width x half_height: the centre of the pixel.
std::array<double, 2> window_to_view_volume(int px, int py, int width, int height, float half_width,
                                            float half_height);

// The ratio one zoom step (Amplify Graph, one wheel notch) changes the zoom by.
double zoom_step_ratio();

}  // namespace kinor
