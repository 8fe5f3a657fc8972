#include "render/vertex_batches.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>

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

// Vertices handed to GL between two glFlush calls in a long pass. Mesa's
// software rasteriser keeps every primitive it is given set up and binned
// until the frame ends or a flush comes: some 35 bytes a line segment, 70 MB
// for the two million of a million-node plate. A flush lets it rasterise
// what it has and use that memory again; the picture is the same.
constexpr int flush_vertices = 8 * chunk_vertices;

// Counts the vertices a pass hands to GL and flushes after every
// flush_vertices of them.
class Flushes {
  public:
    void handed(int vertices) {
        since_ += vertices;
        if (since_ < flush_vertices) return;
        glFlush();
        since_ = 0;
    }

  private:
    int since_ = 0;
};

// Vertices [first, end) as `mode` in calls of at most chunk_vertices, each
// a whole number of primitives of `per_primitive` vertices.
void draw_in_chunks(const ArraysBound& bound, unsigned mode, int per_primitive, int first, int end,
                    Flushes& flushes) {
    const int step = chunk_vertices - chunk_vertices % per_primitive;
    for (int at = first; at < end; at += step) {
        const int count = std::min(step, end - at);
        bound.draw(mode, at, count);
        flushes.handed(count);
    }
}

// glMultiDrawArrays, GL 1.4's; null where the context lacks it.
using MultiDrawArrays = void (*)(GLenum mode, const GLint* first, const GLsizei* count,
                                 GLsizei draws);
MultiDrawArrays multi_draw_arrays = nullptr;
LineStripCalls strip_calls = LineStripCalls::automatic;

bool context_has_gl_1_4() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version == nullptr) return false;
    int major = 0, minor = 0;
    if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 4);
}

// The strips of one glMultiDrawArrays call: where each begins, counted from
// the vertex `base` the arrays point at, and its vertices. Kept from pass
// to pass so that a paint allocates nothing.
struct StripList {
    int base = 0;
    std::vector<GLint> firsts;
    std::vector<GLsizei> counts;
    void clear() {
        firsts.clear();
        counts.clear();
    }
};

StripList& strip_list() {
    static StripList list;
    return list;
}

// Smoothed lines through glBegin/glEnd, aliased ones through
// glMultiDrawArrays: on Mesa's software rasteriser the vertex-array path
// costs about half as much again per smoothed segment as immediate mode
// once a pass has some 100 000 of them, and no less with fewer, while
// aliased lines cost the same either way and the arrays spare the calls.
LineStripCalls strip_calls_for() {
    if (strip_calls != LineStripCalls::automatic) return strip_calls;
    return glIsEnabled(GL_LINE_SMOOTH) ? LineStripCalls::immediate : LineStripCalls::multi_draw;
}

// The runs as draw_line_runs draws them, between glBegin and glEnd: the
// single segments of consecutive runs of two in one GL_LINES, each longer
// run a GL_LINE_STRIP.
// Independent segments may be split between GL_LINES primitives (each
// segment is drawn, and stippled, on its own), and are, where a flush is due.
void draw_runs_immediately(const VertexBatch& batch) {
    const int vertices = batch.vertex_count();
    const float* positions = batch.positions.data();
    bool in_pairs = false;
    int since_flush = 0;
    auto handed = [&](int count) {
        since_flush += count;
        if (since_flush < flush_vertices) return;
        if (in_pairs) glEnd();
        in_pairs = false;
        glFlush();
        since_flush = 0;
    };
    const std::size_t runs = batch.run_starts.size();
    for (std::size_t r = 0; r < runs; ++r) {
        const int first = batch.run_starts[r];
        const int end = r + 1 < runs ? batch.run_starts[r + 1] : vertices;
        const int count = end - first;
        if (count < 2) continue;
        if (count == 2) {
            if (!in_pairs) glBegin(GL_LINES);
            in_pairs = true;
        } else {
            if (in_pairs) glEnd();
            in_pairs = false;
            glBegin(GL_LINE_STRIP);
        }
        for (int v = first; v < end; ++v) glVertex3fv(positions + static_cast<std::size_t>(v) * 3);
        if (!in_pairs) glEnd();
        handed(count);
    }
    if (in_pairs) glEnd();
}

}  // namespace

