#include "engine/rotate_angles.h"

#include <gtest/gtest.h>

namespace kinor {
namespace {

struct DragCase {
    const char* name;
    std::array<int, 3> published;
    int dx, dy;
    std::array<int, 3> expected;
};

TEST(RotateAngles, DragStepsFromPublishedAngles) {
    const DragCase cases[] = {
        {"default angles, down", {120, 180, 210}, 0, 1, {121, 180, 210}},
        {"default angles, right", {120, 180, 210}, 1, 0, {120, 180, 211}},
        {"zero, right", {0, 0, 0}, 1, 0, {0, 1, 0}},
        {"zero, down", {0, 0, 0}, 0, 1, {1, 0, 0}},
        {"tilted, right", {30, 40, 50}, 1, 0, {30, 41, 49}},
        // y = 128 is in the band where the split keeps the unreflected value.
        {"reflection jump", {30, 128, 50}, 0, 1, {31, 52, 50}},
        {"no move", {30, 40, 50}, 0, 0, {30, 40, 50}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(drag_spin_positions(c.published[0], c.published[1], c.published[2], c.dx, c.dy),
                  c.expected);
    }
}

TEST(RotateAngles, ResultsLieInZeroTo360) {
    for (double a : {0.0, 90.0, 200.0, 359.0})
        for (double b : {0.0, 30.0, 89.0, 180.0, 300.0})
            for (double c : {0.0, 45.0, 270.0})
                for (double d : {-5.0, 1.0, 30.0}) {
                    const Angles r = rotate_angles(a, b, c, d);
                    for (double v : {r.x, r.y, r.z}) {
                        EXPECT_GE(v, 0.0);
                        EXPECT_LE(v, 360.0);
                    }
                }
}

TEST(RotateAngles, SpinPositionRoundsAndSends360AsZero) {
    EXPECT_EQ(spin_position(359.6), 0);
    EXPECT_EQ(spin_position(359.4), 359);
    EXPECT_EQ(spin_position(0.5), 1);
    EXPECT_EQ(spin_position(0.49), 0);
    EXPECT_EQ(spin_position(360.0), 0);
}

}  // namespace
}  // namespace kinor
