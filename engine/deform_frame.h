// What the deformation and its rest cache share: the scales of one call,
// the constant frame of one part and the last step of every node, its local
// position turned back to global, centred and scaled. Both must compute a
// rest position with exactly the same operations, so they use these.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <numbers>

#include "engine/vector_math.h"
#include "model/animation_model.h"

// The deformation's per-node loops, compiled once more for x86-64-v3
// (AVX2, FMA): machines with wider vector units use those clones while the
// library still runs everywhere. Left out where the clones cannot be made
// (clang, AddressSanitizer's instrumented builds).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__)
#define KINOR_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define KINOR_VECTOR_CLONES
#endif

namespace kinor::deform_detail {

using std::numbers::pi;
inline constexpr double degree = pi / 180.0;

// Scales shared by every node of one call.
struct FrameScales {
    double g;     // output scale: scene_scale, halved in the multi-view and side-by-side layouts
    double zoom;  // geometry scale
    double k;     // displacement factor: phase * amp / scene_scale
    double f;     // puts a stored radius into the units of the scaled shapes
};

// What is constant over one part: its rotation and the centred, zoomed origin.
struct PartFrame {
    double r[3][3];  // r[row][column], global = origin + R * local
    double base[3];  // zoom * origin - zoom * first_center
};

// The output scale of the model's layout: halved where each sub-view has a
// quadrant or a half of the view.
inline double output_scale(const AnimationModel& model, double scene_scale) {
    return model.layout == layout_multi_mode || model.layout == layout_projections ||
                   model.layout == layout_side_by_side
               ? scene_scale * 0.5
               : scene_scale;
}

inline PartFrame part_frame(const AnimationModel& model, int part, double zoom) {
    PartFrame frame{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            frame.r[row][column] = model.part_matrix[row][column][part];
    frame.base[0] = zoom * model.part_origin_x[part] - zoom * model.first_center[0];
    frame.base[1] = zoom * model.part_origin_y[part] - zoom * model.first_center[1];
    frame.base[2] = zoom * model.part_origin_z[part] - zoom * model.first_center[2];
    return frame;
}

// Local Cartesian position l back to global, centred and scaled, into
// out_x/y/z[n].
inline void store(const PartFrame& p, double g, double l1, double l2, double l3, float* out_x,
                  float* out_y, float* out_z, int n) {
    out_x[n] =
        static_cast<float>(g * (p.base[0] + p.r[0][0] * l1 + p.r[0][1] * l2 + p.r[0][2] * l3));
    out_y[n] =
        static_cast<float>(g * (p.base[1] + p.r[1][0] * l1 + p.r[1][1] * l2 + p.r[1][2] * l3));
    out_z[n] =
        static_cast<float>(g * (p.base[2] + p.r[2][0] * l1 + p.r[2][1] * l2 + p.r[2][2] * l3));
}

// One component of a complex slot's displacement at the swing factor
// z = c + i s: Re(phi z) = Re(phi) c - Im(phi) s, kept in double.
inline double complex_component(float re, float im, double c, double s) { return re * c - im * s; }

// A Cartesian node's output is linear in its local position c and its
// shape S: out = g * (base + zoom * R * c + k * R * R^T * S). The constant
// matrices, folded once per part, halve the work per node.
struct CartesianMatrices {
    double position[3][3];  // g * zoom * R
    double shape[3][3];     // g * k * R * R^T
    double offset[3];       // g * base
};

inline CartesianMatrices cartesian_matrices(const PartFrame& part, const FrameScales& scales) {
    CartesianMatrices m{};
    for (int row = 0; row < 3; ++row) {
        m.offset[row] = scales.g * part.base[row];
        for (int column = 0; column < 3; ++column) {
            m.position[row][column] = scales.g * scales.zoom * part.r[row][column];
            double rrt = 0.0;  // (R * R^T)[row][column]
            for (int i = 0; i < 3; ++i) rrt += part.r[row][i] * part.r[column][i];
            m.shape[row][column] = scales.g * scales.k * rrt;
        }
    }
    return m;
}

// One output coordinate (row) of a Cartesian node.
inline float cartesian_output(const CartesianMatrices& m, int row, double l1, double l2, double l3,
                              double d1, double d2, double d3) {
    return static_cast<float>(m.offset[row] + m.position[row][0] * l1 + m.position[row][1] * l2 +
                              m.position[row][2] * l3 + m.shape[row][0] * d1 +
                              m.shape[row][1] * d2 + m.shape[row][2] * d3);
}

// The round systems run their trigonometry over blocks of nodes, so that
// the vector routines do it a few lanes at a time. Blocks live on the stack.
inline constexpr int block_size = 128;

inline int padded_count(int count) {
    return (count + vector_math_lanes - 1) / vector_math_lanes * vector_math_lanes;
}

// Clears the padding after count so the vector routines see finite values.
inline void pad(double* values, int count) {
    for (int i = count; i < padded_count(count); ++i) values[i] = 0.0;
}

// Nodes are independent of each other, so a part's range is cut into pieces
// worked on all cores; below two pieces' worth the threads cost more than
// they save. Every node's result is the same whoever computes it.
inline constexpr int parallel_grain = 16384;

template <typename Work>
void over_nodes(int begin, int end, const Work& work) {
    if (end - begin < 2 * parallel_grain) {
        work(begin, end);
        return;
    }
    tbb::parallel_for(
        tbb::blocked_range<int>(begin, end, parallel_grain),
        [&](const tbb::blocked_range<int>& piece) { work(piece.begin(), piece.end()); });
}

}  // namespace kinor::deform_detail
