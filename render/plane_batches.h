// The planes of one drawing pass in vertex-array batches. The planes are
// split into blocks of consecutive planes whose batches are filled side by
// side on the cores and drawn in the planes' order, so the picture is that
// of one batch: each polygon fanned from its first point into triangles as
// GL_POLYGON is, each outline as the segments of its loop.
//
// What of a block does not change from frame to frame (which node each
// vertex is, where planes share corners, the triangles' or segments' index
// lists) is kept from pass to pass under a fingerprint of the block's plane
// arrays, and worked out again only for a block whose planes changed; a
// frame only gathers its vertices' positions and colours. Those go to GL a
// few blocks at a time in buffers that are filled again for the next few,
// so the memory a pass needs beyond the kept lists does not grow with the
// model.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>

#include "model/animation_model.h"
#include "render/color_map.h"
#include "render/vertex_batches.h"

namespace kinor {

struct WindowProjection;

// The points of plane j that lie inside the plane_points array.
std::span<const int> plane_points_of(const AnimationModel& model, int j);
// Planes the plane arrays hold (0 when one of them is missing).
int plane_count_in_arrays(const AnimationModel& model);

struct PlanePass {
    const float *xs = nullptr, *ys = nullptr, *zs = nullptr;  // node positions
    int node_limit = 0;                                       // nodes 1..node_limit exist
    // Map colours: writes the RGBA of each listed node (from 0) to rgba, four
    // floats a node; called on several threads at once. None: one colour.
    std::function<void(std::span<const int> nodes, float* rgba)> node_colors;
    bool own_colors = false;  // each plane in its own colour
    bool outlines = false;    // outlines, else filled planes
    // Filled planes: each plane carries its normal (plane_normal) for the
    // lighting, as one glNormal per plane gives it.
    bool shaded = false;
    // Filled planes: the triangles that light no pixel at this projection
    // are left out (the vertices placed in the window block by block).
    const WindowProjection* leave_out = nullptr;
};

// Fills the pass's batches and draws them (GL_LINES or GL_TRIANGLES).
// Returns the colour the last vertex of one glBegin/glEnd per plane would
// have left current, if any.
std::optional<Rgba> draw_plane_batches(const AnimationModel& model, const PlanePass& pass);

// What the last pass did: its blocks, how many of them had their kept
// lists worked out again (their planes, or the kind of pass, changed), and
// the indices it handed to GL (three a triangle, two a segment).
struct PlanePassCounts {
    int blocks = 0;
    int blocks_rebuilt = 0;
    std::size_t indices = 0;
};
PlanePassCounts last_plane_pass();

}  // namespace kinor
