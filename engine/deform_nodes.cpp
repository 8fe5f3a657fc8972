#include "engine/deform_nodes.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>

#include "engine/vector_math.h"
#include "model/spherical_azimuth.h"

namespace kinor {

namespace {

constexpr double pi = 3.14159265358979323846;  // 4 * atan(1)
constexpr double degree = pi / 180.0;
constexpr double tolerance = 1e-6;
constexpr double step_base = 1.05;

// Scales shared by every node of one call.
struct FrameScales {
    double g;     // output scale: scene_scale, halved in the multi-view layouts
    double zoom;  // geometry scale
    double k;     // displacement factor: phase * amp / scene_scale
    double f;     // puts a stored radius into the units of the scaled shapes
};

// What is constant over one part: its rotation and the centred, zoomed origin.
struct PartFrame {
    double r[3][3];  // r[row][column], global = origin + R * local
    double base[3];  // zoom * origin - zoom * first_center
};

struct NodeArrays {
    const float* c1;
    const float* c2;
    const float* c3;
    const float* sx;  // already offset to the slot
    const float* sy;
    const float* sz;
    float* out_x;
    float* out_y;
    float* out_z;
};

PartFrame part_frame(const AnimationModel& model, int part, double zoom) {
    PartFrame frame{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            frame.r[row][column] = model.part_matrix[row][column][part];
    frame.base[0] = zoom * model.part_origin_x[part] - zoom * model.first_center[0];
    frame.base[1] = zoom * model.part_origin_y[part] - zoom * model.first_center[1];
    frame.base[2] = zoom * model.part_origin_z[part] - zoom * model.first_center[2];
    return frame;
}

// Global displacement S turned into the part's axes: d = R^T * S.
inline void local_displacement(const PartFrame& p, double sx, double sy, double sz, double& dx,
                               double& dy, double& dz) {
    dx = p.r[0][0] * sx + p.r[1][0] * sy + p.r[2][0] * sz;
    dy = p.r[0][1] * sx + p.r[1][1] * sy + p.r[2][1] * sz;
    dz = p.r[0][2] * sx + p.r[1][2] * sy + p.r[2][2] * sz;
}

// Local Cartesian position l back to global, centred and scaled.
inline void store(const PartFrame& p, double g, double l1, double l2, double l3,
                  const NodeArrays& a, int n) {
    a.out_x[n] =
        static_cast<float>(g * (p.base[0] + p.r[0][0] * l1 + p.r[0][1] * l2 + p.r[0][2] * l3));
    a.out_y[n] =
        static_cast<float>(g * (p.base[1] + p.r[1][0] * l1 + p.r[1][1] * l2 + p.r[1][2] * l3));
    a.out_z[n] =
        static_cast<float>(g * (p.base[2] + p.r[2][0] * l1 + p.r[2][1] * l2 + p.r[2][2] * l3));
}

// The hot loop of most models; kept free of branches and calls so that it
// vectorises. The clones let machines with wider vector units use them while
// the library still runs everywhere.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void deform_cartesian(const PartFrame& part, const FrameScales& scales, int count,
                      const float* __restrict c1, const float* __restrict c2,
                      const float* __restrict c3, const float* __restrict sx,
                      const float* __restrict sy, const float* __restrict sz,
                      float* __restrict ox, float* __restrict oy, float* __restrict oz) {
    // The node's output is linear in its local position and its shape:
    // out = g * (base + zoom * R * c + k * R * R^T * S). Folding the constant
    // matrices once per part halves the work per node.
    double position[3][3], shape[3][3], offset[3];
    for (int row = 0; row < 3; ++row) {
        offset[row] = scales.g * part.base[row];
        for (int column = 0; column < 3; ++column) {
            position[row][column] = scales.g * scales.zoom * part.r[row][column];
            double rrt = 0.0;  // (R * R^T)[row][column]
            for (int i = 0; i < 3; ++i) rrt += part.r[row][i] * part.r[column][i];
            shape[row][column] = scales.g * scales.k * rrt;
        }
    }
    for (int n = 0; n < count; ++n) {
        const double l1 = c1[n], l2 = c2[n], l3 = c3[n];
        const double d1 = sx[n], d2 = sy[n], d3 = sz[n];
        ox[n] = static_cast<float>(offset[0] + position[0][0] * l1 + position[0][1] * l2 +
                                   position[0][2] * l3 + shape[0][0] * d1 + shape[0][1] * d2 +
                                   shape[0][2] * d3);
        oy[n] = static_cast<float>(offset[1] + position[1][0] * l1 + position[1][1] * l2 +
                                   position[1][2] * l3 + shape[1][0] * d1 + shape[1][1] * d2 +
                                   shape[1][2] * d3);
        oz[n] = static_cast<float>(offset[2] + position[2][0] * l1 + position[2][1] * l2 +
                                   position[2][2] * l3 + shape[2][0] * d1 + shape[2][1] * d2 +
                                   shape[2][2] * d3);
    }
}

// The round systems run their trigonometry over blocks of nodes, so that
// the vector routines do it a few lanes at a time. Blocks live on the stack.
constexpr int block_size = 128;

int padded_count(int count) {
    return (count + vector_math_lanes - 1) / vector_math_lanes * vector_math_lanes;
}

// Clears the padding after count so the vector routines see finite values.
void pad(double* values, int count) {
    for (int i = count; i < padded_count(count); ++i) values[i] = 0.0;
}

// Cylindrical nodes (radius, angle in degrees, axial coordinate): radius and
// angle are interpolated between rest and displaced position, so rings swing
// along arcs. The angle step is asin of the tangential displacement over the
// scaled radius, a quarter turn at most, and is weighted by the stored radius.
void deform_cylindrical(const PartFrame& p, const FrameScales& s, const NodeArrays& a, int begin,
                        int end) {
    alignas(32) double theta0[block_size], sin0[block_size], cos0[block_size];
    alignas(32) double ratio[block_size], step[block_size];
    alignas(32) double radius[block_size], theta[block_size], axial[block_size];
    alignas(32) double sin_t[block_size], cos_t[block_size];

    for (int first = begin; first < end; first += block_size) {
        const int count = std::min(block_size, end - first);
        const int padded = padded_count(count);
        for (int i = 0; i < count; ++i) theta0[i] = a.c2[first + i] * degree;
        pad(theta0, count);
        sincos_array(theta0, sin0, cos0, padded);

        if (s.k == 0.0) {  // phase 0: every step is multiplied away
            for (int i = 0; i < count; ++i) {
                const int n = first + i;
                const double r = s.zoom * a.c1[n];
                store(p, s.g, r * cos0[i], r * sin0[i], s.zoom * a.c3[n], a, n);
            }
            continue;
        }

        // Tangential ratio t; asin is taken only where |t| < 1 and the radius is not 0.
        for (int i = 0; i < count; ++i) {
            const int n = first + i;
            double dx, dy, dz;
            local_displacement(p, a.sx[n], a.sy[n], a.sz[n], dx, dy, dz);
            const double rho = a.c1[n] * s.f;
            const bool has_radius = a.c1[n] != 0.0f && rho != 0.0;
            ratio[i] = has_radius ? (dy * cos0[i] - dx * sin0[i]) / rho : 0.0;
            step[i] = std::fabs(ratio[i]) < 1.0 ? ratio[i] : 0.0;
            axial[i] = dz;
        }
        pad(step, count);
        asin_array(step, step, padded);

        for (int i = 0; i < count; ++i) {
            const int n = first + i;
            double dx, dy, dz;
            local_displacement(p, a.sx[n], a.sy[n], a.sz[n], dx, dy, dz);
            const double r0 = a.c1[n];
            const double rho = r0 * s.f;
            const double t = ratio[i];
            double angle = step[i], cos_angle = 1.0;  // cos(asin t) = sqrt(1 - t^2)
            if (std::fabs(t) >= 1.0) {
                angle = t > 0.0 ? pi / 2.0 : -pi / 2.0;
                cos_angle = 0.0;
            } else if (t != 0.0) {
                cos_angle = std::sqrt(1.0 - t * t);
            }
            double radial = rho + dx * cos0[i] + dy * sin0[i] - rho * cos_angle;
            if (std::fabs(radial) < tolerance) radial = 0.0;
            // A node without local y displacement keeps its angle, whatever t was.
            if (std::fabs(dy) < tolerance) angle = 0.0;
            radius[i] = s.zoom * r0 + s.k * radial;
            theta[i] = theta0[i] + s.k * r0 * angle;
            axial[i] = s.zoom * a.c3[n] + s.k * axial[i];
        }
        pad(theta, count);
        sincos_array(theta, sin_t, cos_t, padded);
        for (int i = 0; i < count; ++i)
            store(p, s.g, radius[i] * cos_t[i], radius[i] * sin_t[i], axial[i], a, first + i);
    }
}

// Spherical nodes (radius, polar angle from local z, azimuth, in degrees):
// radius and both angles are interpolated towards the displaced point. The
// displaced azimuth is taken on the same turn as the stored one (within pi of
// it), so a node near the 0/360 seam, or stored outside 0..360, moves by its
// small step instead of sweeping round the whole circle.
void deform_spherical(const PartFrame& p, const FrameScales& s, double phase, const NodeArrays& a,
                      int begin, int end) {
    alignas(32) double theta[block_size], phi[block_size];
    alignas(32) double sin_t[block_size], cos_t[block_size], sin_p[block_size], cos_p[block_size];
    alignas(32) double x1[block_size], y1[block_size], z1[block_size], across[block_size];
    alignas(32) double theta1[block_size], phi1[block_size], radius[block_size];

    // At phase 0 nothing moves; with k = 0 every step would be multiplied away.
    const bool moving = phase != 0.0 && s.k != 0.0;
    for (int first = begin; first < end; first += block_size) {
        const int count = std::min(block_size, end - first);
        const int padded = padded_count(count);
        for (int i = 0; i < count; ++i) {
            theta[i] = a.c2[first + i] * degree;
            phi[i] = a.c3[first + i] * degree;
            radius[i] = s.zoom * a.c1[first + i];
        }
        pad(theta, count);
        pad(phi, count);
        sincos_array(theta, sin_t, cos_t, padded);
        sincos_array(phi, sin_p, cos_p, padded);

        if (moving) {
            for (int i = 0; i < count; ++i) {
                const int n = first + i;
                double dx, dy, dz;
                local_displacement(p, a.sx[n], a.sy[n], a.sz[n], dx, dy, dz);
                const double rho_f = s.f * a.c1[n];
                x1[i] = rho_f * sin_t[i] * cos_p[i] + dx;
                y1[i] = rho_f * sin_t[i] * sin_p[i] + dy;
                z1[i] = rho_f * cos_t[i] + dz;
                across[i] = std::sqrt(x1[i] * x1[i] + y1[i] * y1[i]);
            }
            pad(across, count);
            pad(x1, count);
            pad(y1, count);
            pad(z1, count);
            atan2_array(across, z1, theta1, padded);
            atan2_array(y1, x1, phi1, padded);

            for (int i = 0; i < count; ++i) {
                const double rho0 = a.c1[first + i];
                const double rho_f = s.f * rho0;
                double radial = std::sqrt(across[i] * across[i] + z1[i] * z1[i]) - rho_f;
                if (std::fabs(radial) < tolerance) radial = 0.0;
                double polar = theta1[i];
                if (std::fabs(polar - theta[i]) < tolerance) polar = theta[i];
                const double azimuth_step = azimuth_change(phi[i], phi1[i]);
                radius[i] += s.k * radial;
                theta[i] += s.k * (polar - theta[i]);
                phi[i] += s.k * azimuth_step;
            }
            sincos_array(theta, sin_t, cos_t, padded);
            sincos_array(phi, sin_p, cos_p, padded);
        }

        for (int i = 0; i < count; ++i) {
            const double rho = radius[i];
            store(p, s.g, rho * sin_t[i] * cos_p[i], rho * sin_t[i] * sin_p[i], rho * cos_t[i], a,
                  first + i);
        }
    }
}

// Nodes are independent of each other, so a part's range is cut into pieces
// deformed on all cores; below two pieces' worth the threads cost more than
// they save. Every node's result is the same whoever computes it.
constexpr int parallel_grain = 16384;

template <typename Deform>
void over_nodes(int begin, int end, const Deform& deform) {
    if (end - begin < 2 * parallel_grain) {
        deform(begin, end);
        return;
    }
    tbb::parallel_for(
        tbb::blocked_range<int>(begin, end, parallel_grain),
        [&](const tbb::blocked_range<int>& piece) { deform(piece.begin(), piece.end()); });
}

}  // namespace

void deform_nodes(const AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                  double amplitude_exponent, double phase, int slot_offset, float* out_x,
                  float* out_y, float* out_z) {
    if (!model.shape_x || !model.shape_y || !model.shape_z) return;
    // Slot offsets past the fourth slot would read beyond the shape arrays.
    if (slot_offset < 0 || slot_offset > (shape_slot_count - 1) * model.allocated_node_count)
        return;
    deform_nodes_by(model, scales, zoom_exponent, amplitude_exponent, phase,
                    model.shape_x.get() + slot_offset, model.shape_y.get() + slot_offset,
                    model.shape_z.get() + slot_offset, out_x, out_y, out_z);
}

void deform_nodes_by(const AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                     double amplitude_exponent, double phase, const float* shape_x,
                     const float* shape_y, const float* shape_z, float* out_x, float* out_y,
                     float* out_z) {
    const int node_limit = std::min(model.node_count, model.allocated_node_count);
    if (node_limit <= 0 || !out_x || !out_y || !out_z) return;
    if (!model.local_c1 || !model.local_c2 || !model.local_c3 || !shape_x || !shape_y || !shape_z)
        return;

    const double scene_scale = scales.scene_scale;
    FrameScales s{};
    s.g = (model.layout == layout_multi_mode || model.layout == layout_projections)
              ? scene_scale * 0.5
              : scene_scale;
    s.zoom = std::pow(step_base, zoom_exponent);
    const double amp = std::pow(step_base, amplitude_exponent);
    // Before the first normalisation the scale is 0 and every output is 0;
    // keep the displacement finite so no NaN reaches the arrays.
    s.k = scene_scale != 0.0 ? phase * amp / scene_scale : 0.0;
    s.f = model.slot_max_amplitude == 0.0f ? 1.0 : static_cast<double>(scales.shape_scale);

    const NodeArrays arrays{model.local_c1.get(),
                            model.local_c2.get(),
                            model.local_c3.get(),
                            shape_x,
                            shape_y,
                            shape_z,
                            out_x,
                            out_y,
                            out_z};

    const int parts = std::min(model.part_count, max_parts);
    int begin = 0;
    for (int part = 0; part < parts && begin < node_limit; ++part) {
        const int count = model.part_node_count[part];
        if (count <= 0) continue;
        const int end = count > node_limit - begin ? node_limit : begin + count;
        const PartFrame frame = part_frame(model, part, s.zoom);
        switch (model.part_coord_type[part]) {
            case coord_cylindrical:
                over_nodes(begin, end, [&](int from, int to) {
                    deform_cylindrical(frame, s, arrays, from, to);
                });
                break;
            case coord_spherical:
                over_nodes(begin, end, [&](int from, int to) {
                    deform_spherical(frame, s, phase, arrays, from, to);
                });
                break;
            default:
                over_nodes(begin, end, [&](int from, int to) {
                    deform_cartesian(frame, s, to - from, arrays.c1 + from, arrays.c2 + from,
                                     arrays.c3 + from, arrays.sx + from, arrays.sy + from,
                                     arrays.sz + from, out_x + from, out_y + from, out_z + from);
                });
                break;
        }
        begin = end;
    }
}

void deform_nodes(const AnimationModel& model, double zoom_exponent, double amplitude_exponent,
                  double phase, int slot_offset, float* out_x, float* out_y, float* out_z) {
    deform_nodes(model, module_state().scales, zoom_exponent, amplitude_exponent, phase,
                 slot_offset, out_x, out_y, out_z);
}

}  // namespace kinor
