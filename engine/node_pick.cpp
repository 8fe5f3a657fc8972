#include "engine/node_pick.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/part_coordinates.h"
#include "resources/text_view_tools.h"

namespace kinor {
namespace {

// Largest displacement magnitude of a normalised shape slot.
constexpr double slot_amplitude = 5.0;

std::array<double, 4> multiply(const std::array<double, 16>& m, const std::array<double, 4>& v) {
    std::array<double, 4> out{};
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    return out;
}

std::string number(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string general_number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

double degrees_of(double re, double im) {
    constexpr double degrees_per_radian = 57.29577951308232;
    const double d = std::atan2(im, re) * degrees_per_radian;
    return d < 0.0 ? d + 360.0 : d;
}

}  // namespace

std::optional<std::array<double, 2>> project_to_window(const PickTransform& transform, float x,
                                                       float y, float z) {
    const std::array<double, 4> eye = multiply(transform.modelview, {x, y, z, 1.0});
    const std::array<double, 4> clip = multiply(transform.projection, eye);
    if (!(clip[3] > 0.0) || !std::isfinite(clip[0]) || !std::isfinite(clip[1])) return std::nullopt;
    const double nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    const auto& v = transform.viewport;
    const double gl_x = v[0] + (nx + 1.0) * 0.5 * v[2];
    const double gl_y = v[1] + (ny + 1.0) * 0.5 * v[3];
    // GL counts rows from the bottom, the window from the top.
    return std::array<double, 2>{gl_x, static_cast<double>(v[1] + v[3]) - gl_y};
}

std::optional<PickedNode> nearest_node(const AnimationModel& model, const PickTransform& transform,
                                       const float* xs, const float* ys, const float* zs, int px,
                                       int py) {
    if (xs == nullptr || ys == nullptr || zs == nullptr) return std::nullopt;
    const int nodes = std::clamp(model.node_count, 0, model.allocated_node_count);
    const int begin = std::max(model.part_node_begin, 0);
    const int end = std::min(model.part_node_end, nodes);
    const double cx = px + 0.5, cy = py + 0.5;
    std::optional<PickedNode> best;
    for (int i = begin; i < end; ++i) {
        const auto at = project_to_window(transform, xs[i], ys[i], zs[i]);
        if (!at) continue;
        const double d = std::hypot((*at)[0] - cx, (*at)[1] - cy);
        if (d <= pick_radius && (!best || d < best->distance)) best = PickedNode{i, d};
    }
    return best;
}

NodePlace node_place(const AnimationModel& model, int node) {
    NodePlace place;
    if (!model.local_c1 || node < 0 || node >= model.allocated_node_count) return place;
    int first = 0;
    const int parts = std::min(model.part_count, max_parts);
    for (int p = 0; p < parts; ++p) {
        const int count = std::max(model.part_node_count[p], 0);
        if (node < first + count) {
            float a = model.local_c1[node], b = model.local_c2[node], c = model.local_c3[node];
            const int type = model.part_coord_type[p];
            if (type >= coord_cartesian && type <= coord_spherical) {
                part_local_to_cartesian(type, a, b, c);
                part_local_to_global(model, p, a, b, c);
            }
            place.part = p + 1;
            place.global = {a, b, c};
            return place;
        }
        first += count;
    }
    place.global = {model.local_c1[node], model.local_c2[node], model.local_c3[node]};
    return place;
}

std::string pick_report(const AnimationModel& model, int node, int slot, int mode,
                        bool english_ui) {
    const NodePlace place = node_place(model, node);
    std::string text =
        fill_text(text::pick_node, english_ui,
                  {std::to_string(node_display_number(model, node)), std::to_string(place.part),
                   general_number(place.global[0]), general_number(place.global[1]),
                   general_number(place.global[2])});
    const long long n = model.allocated_node_count;
    const long long k = static_cast<long long>(slot) * n + node;
    if (model.mode_count < 1 || slot < 0 || slot >= shape_slot_count || !model.shape_x ||
        node < 0 || node >= n)
        return text;
    const double dx = model.shape_x[k], dy = model.shape_y[k], dz = model.shape_z[k];
    const bool complex = model.slot_complex[static_cast<std::size_t>(slot)] == 1 &&
                         model.shape_imag_x && model.imaginary_node_count == n;
    if (!complex) {
        const double magnitude = std::sqrt(dx * dx + dy * dy + dz * dz);
        const auto percent = [](double v) { return number(100.0 * v / slot_amplitude, 1); };
        return text + fill_text(text::pick_real_displacement, english_ui,
                                {std::to_string(mode), percent(magnitude), percent(dx), percent(dy),
                                 percent(dz)});
    }
    const double ix = model.shape_imag_x[k], iy = model.shape_imag_y[k], iz = model.shape_imag_z[k];
    const double magnitude = std::sqrt(dx * dx + dy * dy + dz * dz + ix * ix + iy * iy + iz * iz);
    return text + fill_text(text::pick_complex_displacement, english_ui,
                            {std::to_string(mode), number(100.0 * magnitude / slot_amplitude, 1),
                             number(degrees_of(dx, ix), 1), number(degrees_of(dy, iy), 1),
                             number(degrees_of(dz, iz), 1)});
}

}  // namespace kinor
