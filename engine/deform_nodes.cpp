#include "engine/deform_nodes.h"

#include <algorithm>
#include <cmath>

#include "engine/deform_loops.h"
#include "engine/rest_cache.h"
#include "model/complex_shapes.h"
#include "model/kinor_assert.h"

namespace kinor {

namespace {

using namespace deform_detail;

constexpr double step_base = zoom_step_base;

// The hot loops of most models; kept free of branches and calls so that
// they vectorise (KINOR_VECTOR_CLONES, engine/deform_frame.h).

KINOR_VECTOR_CLONES
void deform_cartesian(const PartFrame& part, const FrameScales& scales, int count,
                      const float* __restrict c1, const float* __restrict c2,
                      const float* __restrict c3, const float* __restrict sx,
                      const float* __restrict sy, const float* __restrict sz, float* __restrict ox,
                      float* __restrict oy, float* __restrict oz) {
    const CartesianMatrices m = cartesian_matrices(part, scales);
    for (int n = 0; n < count; ++n) {
        const double l1 = c1[n], l2 = c2[n], l3 = c3[n];
        const double d1 = sx[n], d2 = sy[n], d3 = sz[n];
        ox[n] = cartesian_output(m, 0, l1, l2, l3, d1, d2, d3);
        oy[n] = cartesian_output(m, 1, l1, l2, l3, d1, d2, d3);
        oz[n] = cartesian_output(m, 2, l1, l2, l3, d1, d2, d3);
    }
}

// The same for a complex slot: S = Re(phi z) worked out in the same loop.
KINOR_VECTOR_CLONES
void deform_cartesian_complex(const PartFrame& part, const FrameScales& scales, double zc,
                              double zs, int count, const float* __restrict c1,
                              const float* __restrict c2, const float* __restrict c3,
                              const float* __restrict rx, const float* __restrict ry,
                              const float* __restrict rz, const float* __restrict ix,
                              const float* __restrict iy, const float* __restrict iz,
                              float* __restrict ox, float* __restrict oy, float* __restrict oz) {
    const CartesianMatrices m = cartesian_matrices(part, scales);
    for (int n = 0; n < count; ++n) {
        const double l1 = c1[n], l2 = c2[n], l3 = c3[n];
        const double d1 = complex_component(rx[n], ix[n], zc, zs);
        const double d2 = complex_component(ry[n], iy[n], zc, zs);
        const double d3 = complex_component(rz[n], iz[n], zc, zs);
        ox[n] = cartesian_output(m, 0, l1, l2, l3, d1, d2, d3);
        oy[n] = cartesian_output(m, 1, l1, l2, l3, d1, d2, d3);
        oz[n] = cartesian_output(m, 2, l1, l2, l3, d1, d2, d3);
    }
}

// Cartesian nodes begin..end of a real slot or a complex one.
void cartesian_nodes(const PartFrame& p, const FrameScales& s, const Nodes& a,
                     const ShapeSource& shape, int begin, int end) {
    if (shape.im_x != nullptr) {
        deform_cartesian_complex(p, s, shape.c, shape.s, end - begin, a.c1 + begin, a.c2 + begin,
                                 a.c3 + begin, shape.x + begin, shape.y + begin, shape.z + begin,
                                 shape.im_x + begin, shape.im_y + begin, shape.im_z + begin,
                                 a.out_x + begin, a.out_y + begin, a.out_z + begin);
        return;
    }
    deform_cartesian(p, s, end - begin, a.c1 + begin, a.c2 + begin, a.c3 + begin, shape.x + begin,
                     shape.y + begin, shape.z + begin, a.out_x + begin, a.out_y + begin,
                     a.out_z + begin);
}

void copy_rest_positions(const RestCache& cache, const Nodes& a, int begin, int end) {
    std::copy(cache.rest_x.data() + begin, cache.rest_x.data() + end, a.out_x + begin);
    std::copy(cache.rest_y.data() + begin, cache.rest_y.data() + end, a.out_y + begin);
    std::copy(cache.rest_z.data() + begin, cache.rest_z.data() + end, a.out_z + begin);
}

FrameScales frame_scales(const AnimationModel& model, const ModuleScales& scales,
                         double zoom_exponent, double amplitude_exponent, double phase) {
    const double scene_scale = scales.scene_scale;
    FrameScales s{};
    s.g = output_scale(model, scene_scale);
    s.zoom = std::pow(step_base, zoom_exponent);
    const double amp = std::pow(step_base, amplitude_exponent);
    // Before the first normalisation the scale is 0 and every output is 0;
    // keep the displacement finite so no NaN reaches the arrays.
    s.k = scene_scale != 0.0 ? phase * amp / scene_scale : 0.0;
    s.f = model.slot_max_amplitude == 0.0f ? 1.0 : static_cast<double>(scales.shape_scale);
    return s;
}

int covered_nodes(const AnimationModel& model) {
    return std::min(model.node_count, model.allocated_node_count);
}

bool round_type(int type) { return type == coord_cylindrical || type == coord_spherical; }

// Every part's nodes through its type's loop, over all cores. With k = 0 (the
// rest frame) nothing moves: the round parts' nodes are their cached rest
// positions.
void deform_parts(const AnimationModel& model, const FrameScales& s, const Nodes& a,
                  const ShapeSource& shape) {
    const int node_limit = covered_nodes(model);
    const bool rest = s.k == 0.0;
    const RestCache* cache =
        rest ? rest_positions(model, node_limit, s.zoom, s.g) : rest_angles(model, node_limit);
    const int parts = std::min(model.part_count, max_parts);
    int begin = 0;
    for (int part = 0; part < parts && begin < node_limit; ++part) {
        const int count = model.part_node_count[part];
        if (count <= 0) continue;
        const int end = count > node_limit - begin ? node_limit : begin + count;
        const int type = model.part_coord_type[part];
        const PartFrame frame = part_frame(model, part, s.zoom);
        over_nodes(begin, end, [&](int from, int to) {
            if (rest && round_type(type)) {
                if (cache != nullptr)
                    copy_rest_positions(*cache, a, from, to);
                else
                    round_rest_positions(frame, s, type, a, nullptr, from, to);
            } else if (type == coord_cylindrical) {
                deform_cylindrical(frame, s, a, shape, cache, from, to);
            } else if (type == coord_spherical) {
                deform_spherical(frame, s, a, shape, cache, from, to);
            } else {
                cartesian_nodes(frame, s, a, shape, from, to);
            }
        });
        begin = end;
    }
}

bool has_output(const AnimationModel& model, const float* out_x, const float* out_y,
                const float* out_z) {
    return covered_nodes(model) > 0 && out_x && out_y && out_z && model.local_c1 &&
           model.local_c2 && model.local_c3;
}

// Slot offsets past the fourth slot would read beyond the shape arrays: the
// callers compute them from a slot index, so one outside is a fault.
bool slot_inside(const AnimationModel& model, int slot_offset) {
    return slot_offset >= 0 && slot_offset <= (shape_slot_count - 1) * model.allocated_node_count;
}

Nodes nodes_of(const AnimationModel& model, float* out_x, float* out_y, float* out_z) {
    return {model.local_c1.get(), model.local_c2.get(), model.local_c3.get(), out_x, out_y, out_z};
}

}  // namespace

void deform_nodes(const AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                  double amplitude_exponent, double phase, int slot_offset, float* out_x,
                  float* out_y, float* out_z) {
    if (!model.shape_x || !model.shape_y || !model.shape_z) return;
    KINOR_ASSERT(slot_inside(model, slot_offset));
    deform_nodes_by(model, scales, zoom_exponent, amplitude_exponent, phase,
                    model.shape_x.get() + slot_offset, model.shape_y.get() + slot_offset,
                    model.shape_z.get() + slot_offset, out_x, out_y, out_z);
}

void deform_nodes_by(const AnimationModel& model, const ModuleScales& scales, double zoom_exponent,
                     double amplitude_exponent, double phase, const float* shape_x,
                     const float* shape_y, const float* shape_z, float* out_x, float* out_y,
                     float* out_z) {
    if (!has_output(model, out_x, out_y, out_z) || !shape_x || !shape_y || !shape_z) return;
    deform_parts(model, frame_scales(model, scales, zoom_exponent, amplitude_exponent, phase),
                 nodes_of(model, out_x, out_y, out_z), ShapeSource{shape_x, shape_y, shape_z});
}

void deform_complex_nodes(const AnimationModel& model, const ModuleScales& scales,
                          double zoom_exponent, double amplitude_exponent, double c, double s,
                          int slot_offset, float* out_x, float* out_y, float* out_z) {
    if (!has_output(model, out_x, out_y, out_z) || !model.shape_x || !model.shape_y ||
        !model.shape_z)
        return;
    KINOR_ASSERT(slot_inside(model, slot_offset));
    if (model.node_count <= 0 || slot_offset % model.node_count != 0 ||
        !slot_is_complex(model, slot_offset / model.node_count))
        return;
    const ShapeSource shape{model.shape_x.get() + slot_offset,
                            model.shape_y.get() + slot_offset,
                            model.shape_z.get() + slot_offset,
                            model.shape_imag_x.get() + slot_offset,
                            model.shape_imag_y.get() + slot_offset,
                            model.shape_imag_z.get() + slot_offset,
                            c,
                            s};
    // Re(phi z) is the displacement at phase 1.
    deform_parts(model, frame_scales(model, scales, zoom_exponent, amplitude_exponent, 1.0),
                 nodes_of(model, out_x, out_y, out_z), shape);
}

void deform_nodes(const AnimationModel& model, double zoom_exponent, double amplitude_exponent,
                  double phase, int slot_offset, float* out_x, float* out_y, float* out_z) {
    deform_nodes(model, module_state().scales, zoom_exponent, amplitude_exponent, phase,
                 slot_offset, out_x, out_y, out_z);
}

}  // namespace kinor
