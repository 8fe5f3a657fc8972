#include "engine/view_presets.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/deform_nodes.h"
#include "interface/command_ids.h"

namespace kinor {
namespace {

struct Preset {
    unsigned command;
    std::array<int, 3> angles;
};

// The view turns a node by x, then y, then z (glRotate order), so the
// angles below are read right to left: z first. About x by 270 puts +z up
// and +y away from the viewer; a turn about z before it picks the side.
// The isometric view turns by 315 about z and then tips the view by
// atan(1 / sqrt 2) = 35.26 degrees towards +z, rounded to the panel's whole
// degrees.
constexpr Preset presets[] = {
    {cmd::view_front, {270, 0, 0}},       {cmd::view_back, {270, 0, 180}},
    {cmd::view_left, {270, 0, 90}},       {cmd::view_right, {270, 0, 270}},
    {cmd::view_top, {0, 0, 0}},           {cmd::view_bottom, {180, 0, 0}},
    {cmd::view_isometric, {305, 0, 315}},
};

}  // namespace

std::optional<std::array<int, 3>> view_preset_angles(unsigned command) {
    for (const Preset& preset : presets)
        if (preset.command == command) return preset.angles;
    return std::nullopt;
}

double zoom_step_ratio() { return zoom_step_base; }

ViewFit fit_view(std::span<const float> x, std::span<const float> y, double zoom_exponent,
                 float half_width, float half_height) {
    const std::size_t count = std::min(x.size(), y.size());
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i])) continue;
        x0 = std::min(x0, static_cast<double>(x[i]));
        x1 = std::max(x1, static_cast<double>(x[i]));
        y0 = std::min(y0, static_cast<double>(y[i]));
        y1 = std::max(y1, static_cast<double>(y[i]));
    }
    const double width = x1 - x0, height = y1 - y0;
    if (!(x1 >= x0) || !(half_width > 0.0f) || !(half_height > 0.0f) ||
        (width <= 0.0 && height <= 0.0))
        return {};
    // The ratio each axis allows; an axis of no extent allows any.
    const double infinite = std::numeric_limits<double>::infinity();
    const double ratio_x = width > 0.0 ? fit_fill * 2.0 * half_width / width : infinite;
    const double ratio_y = height > 0.0 ? fit_fill * 2.0 * half_height / height : infinite;
    const double ratio = std::min(ratio_x, ratio_y);
    ViewFit fit;
    fit.zoom_exponent = zoom_exponent + std::log(ratio) / std::log(zoom_step_base);
    // The zoom scales about the view's centre, the pan moves after it.
    fit.pan_x = -0.5 * (x0 + x1) * ratio;
    fit.pan_y = -0.5 * (y0 + y1) * ratio;
    return fit;
}

std::array<double, 2> pan_zoomed_about(double pan_x, double pan_y, double point_x, double point_y,
                                       double zoom_ratio) {
    return {point_x - (point_x - pan_x) * zoom_ratio, point_y - (point_y - pan_y) * zoom_ratio};
}

std::array<double, 2> window_to_view_volume(int px, int py, int width, int height, float half_width,
                                            float half_height) {
    const double w = width > 0 ? width : 1, h = height > 0 ? height : 1;
    return {(2.0 * (px + 0.5) / w - 1.0) * half_width, (1.0 - 2.0 * (py + 0.5) / h) * half_height};
}

}  // namespace kinor
