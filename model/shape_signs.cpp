// The dominant-direction signs of the mode load and of a swinging complex
// slot.
#include "model/shape_signs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/complex_shapes.h"
#include "model/kinor_assert.h"
#include "model/model_files.h"
#include "model/node_ranges.h"
#include "model/number_stream.h"
#include "model/spherical_azimuth.h"

namespace kinor {

namespace {

using std::numbers::pi;
constexpr double negligible_change = 1e-6;

struct Components {
    double c[3];
};

// Change of (r, theta, phi) when a spherical point (angles in radians) moves
// by the local displacement l; changes below 1e-6 count as none. The azimuth
// changes as the deformation moves it (azimuth_change), so a node beside the
// 0/360 seam does not seem to turn almost a full circle.
Components spherical_change(double r, double theta, double phi, double l1, double l2, double l3) {
    const double px = r * std::sin(theta) * std::cos(phi) + l1;
    const double py = r * std::sin(theta) * std::sin(phi) + l2;
    const double pz = r * std::cos(theta) + l3;
    const double r2 = std::sqrt(px * px + py * py + pz * pz);
    const double theta2 = std::atan2(std::sqrt(px * px + py * py), pz);
    const auto significant = [](double v) { return std::fabs(v) < negligible_change ? 0.0 : v; };
    return {{significant(r2 - r), significant(theta2 - theta),
             azimuth_change(phi, std::atan2(py, px))}};
}

// Signed displacement components of one node in its part's own directions:
// global x, y, z (Cartesian), radial, tangential, axial (cylindrical), or the
// changes of r, theta, phi (spherical). a holds the node's numbers from its
// part file (angles in degrees).
Components directional(const AnimationModel& model, int part, int type, const double a[3],
                       double sx, double sy, double sz) {
    if (type == coord_cartesian) return {{sx, sy, sz}};
    const auto& m = model.part_matrix;
    const double l1 = m[0][0][part] * sx + m[1][0][part] * sy + m[2][0][part] * sz;
    const double l2 = m[0][1][part] * sx + m[1][1][part] * sy + m[2][1][part] * sz;
    const double l3 = m[0][2][part] * sx + m[1][2][part] * sy + m[2][2][part] * sz;
    if (type == coord_cylindrical) {
        const double theta = a[1] * pi / 180.0;
        const double ct = std::cos(theta), st = std::sin(theta);
        return {{ct * l1 + st * l2, ct * l2 - st * l1, l3}};
    }
    return spherical_change(a[0], a[1] * pi / 180.0, a[2] * pi / 180.0, l1, l2, l3);
}

// The numbers of a part's nodes as doubles, read again from its coordinate
// file; where that file no longer opens or ends early, the numbers kept from
// the geometry load stand in.
std::vector<double> part_numbers(const AnimationModel& model, int part, int first, int count) {
    std::vector<double> values(static_cast<std::size_t>(count) * 3);
    for (int i = 0; i < count; ++i) {
        values[3 * static_cast<std::size_t>(i)] = model.local_c1[first + i];
        values[3 * i + 1] = model.local_c2[first + i];
        values[3 * i + 2] = model.local_c3[first + i];
    }
    NumberStream in;
    if (!in.open(part_coordinate_path(model.base_path, part + 1))) return values;
    for (double& v : values)
        if (!in.read_double(v)) break;
    return values;
}

// The largest |component| of a run of nodes and which component it is
// (1..3); 0 while none was larger than zero. Within a run the first node and
// component of the largest value wins, and joined runs keep the left one on
// a tie, so the result is that of one pass in node order.
struct Dominant {
    double largest = 0.0;
    int direction = 0;
};

// The work per node of a part of coordinate type `type`.
NodeWork node_work_of(int type) {
    return type == coord_cartesian ? light_node_work : heavy_node_work;
}

template <class Directional>
Dominant dominant_direction(int count, const Directional& at, NodeWork work) {
    const auto over = [&](int begin, int end, Dominant found) {
        for (int i = begin; i < end; ++i) {
            const Components d = at(i);
            for (int k = 0; k < 3; ++k) {
                const double candidate = std::fabs(d.c[k]);
                if (found.largest < candidate) {
                    found.largest = candidate;
                    found.direction = k + 1;
                }
            }
        }
        return found;
    };
    return reduce_node_ranges(
        count, Dominant{}, over,
        [](const Dominant& left, const Dominant& right) {
            return right.largest > left.largest ? right : left;
        },
        work);
}

// Calls visit(p, type, first, count) for each part the sign passes work on:
// one with nodes inside the arrays' first `capacity` nodes and of a known
// coordinate type, its nodes [first, first + count). A part without nodes
// has nothing to sign (the parts after it do); a part of another type only
// moves `first` on; the parts past the arrays' end are left out.
template <class Visit>
void for_each_signed_part(const AnimationModel& model, int capacity, const Visit& visit) {
    KINOR_ASSERT(model.part_count >= 0 && model.part_count <= max_parts);
    int first = 0;
    for (int p = 0; p < model.part_count; ++p) {
        if (model.part_node_count[p] <= 0) continue;
        const int count = std::min(model.part_node_count[p], capacity - first);
        if (count <= 0) break;  // the arrays end here
        const int type = model.part_coord_type[p];
        if (type >= coord_cartesian && type <= coord_spherical) visit(p, type, first, count);
        first += count;
    }
}

}  // namespace

SlotSigns assign_slot_signs(AnimationModel& model, int s, int direction_in, PartNumbers& numbers) {
    KINOR_ASSERT(s >= 0 && s < shape_slot_count);
    const int n = model.node_count;
    // Nodes past the header's count have no shape in a slot; past the arrays, none at all.
    const int capacity = std::min(n, model.allocated_node_count);
    if (numbers.size() < static_cast<std::size_t>(model.part_count))
        numbers.resize(static_cast<std::size_t>(model.part_count));
    SlotSigns signs{direction_in, false, direction_in};
    int& direction = signs.direction_out;  // carried from part to part
    bool decided = false;                  // a part of this slot has set the direction
    const std::size_t slot = static_cast<std::size_t>(s) * static_cast<std::size_t>(n);
    for_each_signed_part(model, capacity, [&](int p, int type, int first, int count) {
        if (type != coord_cartesian && numbers[p].empty())
            numbers[p] = part_numbers(model, p, first, count);

        const double zero[3] = {0.0, 0.0, 0.0};
        const Dominant dominant = dominant_direction(
            count,
            [&](int i) {
                const std::size_t g = slot + static_cast<std::size_t>(first + i);
                const double* a =
                    type == coord_cartesian ? zero : &numbers[p][3 * static_cast<std::size_t>(i)];
                return directional(model, p, type, a, model.shape_x[g], model.shape_y[g],
                                   model.shape_z[g]);
            },
            node_work_of(type));
        if (dominant.direction != 0) {
            direction = dominant.direction;
            decided = true;
        } else if (!decided) {
            signs.uses_direction_in = true;
        }
        const int component = direction - 1;
        for_node_ranges(
            count,
            [&](int begin, int end) {
                for (int i = begin; i < end; ++i) {
                    const int node = first + i;
                    const std::size_t g = slot + static_cast<std::size_t>(node);
                    const double a[3] = {model.local_c1[node], model.local_c2[node],
                                         model.local_c3[node]};
                    const Components d = directional(model, p, type, a, model.shape_x[g],
                                                     model.shape_y[g], model.shape_z[g]);
                    model.shape_sign[g] = d.c[component] > 0.0 ? 1.0f : -1.0f;
                }
            },
            node_work_of(type));
    });
    // A slot no part of which decides passes the direction it got on.
    if (!decided) signs.uses_direction_in = true;
    return signs;
}

void assign_shape_signs(AnimationModel& model) {
    // Part file numbers of the curved parts, read once for all four slots.
    PartNumbers numbers;
    int direction = 1;  // carried from part to part and from slot to slot
    for (int s = 0; s < shape_slot_count; ++s)
        direction = assign_slot_signs(model, s, direction, numbers).direction_out;
}

void assign_signs_of_shape(const AnimationModel& model, const float* sx, const float* sy,
                           const float* sz, float* signs) {
    const int capacity = std::min(model.node_count, model.allocated_node_count);
    if (!sx || !sy || !sz || !signs || !model.local_c1) return;
    int direction = 1;  // carried from part to part, as in the load's pass
    for_each_signed_part(model, capacity, [&](int p, int type, int first, int count) {
        // Worked out twice (for the direction, then the signs) rather than
        // kept: this runs every frame, without memory of its own.
        const auto at = [&, first](int i) {
            const int node = first + i;
            const double a[3] = {model.local_c1[node], model.local_c2[node], model.local_c3[node]};
            return directional(model, p, type, a, sx[node], sy[node], sz[node]);
        };
        const Dominant dominant = dominant_direction(count, at, node_work_of(type));
        if (dominant.direction != 0) direction = dominant.direction;
        const int component = direction - 1;
        for_node_ranges(
            count,
            [&](int begin, int end) {
                for (int i = begin; i < end; ++i)
                    signs[first + i] = at(i).c[component] > 0.0 ? 1.0f : -1.0f;
            },
            node_work_of(type));
    });
}

}  // namespace kinor
