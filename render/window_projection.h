// Where model points land in the window, worked out on the CPU, so that a
// pass can leave out filled triangles that cannot produce a fragment: GL
// samples a triangle at pixel centres only, and a triangle whose bounding
// box (widened by the error of GL's own arithmetic) holds no pixel centre
// lights no pixel and writes no depth. On a model of far more planes than
// the view has pixels most triangles are such, and GL's per-triangle set-up
// is most of a paint's time. Leaving them out changes no pixel.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace kinor {

// Beyond this far from the window's origin, in pixels, a node is left to GL.
inline constexpr double farthest_window_position = 16384.0;

// The model-to-window mapping of x and y (and window depth) when it is
// affine (w = 1, as an orthographic projection makes it): window = row .
// (x, y, z, 1). The magnitude rows are the same product over the factors'
// magnitudes; GL's error at a point is a small multiple of magnitude .
// |(x, y, z, 1)|.
struct WindowProjection {
    std::array<double, 4> row_x{}, row_y{}, row_depth{};
    std::array<double, 4> magnitude_x{}, magnitude_y{};

    // row . (x, y, z, 1): a window coordinate of the point, or with a
    // magnitude row and |x|, |y|, |z| the scale of GL's error there.
    static double apply(const std::array<double, 4>& row, double x, double y, double z) {
        return row[0] * x + row[1] * y + row[2] * z + row[3];
    }

    // From GL's column-major modelview and projection matrices, the
    // viewport (x, y, width, height) and the depth range (near, far); none
    // when either matrix leaves w depending on the point (a perspective
    // projection).
    static std::optional<WindowProjection> from_matrices(
        const std::array<float, 16>& modelview, const std::array<float, 16>& projection,
        const std::array<int, 4>& viewport, const std::array<double, 2>& depth_range = {0.0, 1.0});
    // From the GL context's current matrices, viewport and depth range.
    static std::optional<WindowProjection> from_gl_state();

    // The area in pixels of the window box of every `stride`-th of `count`
    // points (points that land far outside the window left out): an
    // estimate, for little work, of how much of the window a model takes.
    double sampled_box_area(const float* xs, const float* ys, const float* zs, int count,
                            int stride) const;
};

// Window positions of a pass's nodes with the uncertainty of each: GL works
// in single precision, so its position of a node may differ from this one by
// up to `slack` pixels. A node too far out for that bound to stay small is
// marked unusable, and triangles touching it are kept.
struct ProjectedNodes {
    std::vector<float> x, y, slack;  // per node; slack < 0: unusable

    void project(const WindowProjection& projection, const float* xs, const float* ys,
                 const float* zs, int count);
    // The same for `count` points given as x, y, z one after another, on
    // the calling thread.
    void project_interleaved(const WindowProjection& projection, const float* xyz, int count);
};

namespace window_projection_detail {

// floor(v) for |v| well below 32768 (window positions are kept within 16384).
inline int floor_small(float v) { return static_cast<int>(v + 32768.0f) - 32768; }

// Whether [lo, hi] holds no k + 0.5 for any integer k.
inline bool misses_centres(float lo, float hi) {
    return floor_small(hi - 0.5f) + floor_small(0.5f - lo) < 0;
}

}  // namespace window_projection_detail

// Whether the triangle of nodes a, b, c provably holds no pixel centre
// (x + 0.5, y + 0.5) and so draws nothing; false when in doubt. Inline: a
// pass tests every triangle.
inline bool triangle_misses_pixel_centres(const ProjectedNodes& nodes, int a, int b, int c) {
    using window_projection_detail::misses_centres;
    const auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b),
               ic = static_cast<std::size_t>(c);
    const float sa = nodes.slack[ia], sb = nodes.slack[ib], sc = nodes.slack[ic];
    if (sa < 0.0f || sb < 0.0f || sc < 0.0f) return false;
    const float s = std::max({sa, sb, sc});
    const float xa = nodes.x[ia], xb = nodes.x[ib], xc = nodes.x[ic];
    if (misses_centres(std::min({xa, xb, xc}) - s, std::max({xa, xb, xc}) + s)) return true;
    const float ya = nodes.y[ia], yb = nodes.y[ib], yc = nodes.y[ic];
    return misses_centres(std::min({ya, yb, yc}) - s, std::max({ya, yb, yc}) + s);
}

}  // namespace kinor
