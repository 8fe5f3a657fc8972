// The rest state of a model's cylindrical and spherical parts, kept between
// frames so that a frame works out only what its phase changes: the sine and
// cosine of every round node's stored angles, and the rest positions (the
// frame at phase 0) of the round parts' nodes.
//
// The cache records what it was worked out from (the local arrays, the part
// table, the zoom, the output scale of the layout and scene scale, the part
// frames and the first centre) and is worked out again when any of that
// differs. Code that rewrites the local coordinates in place calls
// invalidate_rest_cache (model/animation_model.h); allocating or releasing
// the node arrays does so already.
//
// The cache lives in the model it describes and is filled by deform_nodes;
// like the model's own frame arrays, one thread at a time deforms a model.
#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "model/animation_model.h"

namespace kinor {

// A per-node table, left uninitialised when made: the cache writes every
// entry the deformation reads.
template <typename T>
struct NodeTable {
    std::unique_ptr<T[]> values;
    std::size_t size = 0;

    T* data() { return values.get(); }
    const T* data() const { return values.get(); }
    void resize(std::size_t n) {
        if (n == size) return;
        values.reset();
        size = 0;
        if (n != 0) values = std::make_unique_for_overwrite<T[]>(n);
        size = n;
    }
};

struct RestCache {
    // The geometry the angles belong to.
    const float* c1 = nullptr;
    const float* c2 = nullptr;
    const float* c3 = nullptr;
    int nodes = 0;  // nodes covered by the parts, at most the allocated count
    int part_count = 0;
    std::array<int, max_parts> part_coord_type{};
    std::array<int, max_parts> part_node_count{};
    bool has_angles = false;
    // Per node n, for the nodes of round parts (other entries unused): sine
    // and cosine of the first stored angle (the cylindrical angle, the
    // spherical polar angle) and of the second (the spherical azimuth).
    NodeTable<double> sin_a, cos_a, sin_b, cos_b;

    // The view the rest positions were worked out for, bit for bit.
    double zoom = 0.0;
    double g = 0.0;
    std::array<std::array<std::array<float, max_parts>, 3>, 3> part_matrix{};
    std::array<float, max_parts> part_origin_x{}, part_origin_y{}, part_origin_z{};
    std::array<float, 3> first_center{};
    bool has_positions = false;
    NodeTable<float> rest_x, rest_y, rest_z;  // per node, round parts only
};

// The model's cache with the angles of its current geometry (nodes: the
// node count the parts cover), worked out first when missing or out of date;
// null when memory for it cannot be had (the caller then works the angles
// out itself).
const RestCache* rest_angles(const AnimationModel& model, int nodes);

// The same with the rest positions for zoom and output scale g as well.
const RestCache* rest_positions(const AnimationModel& model, int nodes, double zoom, double g);

}  // namespace kinor
