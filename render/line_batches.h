// The vertices of a line table's polylines for one drawing pass, gathered
// into a batch (positions and where each run starts) side by side on the
// cores when the table is long; the batch is the same as one gathered entry
// by entry.
#pragma once

#include <span>

#include "render/vertex_batches.h"

namespace kinor {

// Fills batch.positions and batch.run_starts with the drawable entries of
// `entries` (line_entry_drawable for the node range begin < |n| <= end and
// nodes up to node_limit) at xs/ys/zs: a run starts at the first entry and
// at every later negative one.
void fill_line_runs(std::span<const int> entries, int begin, int end, int node_limit,
                    const float* xs, const float* ys, const float* zs, VertexBatch& batch);

}  // namespace kinor
