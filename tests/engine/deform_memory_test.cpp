// Memory that runs out for the deformation's rest cache: a test makes
// every allocation above a size throw bad_alloc
// (tests/support/allocation_limit.h). The deformation then works the round
// parts' angles out frame by frame and must give the same positions as with
// its cache.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/deform_nodes.h"
#include "tests/support/allocation_limit.h"

using kinor_test::AllocationLimit;

namespace kinor {
namespace {

constexpr int nodes_per_part = 1000;  // per-node tables of 8000 bytes

// A cylindrical and a spherical part in turned systems, with a Cartesian
// part between them.
AnimationModel round_model() {
    AnimationModel model;
    model.node_count = 3 * nodes_per_part;
    EXPECT_EQ(allocate_node_arrays(model), 1);
    model.part_count = 3;
    const int types[] = {coord_cylindrical, coord_cartesian, coord_spherical};
    for (int p = 0; p < 3; ++p) {
        model.part_coord_type[p] = types[p];
        model.part_node_count[p] = nodes_per_part;
        const double c = std::cos(0.3 + p), s = std::sin(0.3 + p);
        const double r[3][3] = {{c, -s, 0}, {s * 0.6, c * 0.6, -0.8}, {s * 0.8, c * 0.8, 0.6}};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) model.part_matrix[i][j][p] = static_cast<float>(r[i][j]);
        model.part_origin_x[p] = 1.0f + p;
    }
    model.first_center = {0.5f, -0.25f, 1.0f};
    model.slot_max_amplitude = 2.0f;
    for (int n = 0; n < model.node_count; ++n) {
        model.local_c1[n] = 2.0f + static_cast<float>(n % 7);
        model.local_c2[n] = static_cast<float>((n * 37) % 400) - 20.0f;
        model.local_c3[n] = static_cast<float>((n * 53) % 720) - 360.0f;
        model.shape_x[n] = 0.3f * static_cast<float>((n % 5) - 2);
        model.shape_y[n] = 0.2f * static_cast<float>((n % 3) - 1);
        model.shape_z[n] = 0.1f * static_cast<float>(n % 4);
    }
    return model;
}

struct Frame {
    std::vector<float> x, y, z;
};

Frame empty_frame(const AnimationModel& model) {
    const std::size_t n = static_cast<std::size_t>(model.node_count);
    return {std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
}

void deform(const AnimationModel& model, double phase, Frame& f) {
    deform_nodes(model, {1.5f, 0.7f}, 2.0, 1.0, phase, 0, f.x.data(), f.y.data(), f.z.data());
}

TEST(DeformMemory, WithoutMemoryForTheCacheFramesStayTheSame) {
    for (double phase : {0.0, 0.6, -1.0}) {
        SCOPED_TRACE(phase);
        const AnimationModel cached = round_model();
        Frame expected = empty_frame(cached);
        deform(cached, phase, expected);
        ASSERT_TRUE(cached.rest_cache);

        const AnimationModel starved = round_model();
        Frame got = empty_frame(starved);
        {
            const AllocationLimit limit(4096);
            deform(starved, phase, got);
        }
        EXPECT_FALSE(starved.rest_cache);  // nothing half-made is kept
        EXPECT_EQ(got.x, expected.x);
        EXPECT_EQ(got.y, expected.y);
        EXPECT_EQ(got.z, expected.z);
    }
}

}  // namespace
}  // namespace kinor
