#include "engine/deform_loops.h"

#include <algorithm>
#include <cmath>

#include "engine/vector_math.h"
#include "model/spherical_azimuth.h"

// The per-node loops are kept free of branches and calls so that they
// vectorise (KINOR_VECTOR_CLONES, engine/deform_frame.h).

namespace kinor::deform_detail {

namespace {

constexpr double tolerance = 1e-6;

// Global displacement S turned into the part's axes: d = R^T * S.
inline void local_displacement(const PartFrame& p, double sx, double sy, double sz, double& dx,
                               double& dy, double& dz) {
    dx = p.r[0][0] * sx + p.r[1][0] * sy + p.r[2][0] * sz;
    dy = p.r[0][1] * sx + p.r[1][1] * sy + p.r[2][1] * sz;
    dz = p.r[0][2] * sx + p.r[1][2] * sy + p.r[2][2] * sz;
}

}  // namespace

void stored_angles(const float* c, int count, double* sine, double* cosine) {
    alignas(32) double angle[block_size];
    for (int i = 0; i < count; ++i) angle[i] = c[i] * degree;
    pad(angle, count);
    sincos_array(angle, sine, cosine, padded_count(count));
}

namespace {

// Node i of a block's displacement component: the slot's value, or a
// complex slot's Re(phi z).
template <bool Complex>
inline double shape_at(const float* __restrict re, const float* __restrict im, double c, double s,
                       int i) {
    if constexpr (Complex)
        return complex_component(re[i], im[i], c, s);
    else
        return re[i];
}

}  // namespace

// Cylindrical nodes (radius, angle in degrees, axial coordinate): radius and
// angle are interpolated between rest and displaced position, so rings swing
// along arcs. The angle step is asin of the tangential displacement over the
// scaled radius, a quarter turn at most, and is weighted by the stored radius.
template <bool Complex>
[[gnu::always_inline]] inline void cylindrical_nodes(const PartFrame& p, const FrameScales& s,
                                                     const Nodes& a, const ShapeSource& shape,
                                                     const RestCache* cache, int begin, int end) {
    alignas(32) double own_sin[block_size], own_cos[block_size];
    alignas(32) double dx[block_size], dy[block_size], dz[block_size];
    alignas(32) double ratio[block_size], step[block_size];
    alignas(32) double radius[block_size], theta[block_size], axial[block_size];
    alignas(32) double sin_t[block_size], cos_t[block_size];

    for (int first = begin; first < end; first += block_size) {
        const int count = std::min(block_size, end - first);
        const int padded = padded_count(count);
        const double* __restrict sin0 = own_sin;
        const double* __restrict cos0 = own_cos;
        if (cache != nullptr) {
            sin0 = cache->sin_a.data() + first;
            cos0 = cache->cos_a.data() + first;
        } else {
            stored_angles(a.c2 + first, count, own_sin, own_cos);
        }
        const float* __restrict sx = shape.x + first;
        const float* __restrict sy = shape.y + first;
        const float* __restrict sz = shape.z + first;
        const float* __restrict ix = Complex ? shape.im_x + first : nullptr;
        const float* __restrict iy = Complex ? shape.im_y + first : nullptr;
        const float* __restrict iz = Complex ? shape.im_z + first : nullptr;
        const double zc = shape.c, zs = shape.s;
        const float* __restrict c1 = a.c1 + first;
        const float* __restrict c2 = a.c2 + first;
        const float* __restrict c3 = a.c3 + first;

        // Tangential ratio t; asin is taken only where |t| < 1 and the radius is not 0.
        for (int i = 0; i < count; ++i) {
            local_displacement(p, shape_at<Complex>(sx, ix, zc, zs, i),
                               shape_at<Complex>(sy, iy, zc, zs, i),
                               shape_at<Complex>(sz, iz, zc, zs, i), dx[i], dy[i], dz[i]);
            const double rho = c1[i] * s.f;
            const bool has_radius = (c1[i] != 0.0f) & (rho != 0.0);
            const double tangential = dy[i] * cos0[i] - dx[i] * sin0[i];
            const double t = tangential / (has_radius ? rho : 1.0);
            ratio[i] = has_radius ? t : 0.0;
            step[i] = std::fabs(ratio[i]) < 1.0 ? ratio[i] : 0.0;
        }
        pad(step, count);
        asin_array(step, step, padded);

        for (int i = 0; i < count; ++i) {
            const double r0 = c1[i];
            const double rho = r0 * s.f;
            const double t = ratio[i];
            // cos(asin t) = sqrt(1 - t^2); from |t| = 1 on the step is a quarter turn.
            const bool quarter = std::fabs(t) >= 1.0;
            const double root = std::sqrt(1.0 - t * t);
            double angle = quarter ? (t > 0.0 ? pi / 2.0 : -pi / 2.0) : step[i];
            const double cos_angle = quarter ? 0.0 : root;
            double radial = rho + dx[i] * cos0[i] + dy[i] * sin0[i] - rho * cos_angle;
            radial = std::fabs(radial) < tolerance ? 0.0 : radial;
            // A node without local y displacement keeps its angle, whatever t was.
            angle = std::fabs(dy[i]) < tolerance ? 0.0 : angle;
            radius[i] = s.zoom * r0 + s.k * radial;
            theta[i] = c2[i] * degree + s.k * r0 * angle;
            axial[i] = s.zoom * c3[i] + s.k * dz[i];
        }
        pad(theta, count);
        sincos_array(theta, sin_t, cos_t, padded);
        for (int i = 0; i < count; ++i)
            store(p, s.g, radius[i] * cos_t[i], radius[i] * sin_t[i], axial[i], a.out_x + first,
                  a.out_y + first, a.out_z + first, i);
    }
}

// The displaced point P1 = f * rho0 * (unit vector of the stored angles) + d
// of every spherical node of a block, and sqrt(P1x^2 + P1y^2). The pointers
// are parameters so that the compiler takes them as not overlapping, which
// keeps the loop vectorised.
template <bool Complex>
[[gnu::always_inline]] inline void displaced_points(
    const PartFrame& p, double f, double zc, double zs, int count, const float* __restrict c1,
    const double* __restrict sin_t0, const double* __restrict cos_t0,
    const double* __restrict sin_p0, const double* __restrict cos_p0, const float* __restrict sx,
    const float* __restrict sy, const float* __restrict sz, const float* __restrict ix,
    const float* __restrict iy, const float* __restrict iz, double* __restrict x1,
    double* __restrict y1, double* __restrict z1, double* __restrict across) {
    for (int i = 0; i < count; ++i) {
        double dx, dy, dz;
        local_displacement(p, shape_at<Complex>(sx, ix, zc, zs, i),
                           shape_at<Complex>(sy, iy, zc, zs, i),
                           shape_at<Complex>(sz, iz, zc, zs, i), dx, dy, dz);
        const double rho_f = f * c1[i];
        x1[i] = rho_f * sin_t0[i] * cos_p0[i] + dx;
        y1[i] = rho_f * sin_t0[i] * sin_p0[i] + dy;
        z1[i] = rho_f * cos_t0[i] + dz;
        across[i] = std::sqrt(x1[i] * x1[i] + y1[i] * y1[i]);
    }
}

// Spherical nodes (radius, polar angle from local z, azimuth, in degrees):
// radius and both angles are interpolated towards the displaced point. The
// displaced azimuth is taken on the same turn as the stored one (within pi
// of it), so a node near the 0/360 seam, or stored outside 0..360, moves by
// its small step instead of sweeping round the whole circle.
template <bool Complex>
[[gnu::always_inline]] inline void spherical_nodes(const PartFrame& p, const FrameScales& s,
                                                   const Nodes& a, const ShapeSource& shape,
                                                   const RestCache* cache, int begin, int end) {
    alignas(32) double own_sin_t[block_size], own_cos_t[block_size];
    alignas(32) double own_sin_p[block_size], own_cos_p[block_size];
    alignas(32) double theta[block_size], phi[block_size];
    alignas(32) double sin_t[block_size], cos_t[block_size], sin_p[block_size], cos_p[block_size];
    alignas(32) double x1[block_size], y1[block_size], z1[block_size], across[block_size];
    alignas(32) double theta1[block_size], phi1[block_size], radius[block_size];

    for (int first = begin; first < end; first += block_size) {
        const int count = std::min(block_size, end - first);
        const int padded = padded_count(count);
        const double* __restrict sin_t0 = own_sin_t;
        const double* __restrict cos_t0 = own_cos_t;
        const double* __restrict sin_p0 = own_sin_p;
        const double* __restrict cos_p0 = own_cos_p;
        if (cache != nullptr) {
            sin_t0 = cache->sin_a.data() + first;
            cos_t0 = cache->cos_a.data() + first;
            sin_p0 = cache->sin_b.data() + first;
            cos_p0 = cache->cos_b.data() + first;
        } else {
            stored_angles(a.c2 + first, count, own_sin_t, own_cos_t);
            stored_angles(a.c3 + first, count, own_sin_p, own_cos_p);
        }
        const float* __restrict sx = shape.x + first;
        const float* __restrict sy = shape.y + first;
        const float* __restrict sz = shape.z + first;
        const float* __restrict ix = Complex ? shape.im_x + first : nullptr;
        const float* __restrict iy = Complex ? shape.im_y + first : nullptr;
        const float* __restrict iz = Complex ? shape.im_z + first : nullptr;
        const double zc = shape.c, zs = shape.s;
        const float* __restrict c1 = a.c1 + first;
        const float* __restrict c2 = a.c2 + first;
        const float* __restrict c3 = a.c3 + first;

        displaced_points<Complex>(p, s.f, zc, zs, count, c1, sin_t0, cos_t0, sin_p0, cos_p0, sx, sy,
                                  sz, ix, iy, iz, x1, y1, z1, across);
        pad(across, count);
        pad(x1, count);
        pad(y1, count);
        pad(z1, count);
        atan2_array(across, z1, theta1, padded);
        atan2_array(y1, x1, phi1, padded);

        for (int i = 0; i < count; ++i) {
            const double rho_f = s.f * c1[i];
            const double theta0 = c2[i] * degree, phi0 = c3[i] * degree;
            double radial = std::sqrt(across[i] * across[i] + z1[i] * z1[i]) - rho_f;
            radial = std::fabs(radial) < tolerance ? 0.0 : radial;
            const double polar = std::fabs(theta1[i] - theta0) < tolerance ? theta0 : theta1[i];
            radius[i] = s.zoom * c1[i] + s.k * radial;
            theta[i] = theta0 + s.k * (polar - theta0);
            phi[i] = phi0 + s.k * azimuth_change(phi0, phi1[i]);
        }
        pad(theta, count);
        pad(phi, count);
        sincos_array(theta, sin_t, cos_t, padded);
        sincos_array(phi, sin_p, cos_p, padded);

        for (int i = 0; i < count; ++i) {
            const double rho = radius[i];
            store(p, s.g, rho * sin_t[i] * cos_p[i], rho * sin_t[i] * sin_p[i], rho * cos_t[i],
                  a.out_x + first, a.out_y + first, a.out_z + first, i);
        }
    }
}

// One clone set per part type and shape kind.
KINOR_VECTOR_CLONES void cylindrical_real(const PartFrame& p, const FrameScales& s, const Nodes& a,
                                          const ShapeSource& shape, const RestCache* cache,
                                          int begin, int end) {
    cylindrical_nodes<false>(p, s, a, shape, cache, begin, end);
}
KINOR_VECTOR_CLONES void cylindrical_complex(const PartFrame& p, const FrameScales& s,
                                             const Nodes& a, const ShapeSource& shape,
                                             const RestCache* cache, int begin, int end) {
    cylindrical_nodes<true>(p, s, a, shape, cache, begin, end);
}
KINOR_VECTOR_CLONES void spherical_real(const PartFrame& p, const FrameScales& s, const Nodes& a,
                                        const ShapeSource& shape, const RestCache* cache, int begin,
                                        int end) {
    spherical_nodes<false>(p, s, a, shape, cache, begin, end);
}
KINOR_VECTOR_CLONES void spherical_complex(const PartFrame& p, const FrameScales& s, const Nodes& a,
                                           const ShapeSource& shape, const RestCache* cache,
                                           int begin, int end) {
    spherical_nodes<true>(p, s, a, shape, cache, begin, end);
}

void deform_cylindrical(const PartFrame& p, const FrameScales& s, const Nodes& a,
                        const ShapeSource& shape, const RestCache* cache, int begin, int end) {
    if (shape.im_x != nullptr)
        cylindrical_complex(p, s, a, shape, cache, begin, end);
    else
        cylindrical_real(p, s, a, shape, cache, begin, end);
}

void deform_spherical(const PartFrame& p, const FrameScales& s, const Nodes& a,
                      const ShapeSource& shape, const RestCache* cache, int begin, int end) {
    if (shape.im_x != nullptr)
        spherical_complex(p, s, a, shape, cache, begin, end);
    else
        spherical_real(p, s, a, shape, cache, begin, end);
}

void round_rest_positions(const PartFrame& p, const FrameScales& s, int type, const Nodes& a,
                          const RestCache* angles, int begin, int end) {
    alignas(32) double own_sin_t[block_size], own_cos_t[block_size];
    alignas(32) double own_sin_p[block_size], own_cos_p[block_size];
    for (int first = begin; first < end; first += block_size) {
        const int count = std::min(block_size, end - first);
        const bool spherical = type == coord_spherical;
        const double* sin_t = own_sin_t;
        const double* cos_t = own_cos_t;
        const double* sin_p = own_sin_p;
        const double* cos_p = own_cos_p;
        if (angles != nullptr) {
            sin_t = angles->sin_a.data() + first;
            cos_t = angles->cos_a.data() + first;
            if (spherical) {
                sin_p = angles->sin_b.data() + first;
                cos_p = angles->cos_b.data() + first;
            }
        } else {
            stored_angles(a.c2 + first, count, own_sin_t, own_cos_t);
            if (spherical) stored_angles(a.c3 + first, count, own_sin_p, own_cos_p);
        }
        for (int i = 0; i < count; ++i) {
            const int n = first + i;
            const double r = s.zoom * a.c1[n];
            if (spherical)
                store(p, s.g, r * sin_t[i] * cos_p[i], r * sin_t[i] * sin_p[i], r * cos_t[i],
                      a.out_x, a.out_y, a.out_z, n);
            else
                store(p, s.g, r * cos_t[i], r * sin_t[i], s.zoom * a.c3[n], a.out_x, a.out_y,
                      a.out_z, n);
        }
    }
}

}  // namespace kinor::deform_detail
