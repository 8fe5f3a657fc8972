// The deformation's loops over the nodes of cylindrical and spherical parts
// (see deform_nodes). They are compiled apart, without contraction into
// fused multiply-adds, so that every machine and every vector width gives
// the same bits as a node computed alone.
#pragma once

#include "engine/deform_frame.h"
#include "engine/rest_cache.h"

namespace kinor::deform_detail {

// The local coordinates and the output arrays, indexed by node.
struct Nodes {
    const float* c1;
    const float* c2;
    const float* c3;
    float* out_x;
    float* out_y;
    float* out_z;
};

// A node's global displacement S, indexed by node. A real slot gives its
// stored values (im_x null); a complex slot at the swing factor c + i s
// gives complex_component of its parts, worked out node by node inside
// the loops.
struct ShapeSource {
    const float* x;
    const float* y;
    const float* z;
    const float* im_x = nullptr;
    const float* im_y = nullptr;
    const float* im_z = nullptr;
    double c = 1.0;
    double s = 0.0;
};

// Moving frames (k != 0) of nodes begin..end of a part. The stored angles'
// sines and cosines come from the rest cache, or are worked out here when
// cache is null.
void deform_cylindrical(const PartFrame& p, const FrameScales& s, const Nodes& a,
                        const ShapeSource& shape, const RestCache* cache, int begin, int end);
void deform_spherical(const PartFrame& p, const FrameScales& s, const Nodes& a,
                      const ShapeSource& shape, const RestCache* cache, int begin, int end);

// The rest frame of a round part's nodes, from the cache's angles or, with
// angles null, from angles worked out here: what the cache holds.
void round_rest_positions(const PartFrame& p, const FrameScales& s, int type, const Nodes& a,
                          const RestCache* angles, int begin, int end);

// Sine and cosine of c[0..count) degrees into sine/cosine (count padded to
// the vector lanes; at most block_size).
void stored_angles(const float* c, int count, double* sine, double* cosine);

}  // namespace kinor::deform_detail
