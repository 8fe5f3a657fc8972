#include "render/plane_batches.h"

#include <GL/gl.h>
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
// The hash state on the stack (its layout is that of the packaged header's version).
#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/plane_lighting.h"
#include "render/structure_drawing.h"
#include "render/window_projection.h"

namespace kinor {

namespace {

// Planes per block.
constexpr int block_planes = 16384;

// Which vertex of the current chunk each node already is, while a block's
// lists are worked out: planes that meet share their corner nodes, so
// within a chunk each node is one vertex and GL copies and transforms it
// once, not once per plane. An open-addressed table (one per thread, its
// size independent of the model); an entry counts only in the chunk that
// set it, so a new chunk needs no clearing.
class CornerTable {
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

    std::vector<int> corners;  // the vertices of the plane being added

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

// The kind of pass a block's kept lists were worked out for.
struct PassKind {
    bool outlines = false;
    bool share = false;  // planes share their corner vertices
    int node_limit = 0;
};

PassKind kind_of(const PlanePass& pass) {
    // A plane in its own colour, or with its own normal, has vertices of its own.
    return {pass.outlines, !pass.own_colors && !(pass.shaded && !pass.outlines), pass.node_limit};
}

// Index lists counted from their chunk's first vertex, in 16 bits where
// every chunk has fewer than 65 536 vertices (as a rule: a chunk ends after
// the plane that reaches chunk_vertices), else in 32.
struct IndexLists {
    std::vector<std::uint16_t> narrow;
    std::vector<std::uint32_t> wide;
    std::vector<IndexChunk> chunks;
    bool is_wide = false;

