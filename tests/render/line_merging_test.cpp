// Runs of polyline vertices merged along chords in window space: which
// vertices are kept (the ends always, a corner, a vertex off the chord in x,
// y or depth, what cannot be placed and its neighbours), and a batch of runs
// merged each on its own, on one thread and on several.
#include "render/line_merging.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace kinor {
namespace {

using Matrix = std::array<float, 16>;
using Points = std::vector<std::array<float, 3>>;

// Model units are window pixels in a 200 x 100 view; depth = (1 - z) / 2.
WindowProjection pixel_projection() {
    const Matrix identity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Matrix ortho = identity;
    ortho[0] = 2.0f / 200.0f;
    ortho[5] = 2.0f / 100.0f;
    ortho[10] = -1.0f;
    ortho[12] = -1.0f;
    ortho[13] = -1.0f;
    const auto p = WindowProjection::from_matrices(identity, ortho, {0, 0, 200, 100});
    EXPECT_TRUE(p.has_value());
    return p.value_or(WindowProjection{});
}

std::vector<float> flat(const Points& points) {
    std::vector<float> v;
    for (const auto& p : points) v.insert(v.end(), p.begin(), p.end());
    return v;
}

// The points of `points` that merging keeps, in order: within 1/16 pixel
// across, segments turned by a sine of at most 1/4, 1/65536 in depth.
Points kept(const Points& points) {
    std::vector<float> v = flat(points);
    const int n = merge_run(v.data(), static_cast<int>(points.size()), pixel_projection(),
                            {1.0f / 16.0f, 0.25f, 1.0f / 65536.0f});
    Points out;
    for (int i = 0; i < n; ++i) out.push_back({v[i * 3], v[i * 3 + 1], v[i * 3 + 2]});
    return out;
}

// `count` points from (x0, y0) in steps of (dx, dy), bent by bend(i)
// across the line and lifted by lift(i) in z.
template <typename Bend, typename Lift>
Points along(int count, float x0, float y0, float dx, float dy, const Bend& bend,
             const Lift& lift) {
    const float length = std::hypot(dx, dy);
    Points p;
    for (int i = 0; i < count; ++i) {
        const float b = bend(i);
        p.push_back({x0 + dx * i - dy / length * b, y0 + dy * i + dx / length * b, lift(i)});
    }
    return p;
}
Points straight(int count, float x0, float y0, float dx, float dy) {
    return along(
        count, x0, y0, dx, dy, [](int) { return 0.0f; }, [](int) { return 0.0f; });
}

struct RunCase {
    const char* what;
    Points points;
    std::vector<int> kept;  // indices into points
};

TEST(MergeRun, KeepsTheEndsAndWhatStraysFromTheChord) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // A depth step of 1/8192 is 1/16384 of the depth range, beyond the
    // tolerance; 1/262144 is within it.
    Points depth_step = straight(40, 10, 50, 0.4f, 0);
    for (int i = 20; i < 40; ++i) depth_step[i][2] = 1.0f / 8192.0f;
    Points depth_ramp = straight(40, 10, 50, 0.4f, 0.1f);
    for (int i = 0; i < 40; ++i) depth_ramp[i][2] = 0.001f * i;
    Points small_depth_step = straight(40, 10, 50, 0.4f, 0);
    for (int i = 20; i < 40; ++i) small_depth_step[i][2] = 1.0f / 262144.0f;
    Points far_out = straight(30, 10, 50, 0.4f, 0.2f);
    far_out[12][0] = 3e5f;
    Points not_a_number = straight(30, 10, 50, 0.4f, 0.2f);
    not_a_number[12][1] = nan;
    // Window depth rises by 0.01 a pixel along x (z = -0.02 x); the point
    // beside the chord has the depth of its distance from the first, not
    // that of where it lies along the chord.
    const Points beside{
        {10, 10, -0.2f}, {10.2426f, 10.0605f, -0.2f - 0.02f * 0.25f}, {11, 10, -0.22f}};
    Points corner = straight(20, 10, 50, 0.5f, 0);
    for (const auto& p : straight(20, 19.5f, 50.5f, 0, 0.5f)) corner.push_back(p);

    const RunCase cases[] = {
        {"two points", straight(2, 10, 10, 0.5f, 0), {0, 1}},
        {"a straight line of sub-pixel steps", straight(50, 10, 10, 0.3f, 0.1f), {0, 49}},
        {"a straight line, every step the same point", straight(5, 10, 10, 0, 0), {0, 1, 2, 3, 4}},
        {"a corner", corner, {0, 19, 39}},
        {"a bump of 0.03 pixels",
         along(
             30, 20, 20, 0.4f, 0.0f, [](int i) { return i == 15 ? 0.03f : 0.0f; },
             [](int) { return 0.0f; }),
         {0, 29}},
        {"a bump of 0.1 pixels",
         along(
             30, 20, 20, 0.4f, 0.0f, [](int i) { return i == 15 ? 0.1f : 0.0f; },
             [](int) { return 0.0f; }),
         {0, 14, 15, 17, 29}},
        {"a step back along the line",
         Points{
             {10, 10, 0}, {10.5f, 10, 0}, {11, 10, 0}, {10.8f, 10, 0}, {11.5f, 10, 0}, {12, 10, 0}},
         {0, 2, 3, 5}},
        {"a short segment turned across the line",
         Points{{10, 10, 0},
                {10.5f, 10, 0},
                {11, 10, 0},
                {11.04f, 10.04f, 0},
                {11.5f, 10.04f, 0},
                {12, 10.04f, 0}},
         {0, 2, 3, 5}},
        {"a step in depth", depth_step, {0, 19, 20, 39}},
        {"a small step in depth", small_depth_step, {0, 39}},
        {"a point beside the chord, at the depth of its distance", beside, {0, 1, 2}},
        {"an even slope in depth", depth_ramp, {0, 39}},
        {"a point far out of the window", far_out, {0, 11, 12, 13, 29}},
        {"a point that is not a number", not_a_number, {0, 11, 12, 13, 29}},
    };
    for (const RunCase& c : cases) {
        Points expected;
        for (int i : c.kept) expected.push_back(c.points[static_cast<std::size_t>(i)]);
        const Points got = kept(c.points);
        ASSERT_EQ(got.size(), expected.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i)
            for (std::size_t k = 0; k < 3; ++k) {
                if (std::isnan(expected[i][k]))
                    EXPECT_TRUE(std::isnan(got[i][k])) << c.what << ", point " << i;
                else
                    EXPECT_EQ(got[i][k], expected[i][k]) << c.what << ", point " << i;
            }
    }
}

