// A line table's vertices gathered block by block on the cores are those
// gathered entry by entry: the same positions and run starts for long
// tables of strips, single segments, zeros, skipped and out-of-range
// entries, with runs cut by the blocks' borders, and for a table drawn again
// shorter or longer.
#include "render/line_batches.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "render/structure_drawing.h"

namespace kinor {
namespace {

constexpr int nodes = 5000;

// The gathering written plainly, entry by entry.
VertexBatch gathered_in_order(const std::vector<int>& entries, int begin, int end,
                              const std::vector<float>& xs, const std::vector<float>& ys,
                              const std::vector<float>& zs) {
    VertexBatch batch;
    batch.run_starts.push_back(0);
    for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
        if (!line_entry_drawable(entries, k, begin, end, nodes)) continue;
        if (entries[k] < 0 && k > 0) batch.run_starts.push_back(batch.vertex_count());
        const int i = std::abs(entries[k]) - 1;
        batch.add_vertex(xs[i], ys[i], zs[i]);
    }
    return batch;
}

// Runs of 1 to 40 entries after a run of one; some entries zero, some
// beyond the nodes.
std::vector<int> line_table(int count, std::uint32_t seed) {
    std::vector<int> table{-1};
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 8);
    };
    while (static_cast<int>(table.size()) < count) {
        const int run = next() % 40 + 1;
        for (int m = 0; m < run && static_cast<int>(table.size()) < count; ++m) {
            const int pick = next() % 100;
            const int node = pick < 2 ? 0 : pick < 4 ? nodes + 7 : next() % nodes + 1;
            table.push_back(m == 0 ? -node : node);
        }
    }
    return table;
}

TEST(LineRuns, GatheredSideBySideEqualInOrder) {
    std::vector<float> xs(nodes), ys(nodes), zs(nodes);
    for (int i = 0; i < nodes; ++i) {
        xs[i] = static_cast<float>(i);
        ys[i] = 0.5f * static_cast<float>(i);
        zs[i] = -0.25f * static_cast<float>(i);
    }
    struct Case {
        int entries, begin, end;
    };
    // Long enough for several blocks; then shorter and longer again, and a
    // displayed range that drops runs' ends.
    const Case cases[] = {{200000, 0, nodes},
                          {70000, 0, nodes},
                          {250000, 0, nodes},
                          {100000, 1000, 3000},
                          {20000, 0, nodes}};
    VertexBatch batch;
    std::uint32_t seed = 7;
    for (const Case& c : cases) {
        const std::vector<int> table = line_table(c.entries, seed++);
        fill_line_runs(table, c.begin, c.end, nodes, xs.data(), ys.data(), zs.data(), batch);
        const VertexBatch expected = gathered_in_order(table, c.begin, c.end, xs, ys, zs);
        EXPECT_EQ(batch.positions, expected.positions) << c.entries;
        EXPECT_EQ(batch.run_starts, expected.run_starts) << c.entries;
        EXPECT_TRUE(batch.colors.empty() && batch.indices.empty() && batch.chunks.empty());
        EXPECT_GT(expected.run_starts.size(), 100u);
    }
}

}  // namespace
}  // namespace kinor
