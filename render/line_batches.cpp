#include "render/line_batches.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/structure_drawing.h"

namespace kinor {

namespace {

// Entries per block; a table of fewer than two blocks is gathered on the
// calling thread.
constexpr int line_block = 16384;

// Per block: its drawable entries and the runs they start, then (after the
// sums) where its vertices and run starts go.
struct LineBlocks {
    std::vector<int> vertices, runs;
    std::vector<std::uint8_t> drawable;  // per entry
};

LineBlocks& line_blocks() {
    static LineBlocks b;
    return b;
}

void fill_in_order(std::span<const int> entries, int begin, int end, int node_limit,
                   const float* xs, const float* ys, const float* zs, VertexBatch& batch) {
    batch.clear();
    batch.run_starts.push_back(0);
    const int count = static_cast<int>(entries.size());
    for (int k = 0; k < count; ++k) {
        if (!line_entry_drawable(entries, k, begin, end, node_limit)) continue;
        const int e = entries[k];
        if (e < 0 && k > 0) batch.run_starts.push_back(batch.vertex_count());
        const int i = line_entry_node(e);
        batch.add_vertex(xs[i], ys[i], zs[i]);
    }
}

template <typename Work>
void over_blocks(int blocks, const Work& work) {
    tbb::parallel_for(tbb::blocked_range<int>(0, blocks, 1),
                      [&](const tbb::blocked_range<int>& range) {
                          for (int b = range.begin(); b < range.end(); ++b) work(b);
                      });
}

}  // namespace

void fill_line_runs(std::span<const int> entries, int begin, int end, int node_limit,
                    const float* xs, const float* ys, const float* zs, VertexBatch& batch) {
    const int count = static_cast<int>(entries.size());
    if (count < 2 * line_block) {
        fill_in_order(entries, begin, end, node_limit, xs, ys, zs, batch);
        return;
    }
    const int blocks = (count + line_block - 1) / line_block;
    LineBlocks& b = line_blocks();
    b.vertices.resize(static_cast<std::size_t>(blocks) + 1);
    b.runs.resize(static_cast<std::size_t>(blocks) + 1);
    b.drawable.resize(static_cast<std::size_t>(count));
    over_blocks(blocks, [&](int block) {
        int vertices = 0, runs = 0;
        const int last = std::min(count, (block + 1) * line_block);
        for (int k = block * line_block; k < last; ++k) {
            const bool drawn = line_entry_drawable(entries, k, begin, end, node_limit);
            b.drawable[static_cast<std::size_t>(k)] = drawn ? 1 : 0;
            if (!drawn) continue;
            ++vertices;
            if (entries[k] < 0 && k > 0) ++runs;
        }
        b.vertices[static_cast<std::size_t>(block) + 1] = vertices;
        b.runs[static_cast<std::size_t>(block) + 1] = runs;
    });
    b.vertices[0] = 0;
    b.runs[0] = 1;  // the first run starts at vertex 0
    for (std::size_t k = 1; k <= static_cast<std::size_t>(blocks); ++k) {
        b.vertices[k] += b.vertices[k - 1];
        b.runs[k] += b.runs[k - 1];
    }
    // Resized, not cleared: a table drawn again at the same size writes
    // over the last paint's vertices without filling them first.
    batch.colors.clear();
    batch.indices.clear();
    batch.chunks.clear();
    batch.positions.resize(static_cast<std::size_t>(b.vertices.back()) * 3);
    batch.run_starts.resize(static_cast<std::size_t>(b.runs.back()));
    batch.run_starts[0] = 0;
    over_blocks(blocks, [&](int block) {
        int v = b.vertices[static_cast<std::size_t>(block)];
        auto r = static_cast<std::size_t>(b.runs[static_cast<std::size_t>(block)]);
        const int last = std::min(count, (block + 1) * line_block);
        for (int k = block * line_block; k < last; ++k) {
            if (b.drawable[static_cast<std::size_t>(k)] == 0) continue;
            const int e = entries[k];
            if (e < 0 && k > 0) batch.run_starts[r++] = v;
            const int i = line_entry_node(e);
            float* p = batch.positions.data() + static_cast<std::size_t>(v) * 3;
            p[0] = xs[i];
            p[1] = ys[i];
            p[2] = zs[i];
            ++v;
        }
    });
}

}  // namespace kinor