TEST(MergeRun, KeepsEveryPointWithinTheToleranceOfTheChordsDrawn) {
    // A wave of sub-pixel steps: every left-out point lies within the
    // tolerance of the segment between the kept points around it.
    const Points wave = along(
        2000, 5, 50, 0.09f, 0.02f, [](int i) { return 8.0f * std::sin(0.01f * i); },
        [](int i) { return 0.002f * std::cos(0.013f * i); });
    std::vector<float> v = flat(wave);
    const int n = merge_run(v.data(), static_cast<int>(wave.size()), pixel_projection());
    EXPECT_LT(n, 500);
    EXPECT_GT(n, 20);
    const MergeTolerance tolerance;
    std::size_t next = 0;  // the wave's point at kept point k
    for (int k = 0; k + 1 < n; ++k) {
        const float* a = v.data() + k * 3;
        const float* b = a + 3;
        while (wave[next][0] != a[0] || wave[next][1] != a[1]) ++next;
        const float dx = b[0] - a[0], dy = b[1] - a[1], length = std::hypot(dx, dy);
        for (std::size_t i = next + 1; wave[i][0] != b[0] || wave[i][1] != b[1]; ++i) {
            const float px = wave[i][0] - a[0], py = wave[i][1] - a[1];
            const float along_chord = (px * dx + py * dy) / length;
            EXPECT_LE(std::fabs(px * dy - py * dx) / length, tolerance.across * 1.01f) << i;
            EXPECT_GE(along_chord, -tolerance.across) << i;
            EXPECT_LE(along_chord, length + tolerance.across) << i;
            // Window depth is half of -z.
            const float chord_depth = -(a[2] + (b[2] - a[2]) * along_chord / length) / 2.0f;
            EXPECT_NEAR(-wave[i][2] / 2.0f, chord_depth, tolerance.depth * 1.1f) << i;
        }
    }
}

TEST(MergeSubPixelRuns, MergesEachRunOnItsOwnOnOneThreadOrMany) {
    const WindowProjection p = pixel_projection();
    for (int runs : {3, 200}) {  // 150 and 200 000 points: one thread, several
        VertexBatch batch;
        for (int r = 0; r < runs; ++r) {
            batch.run_starts.push_back(batch.vertex_count());
            // A run of two segments, then straight runs of sub-pixel steps,
            // each ending where the next begins.
            const Points run = r % 2 == 0 ? straight(3, 20, 20, 0.5f, 0.5f)
                                          : straight(r == 1 ? 49 : 1999, 20, 50, 0.05f, 0.0f);
            for (const auto& q : run) batch.add_vertex(q[0], q[1], q[2]);
        }
        VertexBatch merged;
        ASSERT_TRUE(merge_sub_pixel_runs(p, batch, merged)) << runs;
        ASSERT_EQ(merged.run_starts.size(), static_cast<std::size_t>(runs));
        ASSERT_EQ(merged.vertex_count(), 2 * runs) << runs;
        for (int r = 0; r < runs; ++r) {
            const float* first = merged.positions.data() + merged.run_starts[r] * 3;
            EXPECT_EQ(merged.run_starts[r], 2 * r);
            EXPECT_EQ(first[0], 20.0f) << r;
            EXPECT_EQ(first[1], r % 2 == 0 ? 20.0f : 50.0f) << r;
            EXPECT_FLOAT_EQ(first[3], r % 2 == 0 ? 21.0f : (r == 1 ? 22.4f : 119.9f)) << r;
        }
    }
}

TEST(MergeSubPixelRuns, LeavesBatchesOfLongerSegmentsAlone) {
    VertexBatch batch, merged;
    batch.run_starts = {0, 2};
    for (const auto& q : straight(2, 5, 5, 0.2f, 0)) batch.add_vertex(q[0], q[1], q[2]);
    // Runs of two are not counted: the strip's 1.5-pixel steps decide.
    for (const auto& q : straight(40, 5, 5, 1.5f, 0)) batch.add_vertex(q[0], q[1], q[2]);
    merged.run_starts = {7};
    EXPECT_FALSE(merge_sub_pixel_runs(pixel_projection(), batch, merged));
    EXPECT_EQ(merged.run_starts, std::vector<int>{7});
    VertexBatch empty;
    EXPECT_FALSE(merge_sub_pixel_runs(pixel_projection(), empty, merged));
}

}  // namespace
}  // namespace kinor
