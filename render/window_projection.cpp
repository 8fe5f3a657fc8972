#include "render/window_projection.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "model/node_ranges.h"

namespace kinor {

namespace {

// GL's column-major element (row r, column c).
float element(const std::array<float, 16>& m, int r, int c) {
    return m[static_cast<std::size_t>(c) * 4 + static_cast<std::size_t>(r)];
}

bool affine(const std::array<float, 16>& m) {
    return element(m, 3, 0) == 0.0f && element(m, 3, 1) == 0.0f && element(m, 3, 2) == 0.0f &&
           element(m, 3, 3) == 1.0f;
}

// Rounding error of one single-precision operation, relative.
constexpr double float_epsilon = 1.0 / 16777216.0;
// GL rounds each position through the combined matrix (a product of two
// matrices, then four products summed) and the viewport scale; sixteen
// roundings of the largest term bound that generously.
constexpr double roundings = 16.0;
constexpr double farthest = farthest_window_position;
// Sub-pixel snapping of the rasteriser and the test's own arithmetic.
constexpr double fixed_slack = 1.0 / 64.0;
// A node whose position is less certain than this is left to GL.
constexpr double largest_slack = 0.125;

}  // namespace

std::optional<WindowProjection> WindowProjection::from_matrices(
    const std::array<float, 16>& modelview, const std::array<float, 16>& projection,
    const std::array<int, 4>& viewport, const std::array<double, 2>& depth_range) {
    if (!affine(modelview) || !affine(projection)) return std::nullopt;
    const double half_width = viewport[2] / 2.0, half_height = viewport[3] / 2.0;
    const double half_depth = (depth_range[1] - depth_range[0]) / 2.0;
    WindowProjection p;
    for (int c = 0; c < 4; ++c) {
        double sum_x = 0.0, sum_y = 0.0, sum_depth = 0.0;
        for (int k = 0; k < 4; ++k) {
            sum_x += static_cast<double>(element(projection, 0, k)) * element(modelview, k, c);
            sum_y += static_cast<double>(element(projection, 1, k)) * element(modelview, k, c);
            sum_depth += static_cast<double>(element(projection, 2, k)) * element(modelview, k, c);
        }
        p.row_x[static_cast<std::size_t>(c)] = half_width * sum_x;
        p.row_y[static_cast<std::size_t>(c)] = half_height * sum_y;
        p.row_depth[static_cast<std::size_t>(c)] = half_depth * sum_depth;
    }
    p.row_x[3] += viewport[0] + half_width;
    p.row_y[3] += viewport[1] + half_height;
    p.row_depth[3] += depth_range[0] + half_depth;
    for (const auto* row : {&p.row_x, &p.row_y, &p.row_depth})
        for (double v : *row)
            if (!std::isfinite(v)) return std::nullopt;

    // The error bound: the same product over magnitudes, so that
    // cancellation in GL's single-precision product is covered.
    for (int c = 0; c < 4; ++c) {
        double mx = 0.0, my = 0.0;
        for (int k = 0; k < 4; ++k) {
            mx += std::fabs(element(projection, 0, k)) * std::fabs(element(modelview, k, c));
            my += std::fabs(element(projection, 1, k)) * std::fabs(element(modelview, k, c));
        }
        p.magnitude_x[static_cast<std::size_t>(c)] = half_width * mx;
        p.magnitude_y[static_cast<std::size_t>(c)] = half_height * my;
    }
    p.magnitude_x[3] += std::fabs(viewport[0] + half_width);
    p.magnitude_y[3] += std::fabs(viewport[1] + half_height);
    return p;
}

std::optional<WindowProjection> WindowProjection::from_gl_state() {
    std::array<float, 16> modelview{}, projection{};
    std::array<int, 4> viewport{};
    std::array<double, 2> depth_range{0.0, 1.0};
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.data());
    glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    glGetDoublev(GL_DEPTH_RANGE, depth_range.data());
    return from_matrices(modelview, projection, viewport, depth_range);
}

double WindowProjection::sampled_box_area(const float* xs, const float* ys, const float* zs,
                                          int count, int stride) const {
    double lower_x = farthest, upper_x = -farthest, lower_y = farthest, upper_y = -farthest;
    for (int i = 0; i < count; i += std::max(stride, 1)) {
        const double wx = apply(row_x, xs[i], ys[i], zs[i]);
        const double wy = apply(row_y, xs[i], ys[i], zs[i]);
        if (!(std::fabs(wx) < farthest && std::fabs(wy) < farthest)) continue;
        lower_x = std::min(lower_x, wx);
        upper_x = std::max(upper_x, wx);
        lower_y = std::min(lower_y, wy);
        upper_y = std::max(upper_y, wy);
    }
    if (upper_x < lower_x || upper_y < lower_y) return 0.0;
    return (upper_x - lower_x) * (upper_y - lower_y);
}

namespace {

// Point k at (px, py, pz) into nodes' arrays.
void project_point(const WindowProjection& projection, double px, double py, double pz,
                   std::size_t k, ProjectedNodes& nodes) {
    const double wx = WindowProjection::apply(projection.row_x, px, py, pz);
    const double wy = WindowProjection::apply(projection.row_y, px, py, pz);
    const double qx = std::fabs(px), qy = std::fabs(py), qz = std::fabs(pz);
    const double error = roundings * float_epsilon *
                         std::max(WindowProjection::apply(projection.magnitude_x, qx, qy, qz),
                                  WindowProjection::apply(projection.magnitude_y, qx, qy, qz));
    const double s = error + fixed_slack;
    const bool usable = std::fabs(wx) < farthest && std::fabs(wy) < farthest &&
                        s < largest_slack;  // false for NaN too
    nodes.x[k] = usable ? static_cast<float>(wx) : 0.0f;
    nodes.y[k] = usable ? static_cast<float>(wy) : 0.0f;
    nodes.slack[k] = usable ? static_cast<float>(s) : -1.0f;
}

}  // namespace

void ProjectedNodes::project(const WindowProjection& projection, const float* xs, const float* ys,
                             const float* zs, int count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    x.resize(n);
    y.resize(n);
    slack.resize(n);
    for_node_ranges(count, [&](int begin, int end) {
        for (int i = begin; i < end; ++i)
            project_point(projection, xs[i], ys[i], zs[i], static_cast<std::size_t>(i), *this);
    });
}

void ProjectedNodes::project_interleaved(const WindowProjection& projection, const float* xyz,
                                         int count) {
    const auto n = static_cast<std::size_t>(std::max(count, 0));
    x.resize(n);
    y.resize(n);
    slack.resize(n);
    for (std::size_t k = 0; k < n; ++k)
        project_point(projection, xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2], k, *this);
}

}  // namespace kinor