VertexBatch& vertex_batch(BatchSlot slot) {
    static std::array<VertexBatch, static_cast<std::size_t>(BatchSlot::count)> batches;
    return batches[static_cast<std::size_t>(slot)];
}

void use_line_strip_calls(LineStripCalls calls) { strip_calls = calls; }
LineStripCalls line_strip_calls_used() { return strip_calls; }

void resolve_line_draw_functions(void* (*address_of)(const char* name)) {
    multi_draw_arrays = nullptr;
    if (address_of == nullptr || !context_has_gl_1_4()) return;
    multi_draw_arrays = reinterpret_cast<MultiDrawArrays>(address_of("glMultiDrawArrays"));
}

bool multi_draw_arrays_available() { return multi_draw_arrays != nullptr; }

void draw_line_runs(const VertexBatch& batch) {
    const int vertices = batch.vertex_count();
    if (vertices < 2) return;
    const LineStripCalls calls = strip_calls_for();
    if (calls == LineStripCalls::immediate) return draw_runs_immediately(batch);
    const ArraysBound bound(batch, false);
    const bool multi = calls == LineStripCalls::multi_draw && multi_draw_arrays != nullptr;
    // Single segments wait in [pairs_begin, pairs_end) until a strip or the
    // end comes, and strips in `strips` until a single segment or the end,
    // so the drawing order stays that of the runs.
    Flushes flushes;
    int pairs_begin = 0, pairs_end = 0;
    auto flush_pairs = [&] {
        if (pairs_end > pairs_begin)
            draw_in_chunks(bound, GL_LINES, 2, pairs_begin, pairs_end, flushes);
        pairs_begin = pairs_end = 0;
    };
    StripList& strips = strip_list();
    strips.clear();
    int strip_vertices = 0;
    auto flush_strips = [&] {
        if (strips.firsts.empty()) return;
        bound.point_at(strips.base);
        multi_draw_arrays(GL_LINE_STRIP, strips.firsts.data(), strips.counts.data(),
                          static_cast<int>(strips.firsts.size()));
        strips.clear();
        flushes.handed(strip_vertices);
        strip_vertices = 0;
    };
    const std::size_t runs = batch.run_starts.size();
    for (std::size_t r = 0; r < runs; ++r) {
        const int first = batch.run_starts[r];
        const int end = r + 1 < runs ? batch.run_starts[r + 1] : vertices;
        const int count = end - first;
        if (count == 2) {
            flush_strips();
            if (pairs_end != first) {
                flush_pairs();
                pairs_begin = first;
            }
            pairs_end = end;
        } else if (count > 2) {
            flush_pairs();
            // A strip stays one primitive: split, its joins could be drawn
            // differently.
            if (!multi) {
                bound.draw(GL_LINE_STRIP, first, count);
                flushes.handed(count);
                continue;
            }
            // A call's arrays span at most chunk_vertices, but for a strip
            // longer than that on its own.
            if (!strips.firsts.empty() && end - strips.base > chunk_vertices) flush_strips();
            if (strips.firsts.empty()) strips.base = first;
            strips.firsts.push_back(first - strips.base);
            strips.counts.push_back(count);
            strip_vertices += count;
        }
    }
    flush_strips();
    flush_pairs();
}

void draw_vertex_array(const VertexBatch& batch, unsigned mode) {
    const int vertices = batch.vertex_count();
    if (vertices == 0) return;
    const ArraysBound bound(batch, false);
    Flushes flushes;
    draw_in_chunks(bound, mode, mode == GL_LINES ? 2 : 1, 0, vertices, flushes);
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
