#include "render/vertex_batches.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>

namespace kinor {

namespace {

// The vertex (and colour) array of a batch enabled for the calls in
// between; point_at aims the arrays at one vertex, so that a call's first
// vertex is its array start and GL copies only what the call uses.
class ArraysBound {
  public:
    ArraysBound(const VertexBatch& batch, bool with_colors)
        : batch_(batch), with_colors_(with_colors) {
        glEnableClientState(GL_VERTEX_ARRAY);
        if (with_colors_) glEnableClientState(GL_COLOR_ARRAY);
    }
    ~ArraysBound() {
        if (with_colors_) glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
    ArraysBound(const ArraysBound&) = delete;
    ArraysBound& operator=(const ArraysBound&) = delete;

    void point_at(int first_vertex) const {
        const auto v = static_cast<std::size_t>(first_vertex);
        glVertexPointer(3, GL_FLOAT, 0, batch_.positions.data() + v * 3);
        if (with_colors_) glColorPointer(4, GL_FLOAT, 0, batch_.colors.data() + v * 4);
    }
    // glDrawArrays of vertices [first, first + count) of the batch.
    void draw(unsigned mode, int first, int count) const {
        point_at(first);
        glDrawArrays(mode, 0, count);
    }

  private:
    const VertexBatch& batch_;
    bool with_colors_;
};

// Vertices [first, end) as `mode` in calls of at most chunk_vertices, each
// a whole number of primitives of `per_primitive` vertices.
void draw_in_chunks(const ArraysBound& bound, unsigned mode, int per_primitive, int first,
                    int end) {
    const int step = chunk_vertices - chunk_vertices % per_primitive;
    for (int at = first; at < end; at += step) bound.draw(mode, at, std::min(step, end - at));
}

}  // namespace

VertexBatch& vertex_batch(BatchSlot slot) {
    static std::array<VertexBatch, static_cast<std::size_t>(BatchSlot::count)> batches;
    return batches[static_cast<std::size_t>(slot)];
}

void draw_line_runs(const VertexBatch& batch) {
    const int vertices = batch.vertex_count();
    if (vertices < 2) return;
    const ArraysBound bound(batch, false);
    // Single segments wait in [pairs_begin, pairs_end) until a strip or the
    // end comes, so the drawing order stays that of the runs.
    int pairs_begin = 0, pairs_end = 0;
    auto flush_pairs = [&] {
        if (pairs_end > pairs_begin) draw_in_chunks(bound, GL_LINES, 2, pairs_begin, pairs_end);
        pairs_begin = pairs_end = 0;
    };
    const std::size_t runs = batch.run_starts.size();
    for (std::size_t r = 0; r < runs; ++r) {
        const int first = batch.run_starts[r];
        const int end = r + 1 < runs ? batch.run_starts[r + 1] : vertices;
        const int count = end - first;
        if (count == 2) {
            if (pairs_end != first) {
                flush_pairs();
                pairs_begin = first;
            }
            pairs_end = end;
        } else if (count > 2) {
            flush_pairs();
            // A strip stays one call: split, its joins could be drawn
            // differently.
            bound.draw(GL_LINE_STRIP, first, count);
        }
    }
    flush_pairs();
}

void draw_vertex_array(const VertexBatch& batch, unsigned mode) {
    const int vertices = batch.vertex_count();
    if (vertices == 0) return;
    const ArraysBound bound(batch, false);
    draw_in_chunks(bound, mode, mode == GL_LINES ? 2 : 1, 0, vertices);
}

void draw_indexed(const VertexBatch& batch, unsigned mode) {
    if (batch.indices.empty()) return;
    const bool with_colors = batch.colors.size() == batch.positions.size() / 3 * 4;
    const ArraysBound bound(batch, with_colors);
    const std::size_t chunks = batch.chunks.size();
    const int index_count = static_cast<int>(batch.indices.size());
    for (std::size_t c = 0; c < std::max<std::size_t>(chunks, 1); ++c) {
        const IndexChunk chunk = chunks == 0 ? IndexChunk{0, 0} : batch.chunks[c];
        const int end = c + 1 < chunks ? batch.chunks[c + 1].first_index : index_count;
        if (end <= chunk.first_index) continue;
        bound.point_at(chunk.first_vertex);
        glDrawElements(mode, end - chunk.first_index, GL_UNSIGNED_INT,
                       batch.indices.data() + chunk.first_index);
    }
}

}  // namespace kinor
