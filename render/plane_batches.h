// The planes of one drawing pass in vertex-array batches. The planes are
// split into blocks of consecutive planes whose batches are filled side by
// side on the cores and drawn in the planes' order, so the picture is that
// of one batch: each polygon fanned from its first point into triangles as
// GL_POLYGON is, each outline as the segments of its loop.
#pragma once

#include <optional>
#include <span>

#include "model/animation_model.h"
#include "render/color_map.h"
#include "render/vertex_batches.h"

namespace kinor {

struct ProjectedNodes;

// The points of plane j that lie inside the plane_points array.
std::span<const int> plane_points_of(const AnimationModel& model, int j);
// Planes the plane arrays hold (0 when one of them is missing).
int plane_count_in_arrays(const AnimationModel& model);

struct PlanePass {
    const float *xs = nullptr, *ys = nullptr, *zs = nullptr;  // node positions
    int node_limit = 0;                                       // nodes 1..node_limit exist
    const float* node_rgba = nullptr;  // map colours, RGBA per node; none: one colour
    bool own_colors = false;           // each plane in its own colour
    bool outlines = false;             // outlines, else filled planes
    // Filled planes: the triangles that light no pixel are left out.
    const ProjectedNodes* projected = nullptr;
};

// Fills the pass's batches and draws them (GL_LINES or GL_TRIANGLES).
// Returns the colour the last vertex of one glBegin/glEnd per plane would
// have left current, if any.
std::optional<Rgba> draw_plane_batches(const AnimationModel& model, const PlanePass& pass);

// The batches the last pass drew, in order.
std::span<const VertexBatch> plane_batches();

}  // namespace kinor