    std::size_t size() const { return is_wide ? wide.size() : narrow.size(); }
    void clear() {
        narrow.clear();
        wide.clear();
        chunks.clear();
    }
};

// What of a block stays from frame to frame while its planes do.
struct BlockShape {
    bool known = false;
    std::uint64_t fingerprint = 0;
    std::vector<int> vertex_nodes;  // the node (from 0) of each vertex
    IndexLists lists;               // every triangle or segment of the block
};

// One block's vertices for this frame, and the triangles it keeps when
// those that light no pixel are left out.
struct FrameBlock {
    std::vector<float> positions, colors, normals;
    ProjectedNodes window;  // where the vertices land, when triangles are left out
    IndexLists kept;
    bool leaves_out = false;
};

std::vector<BlockShape>& block_shapes() {
    static std::vector<BlockShape> shapes;
    return shapes;
}

std::vector<FrameBlock>& frame_blocks() {
    static std::vector<FrameBlock> frames;
    return frames;
}

PlanePassCounts& counts() {
    static PlanePassCounts c;
    return c;
}

Rgba own_color_of(const AnimationModel& model, int j) {
    const Rgb c = rgb_from_colorref(static_cast<std::uint32_t>(model.plane_color[j]));
    return {c.red, c.green, c.blue, color_map_alpha};
}

// A fingerprint of what the lists of planes [first, end) follow from: the
// kind of pass, the planes' first points and counts, and the points they
// name (those of consecutive planes hashed as one span).
std::uint64_t block_fingerprint(const AnimationModel& model, const PassKind& kind, int first,
                                int end) {
    XXH3_state_t state;
    XXH3_64bits_reset(&state);
    const long long head[] = {kind.outlines, kind.share, kind.node_limit,
                              first,         end,        model.plane_points_capacity};
    XXH3_64bits_update(&state, head, sizeof head);
    const auto planes = static_cast<std::size_t>(end - first);
    XXH3_64bits_update(&state, model.plane_first.get() + first, planes * sizeof(int));
    XXH3_64bits_update(&state, model.plane_point_count.get() + first, planes * sizeof(int));
    const int* span_begin = nullptr;
    const int* span_end = nullptr;
    for (int j = first; j < end; ++j) {
        const std::span<const int> points = plane_points_of(model, j);
        if (points.empty()) continue;
        if (points.data() != span_end) {
            if (span_begin != span_end)
                XXH3_64bits_update(&state, span_begin,
                                   static_cast<std::size_t>(span_end - span_begin) * sizeof(int));
            span_begin = points.data();
        }
        span_end = points.data() + points.size();
    }
    if (span_begin != span_end)
        XXH3_64bits_update(&state, span_begin,
                           static_cast<std::size_t>(span_end - span_begin) * sizeof(int));
    return XXH3_64bits_digest(&state);
}

// The indices of one plane whose vertices are `corners`, counted from the
// chunk's first vertex `base`.
void add_plane_indices(bool outlines, const std::vector<int>& corners, int base,
                       std::vector<std::uint32_t>& indices) {
    const int points = static_cast<int>(corners.size());
    auto add = [&](int v) { indices.push_back(static_cast<std::uint32_t>(v - base)); };
    if (outlines) {
        if (points < 2) return;
        for (int m = 0; m + 1 < points; ++m) {
            add(corners[m]);
            add(corners[m + 1]);
        }
        add(corners[points - 1]);
        add(corners[0]);
        return;
    }
    // Each triangle lists the first point last, the order GL decomposes a
    // polygon in (that point stays the provoking one).
    for (int m = 1; m + 1 < points; ++m) {
        add(corners[m]);
        add(corners[m + 1]);
        add(corners[0]);
    }
}

// Keeps the indices gathered in lists.wide narrow when every chunk allows,
// and no more room than they take.
void settle_indices(int vertices, IndexLists& lists) {
    lists.is_wide = false;
    for (std::size_t c = 0; c < lists.chunks.size(); ++c) {
        const int end = c + 1 < lists.chunks.size() ? lists.chunks[c + 1].first_vertex : vertices;
        if (end - lists.chunks[c].first_vertex > 65536) lists.is_wide = true;
    }
    if (lists.is_wide) {
        lists.wide.shrink_to_fit();
        std::vector<std::uint16_t>().swap(lists.narrow);
    } else {
        lists.narrow.assign(lists.wide.begin(), lists.wide.end());
        lists.narrow.shrink_to_fit();
        std::vector<std::uint32_t>().swap(lists.wide);
    }
}

// Works out the kept lists of planes [first, end).
void build_block(const AnimationModel& model, const PassKind& kind, int first, int end,
                 BlockShape& shape, CornerTable& table) {
    shape.vertex_nodes.clear();
    shape.lists.clear();
    std::vector<std::uint32_t>& indices = shape.lists.wide;
    std::vector<IndexChunk>& chunks = shape.lists.chunks;
    for (int j = first; j < end; ++j) {
        const int vertices = static_cast<int>(shape.vertex_nodes.size());
        if (chunks.empty() || vertices - chunks.back().first_vertex >= chunk_vertices) {
            chunks.push_back({vertices, static_cast<int>(indices.size())});
            table.next_chunk();
        }
        table.corners.clear();
        for (int n : plane_points_of(model, j)) {
            if (n < 1 || n > kind.node_limit) continue;
            const int i = n - 1;
            const int vertex = static_cast<int>(shape.vertex_nodes.size());
            if (kind.share) {
                const int known = table.vertex_of(i);
                if (known >= 0) {
                    table.corners.push_back(known);
                    continue;
                }
                table.set_vertex(i, vertex);
            }
            table.corners.push_back(vertex);
            shape.vertex_nodes.push_back(i);
        }
        add_plane_indices(kind.outlines, table.corners, chunks.back().first_vertex, indices);
    }
    shape.vertex_nodes.shrink_to_fit();
    settle_indices(static_cast<int>(shape.vertex_nodes.size()), shape.lists);
}

// The triangles of `all` that may light a pixel, into `kept`.
template <typename Index>
void keep_lit_triangles(const std::vector<Index>& all, const IndexLists& lists,
                        const ProjectedNodes& window, std::vector<Index>& kept,
                        std::vector<IndexChunk>& kept_chunks) {
    kept.clear();
    kept_chunks.clear();
    const std::size_t chunks = lists.chunks.size();
    for (std::size_t c = 0; c < chunks; ++c) {
        const IndexChunk chunk = lists.chunks[c];
        const std::size_t end =
            c + 1 < chunks ? static_cast<std::size_t>(lists.chunks[c + 1].first_index) : all.size();
        kept_chunks.push_back({chunk.first_vertex, static_cast<int>(kept.size())});
        const int base = chunk.first_vertex;
        for (std::size_t k = static_cast<std::size_t>(chunk.first_index); k + 2 < end; k += 3) {
            const Index a = all[k], b = all[k + 1], o = all[k + 2];
            if (triangle_misses_pixel_centres(window, base + a, base + b, base + o)) continue;
            kept.push_back(a);
            kept.push_back(b);
            kept.push_back(o);
        }
    }
}

// This frame's vertices of planes [first, end), whose kept lists are `shape`.
void fill_frame_block(const AnimationModel& model, const PlanePass& pass, int first, int end,
                      const BlockShape& shape, FrameBlock& frame) {
    const std::vector<int>& nodes = shape.vertex_nodes;
    const std::size_t vertices = nodes.size();
    frame.positions.resize(vertices * 3);
    float* p = frame.positions.data();
    for (std::size_t v = 0; v < vertices; ++v) {
        const auto i = static_cast<std::size_t>(nodes[v]);
        p[3 * v] = pass.xs[i];
        p[3 * v + 1] = pass.ys[i];
        p[3 * v + 2] = pass.zs[i];
    }
    const bool per_node_colors = !pass.own_colors && pass.node_colors;
    frame.colors.resize(pass.own_colors || per_node_colors ? vertices * 4 : 0);
    if (per_node_colors) pass.node_colors(nodes, frame.colors.data());
    const bool normals = pass.shaded && !pass.outlines;
    frame.normals.resize(normals ? vertices * 3 : 0);
    if (pass.own_colors || normals) {
        // Each plane's vertices follow one another (these kinds share none).
        std::size_t v = 0;
        for (int j = first; j < end; ++j) {
            const std::span<const int> points = plane_points_of(model, j);
            std::size_t own = 0;
            for (int n : points) own += n >= 1 && n <= pass.node_limit ? 1 : 0;
            if (own == 0) continue;
            if (pass.own_colors) {
                const Rgba c = own_color_of(model, j);
                for (std::size_t k = 0; k < own; ++k) {
                    float* entry = frame.colors.data() + 4 * (v + k);
                    entry[0] = c.red;
                    entry[1] = c.green;
                    entry[2] = c.blue;
                    entry[3] = c.alpha;
                }
            }
            if (normals) {
                const std::array<float, 3> normal =
                    plane_normal(points, pass.xs, pass.ys, pass.zs, pass.node_limit);
                for (std::size_t k = 0; k < own; ++k)
                    std::copy(normal.begin(), normal.end(), frame.normals.data() + 3 * (v + k));
            }
            v += own;
        }
    }
    frame.leaves_out = pass.leave_out != nullptr && !pass.outlines;
    if (!frame.leaves_out) return;
    frame.window.project_interleaved(*pass.leave_out, frame.positions.data(),
                                     static_cast<int>(vertices));
    frame.kept.is_wide = shape.lists.is_wide;
    if (shape.lists.is_wide)
        keep_lit_triangles(shape.lists.wide, shape.lists, frame.window, frame.kept.wide,
                           frame.kept.chunks);
    else
        keep_lit_triangles(shape.lists.narrow, shape.lists, frame.window, frame.kept.narrow,
                           frame.kept.chunks);
}

// glDrawElements of one block, a call per chunk.
std::size_t draw_frame_block(const FrameBlock& frame, const IndexLists& lists, unsigned mode) {
    const std::size_t index_count = lists.size();
    if (index_count == 0) return 0;
    const bool with_colors = !frame.colors.empty();
    const bool with_normals = !frame.normals.empty();
    glEnableClientState(GL_VERTEX_ARRAY);
    if (with_colors) glEnableClientState(GL_COLOR_ARRAY);
    if (with_normals) glEnableClientState(GL_NORMAL_ARRAY);
    const std::size_t chunks = lists.chunks.size();
    for (std::size_t c = 0; c < chunks; ++c) {
        const IndexChunk chunk = lists.chunks[c];
        const std::size_t end = c + 1 < chunks
                                    ? static_cast<std::size_t>(lists.chunks[c + 1].first_index)
                                    : index_count;
        const auto first = static_cast<std::size_t>(chunk.first_index);
        if (end <= first) continue;
        const auto v = static_cast<std::size_t>(chunk.first_vertex);
        glVertexPointer(3, GL_FLOAT, 0, frame.positions.data() + v * 3);
        if (with_colors) glColorPointer(4, GL_FLOAT, 0, frame.colors.data() + v * 4);
        if (with_normals) glNormalPointer(GL_FLOAT, 0, frame.normals.data() + v * 3);
        const auto count = static_cast<GLsizei>(end - first);
        if (lists.is_wide)
            glDrawElements(mode, count, GL_UNSIGNED_INT, lists.wide.data() + first);
        else
            glDrawElements(mode, count, GL_UNSIGNED_SHORT, lists.narrow.data() + first);
    }
    if (with_normals) glDisableClientState(GL_NORMAL_ARRAY);
    if (with_colors) glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return index_count;
}

// The colour one glBegin/glEnd per plane leaves current: the last plane's
// own colour, or the map colour of the last point drawn.
std::optional<Rgba> last_color(const AnimationModel& model, const PlanePass& pass, int planes) {
    if (planes == 0) return std::nullopt;
    if (pass.own_colors) return own_color_of(model, planes - 1);
    if (!pass.node_colors) return std::nullopt;
    for (int j = planes - 1; j >= 0; --j) {
        const std::span<const int> points = plane_points_of(model, j);
        for (auto n = points.rbegin(); n != points.rend(); ++n) {
            if (*n < 1 || *n > pass.node_limit) continue;
            const int node = *n - 1;
            float c[4];
            pass.node_colors(std::span<const int>(&node, 1), c);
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
    std::vector<BlockShape>& shapes = block_shapes();
    shapes.resize(static_cast<std::size_t>(blocks));
    const PassKind kind = kind_of(pass);
    // Blocks go to GL a wave at a time while the next wave is filled: two
    // waves of buffers, however many blocks the pass has.
    const int wave = std::clamp(tbb::this_task_arena::max_concurrency(), 1, 8);
    std::vector<FrameBlock>& frames = frame_blocks();
    frames.resize(static_cast<std::size_t>(std::min(blocks, 2 * wave)));
    std::atomic<int> rebuilt{0};
    tbb::enumerable_thread_specific<CornerTable> tables;
    auto prepare = [&](int b) {
        const int first = b * block_planes;
        const int end = std::min(planes, first + block_planes);
        BlockShape& shape = shapes[static_cast<std::size_t>(b)];
        const std::uint64_t fingerprint = block_fingerprint(model, kind, first, end);
        if (!shape.known || shape.fingerprint != fingerprint) {
            build_block(model, kind, first, end, shape, tables.local());
            shape.known = true;
            shape.fingerprint = fingerprint;
            rebuilt.fetch_add(1, std::memory_order_relaxed);
        }
        fill_frame_block(model, pass, first, end, shape,
                         frames[static_cast<std::size_t>(b % (2 * wave))]);
    };
    auto fill_wave = [&](int w) {
        const int first = w * wave;
        const int end = std::min(blocks, first + wave);
        if (end - first == 1) return prepare(first);
        tbb::parallel_for(tbb::blocked_range<int>(first, end, 1),
                          [&](const tbb::blocked_range<int>& range) {
                              for (int b = range.begin(); b < range.end(); ++b) prepare(b);
                          });
    };
    const unsigned mode = pass.outlines ? GL_LINES : GL_TRIANGLES;
    std::size_t indices = 0;
    const int waves = (blocks + wave - 1) / wave;
    if (waves > 0) fill_wave(0);
    tbb::task_group next;
    for (int w = 0; w < waves; ++w) {
        if (w + 1 < waves) next.run([&fill_wave, w] { fill_wave(w + 1); });
        for (int b = w * wave; b < std::min(blocks, (w + 1) * wave); ++b) {
            // Between blocks the GL may rasterise what it has been given:
            // Mesa's software rasteriser otherwise keeps every triangle of
            // the frame set up and binned until the frame ends, some 60 MB
            // for a million planes. The picture is the same.
            if (b > 0) glFlush();
            const FrameBlock& frame = frames[static_cast<std::size_t>(b % (2 * wave))];
            const BlockShape& shape = shapes[static_cast<std::size_t>(b)];
            indices += draw_frame_block(frame, frame.leaves_out ? frame.kept : shape.lists, mode);
        }
        next.wait();
    }
    counts() = {blocks, rebuilt.load(), indices};
    return last_color(model, pass, planes);
}

PlanePassCounts last_plane_pass() { return counts(); }

}  // namespace kinor
