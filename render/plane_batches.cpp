#include "render/plane_batches.h"

#include <GL/gl.h>
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/structure_drawing.h"
#include "render/window_projection.h"

namespace kinor {

namespace {

// Planes per block; a pass of one block is filled on the calling thread.
constexpr int block_planes = 16384;

// Which vertex of the current chunk each node already is: planes that meet
// share their corner nodes, so within a chunk each node is one vertex and GL
// copies and transforms it once, not once per plane. An entry counts only in
// the chunk that set it, so a new chunk needs no clearing. Two kinds:
// CornerTable, an open-addressed table for the blocks filled side by side
// (one per thread, its size independent of the model), and NodeMarks, an
// entry per node for a pass filled on the calling thread alone (the nodes'
// own order keeps it in cache).
struct PlaneCorners {
    std::vector<int> corners;  // the vertices of the plane being added
    std::vector<int> nodes;    // and their nodes
};

class CornerTable : public PlaneCorners {
  public:
    CornerTable() : entries_(table_size) {}

    void next_chunk() {
        filled_ = 0;
        if (++chunk_ == 0) {  // after 2^32 chunks the old marks could pass for new
            std::fill(entries_.begin(), entries_.end(), Entry{});
            chunk_ = 1;
        }
    }
    // The vertex of `node` in this chunk, or -1.
    int vertex_of(int node) const {
        for (std::size_t k = slot(node);; k = (k + 1) & mask) {
            const Entry& e = entries_[k];
            if (e.chunk != chunk_) return -1;
            if (e.node == node) return e.vertex;
        }
    }
    // Notes `node` as `vertex`; a chunk that fills the table (planes of very
    // many points) stops sharing instead.
    void set_vertex(int node, int vertex) {
        if (filled_ >= table_size / 2) return;
        std::size_t k = slot(node);
        while (entries_[k].chunk == chunk_) k = (k + 1) & mask;
        entries_[k] = {node, vertex, chunk_};
        ++filled_;
    }

  private:
    static constexpr std::size_t table_size = std::size_t{1} << 16;  // twice a chunk and more
    static constexpr std::size_t mask = table_size - 1;
    struct Entry {
        int node = 0, vertex = 0;
        std::uint32_t chunk = 0;
    };
    static std::size_t slot(int node) {
        return (static_cast<std::uint32_t>(node) * 2654435761u >> 16) & mask;
    }
    std::vector<Entry> entries_;
    std::uint32_t chunk_ = 1;
    std::size_t filled_ = 0;
};
static_assert(2 * chunk_vertices <= 32768);

class NodeMarks : public PlaneCorners {
  public:
    void prepare(int nodes) {
        const auto n = static_cast<std::size_t>(nodes);
        if (vertex_.size() < n) {
            vertex_.resize(n);
            chunk_of_.resize(n);
        }
    }
    void next_chunk() {
        if (++chunk_ == 0) {  // after 2^32 chunks the old marks could pass for new
            std::fill(chunk_of_.begin(), chunk_of_.end(), 0u);
            chunk_ = 1;
        }
    }
    int vertex_of(int node) const {
        const auto i = static_cast<std::size_t>(node);
        return chunk_of_[i] == chunk_ ? vertex_[i] : -1;
    }
    void set_vertex(int node, int vertex) {
        const auto i = static_cast<std::size_t>(node);
        chunk_of_[i] = chunk_;
        vertex_[i] = vertex;
    }

