// The converted modes kept between loads: found only for the index they were
// read through, the oldest dropped beyond eight modes, and none kept that
// would take more than the memory set aside.
#include "model/mode_record_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kinor {
namespace {

constexpr int nodes = 4;

struct Shape {
    std::vector<float> x, y, z;
    explicit Shape(int n, float v = 0.0f) : x(n, v), y(n, v + 1), z(n, v + 2) {}
};

class KeptModes : public ::testing::Test {
  protected:
    void SetUp() override { forget_kept_modes(); }
    void TearDown() override { forget_kept_modes(); }
    bool kept(const std::shared_ptr<const ModeFileIndex>& index, int q, Shape& out) {
        return copy_kept_mode(index, q, static_cast<int>(out.x.size()), out.x.data(), out.y.data(),
                              out.z.data());
    }
    void keep(const std::shared_ptr<const ModeFileIndex>& index, int q, const Shape& s) {
        keep_mode(index, q, static_cast<int>(s.x.size()), s.x.data(), s.y.data(), s.z.data());
    }
    std::shared_ptr<const ModeFileIndex> file = std::make_shared<ModeFileIndex>();
};

TEST_F(KeptModes, AreFoundForTheirOwnIndexModeAndNodeCountOnly) {
    keep(file, 3, Shape(nodes, 30.0f));
    Shape out(nodes);
    ASSERT_TRUE(kept(file, 3, out));
    EXPECT_EQ(out.x, std::vector<float>(nodes, 30.0f));
    EXPECT_EQ(out.z, std::vector<float>(nodes, 32.0f));
    EXPECT_FALSE(kept(file, 4, out));
    Shape other_size(nodes + 1);
    EXPECT_FALSE(kept(file, 3, other_size));
    // The file changed: a new index, whose modes drop the old ones.
    const auto changed = std::make_shared<ModeFileIndex>();
    EXPECT_FALSE(kept(changed, 3, out));
    keep(changed, 5, Shape(nodes, 50.0f));
    EXPECT_FALSE(kept(file, 3, out));
    EXPECT_TRUE(kept(changed, 5, out));
}

TEST_F(KeptModes, KeepTheEightNewestAndNothingBeyondTheMemoryLimit) {
    for (int q = 1; q <= 10; ++q) keep(file, q, Shape(nodes, static_cast<float>(q)));
    Shape out(nodes);
    EXPECT_FALSE(kept(file, 1, out));
    EXPECT_FALSE(kept(file, 2, out));
    for (int q = 3; q <= 10; ++q) EXPECT_TRUE(kept(file, q, out)) << q;

    // 12 million nodes: 144 MB of floats, more than is set aside for them.
    const int huge = 12'000'000;
    Shape big(huge);
    keep(file, 11, big);
    EXPECT_FALSE(kept(file, 11, big));
    EXPECT_TRUE(kept(file, 10, out)) << "a mode too large to keep drops nothing";
}

// The mode load leaves its read ahead to the paint after it; a load that
// comes first (no paint between) reads it itself, and forgetting the kept
// modes drops it.
TEST_F(KeptModes, AReadAheadWaitsForThePaintThatStartsIt) {
    const auto read_mode = [this](int q) {
        return [this, q] { keep(file, q, Shape(nodes, static_cast<float>(q))); };
    };
    Shape out(nodes);

    defer_reading_ahead(read_mode(5));
    finish_reading_ahead();  // a load before any paint
    EXPECT_TRUE(kept(file, 5, out));

    defer_reading_ahead(read_mode(6));
    defer_reading_ahead(read_mode(7));  // a second load before the paint
    start_deferred_reading_ahead();
    finish_reading_ahead();
    EXPECT_FALSE(kept(file, 6, out)) << "replaced by the later load's";
    EXPECT_TRUE(kept(file, 7, out));

    defer_reading_ahead(read_mode(8));
    forget_kept_modes();
    finish_reading_ahead();
    EXPECT_FALSE(kept(file, 8, out));
    EXPECT_FALSE(kept(file, 7, out));

    start_deferred_reading_ahead();  // nothing waiting: nothing happens
    finish_reading_ahead();
    EXPECT_FALSE(kept(file, 8, out));
}

}  // namespace
}  // namespace kinor
