// Polylines of far more vertices than the view has pixels. GL
// smooths a line segment by segment (each becomes a quad about two pixels
// wide and half a pixel longer at each end), and that per-segment set-up is
// most of a paint's time once the segments are shorter than a pixel. With
// blending GL_ONE/GL_ZERO every fragment of a smoothed line takes the line's
// colour whatever its coverage, so the picture is the union of the
// segments' quads. Where a run of consecutive vertices stays close to a
// longer chord in window x, y and depth, and its segments run nearly along
// that chord, the chord's one quad covers the same pixels but for those
// whose centres lie within a fraction of a pixel of its edge; the vertices
// in between are left out, so GL smooths a few long segments instead of
// many tiny ones. Aliased lines one pixel wide are merged alike: GL lights
// the pixels whose centre diamonds a segment leaves, and a polyline of tiny
// segments leaves the diamonds its path leaves, so the chord lights the
// same pixels but where the path passes within a fraction of a pixel of a
// diamond's corner or edge (about 1 % of the lit pixels, each beside one
// lit in both pictures). The depth merged lines leave differs a little from the
// unmerged segments' (a pixel of those keeps the nearest of the quads
// overlapping it), so only a pass that nothing later is depth-tested
// against is merged (see LaterPasses in structure_drawing.h).
#pragma once

#include <optional>

#include "render/vertex_batches.h"
#include "render/window_projection.h"

namespace kinor {

// How far a merged run may stray from its chord.
struct MergeTolerance {
    // A left-out vertex's distance from the chord, in pixels.
    float across = 1.0f / 32.0f;
    // The sine of the angle between a left-out segment and the chord: the
    // corner of a segment's quad turned by that much reaches up to half a
    // pixel (its end cap) times the sine beyond the chord's quad.
    float turn = 0.125f;
    // A left-out vertex's window depth against the chord's there (depth
    // range 0 to 1): the lines keep their depth against what was drawn
    // before them (node markers, plane outlines).
    float depth = 1.0f / 65536.0f;
};

// The window projection for merging, when the current GL state draws
// lines that merging leaves alike: smoothed or aliased, one pixel wide,
// not stippled, blending off or GL_ONE/GL_ZERO, and an affine projection
// (none with a perspective view).
std::optional<WindowProjection> line_merging_projection();

// Leaves out the vertices of one run of `count` vertices (x, y, z each at
// `positions`) that lie along a chord between two kept ones, within
// `tolerance` at `projection`: the kept vertices are moved to the front in
// their order and their number returned. The first and the last vertex are
// always kept, so are vertices too far out of the window to place, and
// those next to them.
int merge_run(float* positions, int count, const WindowProjection& projection,
              const MergeTolerance& tolerance = {});

// The runs of `batch` merged into `merged` (positions and run starts, each
// run on its own) when the batch's segments average under a pixel at
// `projection`; false, and `merged` untouched, otherwise. `batch`'s
// positions are used as the work space and left in disorder. Long batches
// are merged on several threads; nothing is allocated once the arrays have
// grown.
bool merge_sub_pixel_runs(const WindowProjection& projection, VertexBatch& batch,
                          VertexBatch& merged, const MergeTolerance& tolerance = {});

}  // namespace kinor