  private:
    std::vector<int> vertex_;              // per node: its vertex in the chunk that set it
    std::vector<std::uint32_t> chunk_of_;  // per node: the chunk that set it (0: none)
    std::uint32_t chunk_ = 0;
};

tbb::enumerable_thread_specific<CornerTable>& corner_tables() {
    static tbb::enumerable_thread_specific<CornerTable> tables;
    return tables;
}

NodeMarks& node_marks() {
    static NodeMarks marks;
    return marks;
}

std::vector<VertexBatch>& batches() {
    static std::vector<VertexBatch> b;
    return b;
}

Rgba own_color_of(const AnimationModel& model, int j) {
    const Rgb c = rgb_from_colorref(static_cast<std::uint32_t>(model.plane_color[j]));
    return {c.red, c.green, c.blue, color_map_alpha};
}

// Adds the vertices of plane j's points (shared where they were already
// added in this chunk) and notes them in shared.corners and shared.nodes.
template <typename Shared>
void add_plane_vertices(const AnimationModel& model, const PlanePass& pass, int j,
                        VertexBatch& batch, Shared& shared) {
    const bool share = !pass.own_colors;
    const Rgba own = pass.own_colors ? own_color_of(model, j) : Rgba{};
    shared.corners.clear();
    shared.nodes.clear();
    for (int n : plane_points_of(model, j)) {
        if (n < 1 || n > pass.node_limit) continue;
        const int i = n - 1;
        if (pass.projected) shared.nodes.push_back(i);
        if (share) {
            const int known = shared.vertex_of(i);
            if (known >= 0) {
                shared.corners.push_back(known);
                continue;
            }
            shared.set_vertex(i, batch.vertex_count());
        }
        shared.corners.push_back(batch.vertex_count());
        batch.add_vertex(pass.xs[i], pass.ys[i], pass.zs[i]);
        if (pass.own_colors) {
            batch.add_color(own);
        } else if (pass.node_rgba) {
            const float* c = pass.node_rgba + static_cast<std::size_t>(i) * 4;
            batch.add_color({c[0], c[1], c[2], c[3]});
        }
    }
}

// The indices of the plane whose corners shared holds.
void add_plane_indices(const PlanePass& pass, VertexBatch& batch, const PlaneCorners& shared) {
    const std::vector<int>& corners = shared.corners;
    const std::vector<int>& nodes = shared.nodes;
    const int points = static_cast<int>(corners.size());
    if (pass.outlines) {
        if (points < 2) return;
        for (int m = 0; m + 1 < points; ++m) {
            batch.add_index(corners[m]);
            batch.add_index(corners[m + 1]);
        }
        batch.add_index(corners[points - 1]);
        batch.add_index(corners[0]);
        return;
    }
    // Each triangle lists the first point last, the order GL decomposes a
    // polygon in (that point stays the provoking one).
    for (int m = 1; m + 1 < points; ++m) {
        if (pass.projected &&
            triangle_misses_pixel_centres(*pass.projected, nodes[m], nodes[m + 1], nodes[0]))
            continue;
        batch.add_index(corners[m]);
        batch.add_index(corners[m + 1]);
        batch.add_index(corners[0]);
    }
}

// The batch of planes [first, end).
template <typename Shared>
void fill_block(const AnimationModel& model, const PlanePass& pass, int first, int end,
                VertexBatch& batch, Shared& shared) {
    batch.clear();
    for (int j = first; j < end; ++j) {
        const std::size_t chunks_before = batch.chunks.size();
        batch.begin_index_group();
        if (batch.chunks.size() != chunks_before) shared.next_chunk();
        add_plane_vertices(model, pass, j, batch, shared);
        add_plane_indices(pass, batch, shared);
    }
}

// The colour one glBegin/glEnd per plane leaves current: the last plane's
// own colour, or the map colour of the last point drawn.
std::optional<Rgba> last_color(const AnimationModel& model, const PlanePass& pass, int planes) {
    if (planes == 0) return std::nullopt;
    if (pass.own_colors) return own_color_of(model, planes - 1);
    if (!pass.node_rgba) return std::nullopt;
    for (int j = planes - 1; j >= 0; --j) {
        const std::span<const int> points = plane_points_of(model, j);
        for (auto n = points.rbegin(); n != points.rend(); ++n) {
            if (*n < 1 || *n > pass.node_limit) continue;
            const float* c = pass.node_rgba + static_cast<std::size_t>(*n - 1) * 4;
            return Rgba{c[0], c[1], c[2], c[3]};
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const int> plane_points_of(const AnimationModel& model, int j) {
    const long long first = model.plane_first[j];
    const long long count = model.plane_point_count[j];
    const long long capacity = model.plane_points_capacity;
    if (first < 0 || count <= 0 || first >= capacity) return {};
    const long long inside = std::min(count, capacity - first);
    return {model.plane_points.get() + first, static_cast<std::size_t>(inside)};
}

int plane_count_in_arrays(const AnimationModel& model) {
    if (!model.plane_points || !model.plane_point_count || !model.plane_first ||
        !model.plane_color) {
        return 0;
    }
    return std::clamp(model.plane_count, 0, model.plane_capacity);
}

std::optional<Rgba> draw_plane_batches(const AnimationModel& model, const PlanePass& pass) {
    const int planes = plane_count_in_arrays(model);
    const int blocks = (planes + block_planes - 1) / block_planes;
    std::vector<VertexBatch>& filled = batches();
    if (filled.size() < static_cast<std::size_t>(blocks))
        filled.resize(static_cast<std::size_t>(blocks));
    if (blocks == 1) {
        NodeMarks& marks = node_marks();
        marks.prepare(pass.node_limit);
        fill_block(model, pass, 0, planes, filled[0], marks);
    } else if (blocks > 1) {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, blocks, 1), [&](const tbb::blocked_range<int>& range) {
                for (int b = range.begin(); b < range.end(); ++b)
                    fill_block(model, pass, b * block_planes,
                               std::min(planes, (b + 1) * block_planes),
                               filled[static_cast<std::size_t>(b)], corner_tables().local());
            });
    }
    for (std::size_t b = static_cast<std::size_t>(blocks); b < filled.size(); ++b)
        filled[b].clear();
    for (int b = 0; b < blocks; ++b) {
        // Between blocks the GL may rasterise what it has been given: Mesa's
        // software rasteriser otherwise keeps every triangle of the frame
        // set up and binned until the frame ends, some 60 MB for a million
        // planes. The picture is the same.
        if (b > 0) glFlush();
        draw_indexed(filled[static_cast<std::size_t>(b)], pass.outlines ? GL_LINES : GL_TRIANGLES);
    }
    return last_color(model, pass, planes);
}

std::span<const VertexBatch> plane_batches() { return batches(); }

}  // namespace kinor
