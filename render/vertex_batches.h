// Drawing through GL 1.1 vertex arrays: the vertices of a whole pass are
// gathered into arrays that live from paint to paint (so a paint allocates
// nothing once they have grown to the model) and handed to GL in a few
// calls, instead of one call per vertex between glBegin and glEnd.
#pragma once

#include <cstddef>
#include <vector>

#include "render/color_map.h"

namespace kinor {

// Vertices handed to GL in one draw call at most, about 450 KiB of positions
// and colours. GL copies the client arrays a call uses, so each call's copy
// stays this size however large the model is, instead of one copy of the
// whole model's arrays per paint.
inline constexpr int chunk_vertices = 16384;

// Where an indexed chunk begins: its indices count from first_vertex.
struct IndexChunk {
    int first_vertex;
    int first_index;
};

// Vertices (x, y, z), optionally an RGBA colour each, and the index list of
// one primitive kind.
struct VertexBatch {
    std::vector<float> positions;
    std::vector<float> colors;
    std::vector<unsigned> indices;
    // Polylines: where each run of positions begins (a run of n vertices is
    // one GL_LINE_STRIP; its end is the next run's start).
    std::vector<int> run_starts;
    // Indexed batches: the chunks the indices fall in, in order.
    std::vector<IndexChunk> chunks;

    void clear() {
        positions.clear();
        colors.clear();
        indices.clear();
        run_starts.clear();
        chunks.clear();
    }
    // Before the vertices of a group whose indices stay among themselves (a
    // plane): opens a new chunk when the current one has chunk_vertices.
    void begin_index_group() {
        const int vertices = vertex_count();
        if (chunks.empty() || vertices - chunks.back().first_vertex >= chunk_vertices)
            chunks.push_back({vertices, static_cast<int>(indices.size())});
    }
    // Appends the index of vertex v (counted from the batch's start) within
    // the current chunk.
    void add_index(int v) {
        indices.push_back(
            static_cast<unsigned>(v - (chunks.empty() ? 0 : chunks.back().first_vertex)));
    }
    int vertex_count() const { return static_cast<int>(positions.size() / 3); }
    void add_vertex(float x, float y, float z) {
        positions.push_back(x);
        positions.push_back(y);
        positions.push_back(z);
    }
    void add_color(const Rgba& c) {
        colors.push_back(c.red);
        colors.push_back(c.green);
        colors.push_back(c.blue);
        colors.push_back(c.alpha);
    }
};

// The batch a drawing pass fills; one per kind of pass so that a pass can
// use one while another is still described (a line pass's merged runs).
enum class BatchSlot { lines, merged_lines, count };
VertexBatch& vertex_batch(BatchSlot slot);

// How draw_line_runs hands a batch's line strips (runs of three or more
// vertices) to GL; every way draws the same picture, pixel for pixel.
enum class LineStripCalls {
    // The quickest way here for the pass (see draw_line_runs).
    automatic,
    // One glDrawArrays per strip.
    one_call_each,
    // glMultiDrawArrays of the strips between two runs of single segments,
    // up to chunk_vertices of them a call; one call each where the context
    // has no glMultiDrawArrays.
    multi_draw,
    // glBegin/glEnd with the batch's vertices, single segments and strips.
    immediate,
};
void use_line_strip_calls(LineStripCalls calls);
LineStripCalls line_strip_calls_used();

// Looks glMultiDrawArrays up through `address_of` (the GL loader) for the
// current context, which must implement GL 1.4 for it to be used; without
// it (or before this is called) strips go one call each. Called at each
// surface set-up.
void resolve_line_draw_functions(void* (*address_of)(const char* name));
bool multi_draw_arrays_available();

// Draws the runs of batch.run_starts in order: runs of two vertices as
// GL_LINES (consecutive ones together, chunk_vertices a call), longer runs
// as GL_LINE_STRIP, shorter ones not at all, in the current colour. The
// strips go to GL as line_strip_calls_used() says; automatic picks
// glBegin/glEnd for smoothed lines (where the vertex-array path of Mesa's
// software rasteriser costs more per smoothed segment) and
// glMultiDrawArrays for aliased ones.
void draw_line_runs(const VertexBatch& batch);

// The whole batch as `mode` (GL_LINES, GL_POINTS), chunk_vertices a
// glDrawArrays call, in the current colour.
void draw_vertex_array(const VertexBatch& batch, unsigned mode);

// glDrawElements of batch.indices as `mode`, one call per chunk (the whole
// list when batch.chunks is empty), with the batch's colours when it has one
// per vertex, else in the current colour.
void draw_indexed(const VertexBatch& batch, unsigned mode);

}  // namespace kinor
