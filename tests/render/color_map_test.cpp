/*
 * Checks how a vibration value becomes a colour, in two separate steps. The table feeds values
 * directly to color_for_value at the edges of the colour bands, and the VertexColorValue tests
 * check how such a value is derived from a node's displacement, sign and phase. The model in that
 * fixture holds just enough data for one displaced node.
 */
#include "render/color_map.h"

#include <gtest/gtest.h>

namespace kinor {
namespace {

struct ColorCase {
    const char* name;
    float x;
    int style;
    int direction;
    Rgba expected;
};

class ColorMapBands : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorMapBands, GivesTheBandColour) {
    const ColorCase& c = GetParam();
    const Rgba got = color_for_value(c.x, c.style, c.direction);
    // The band formulas are evaluated in single precision.
    EXPECT_NEAR(got.red, c.expected.red, 1e-5f);
    EXPECT_NEAR(got.green, c.expected.green, 1e-5f);
    EXPECT_NEAR(got.blue, c.expected.blue, 1e-5f);
    EXPECT_FLOAT_EQ(got.alpha, 0.35f);
}

// Styles 1 and 4 use the coloured bands here, while 2, 5 and 8 give greys. With direction 1 the
// sign has no effect on the coloured bands, so -0.4 and 0.4 are both green. Values are not
// clamped: 1.5 gives a blue of 2.
INSTANTIATE_TEST_SUITE_P(
    Edges, ColorMapBands,
    ::testing::Values(
        ColorCase{"two_dir_minus_one_black", -1.0f, 4, 0, {0, 0, 0, 0.35f}},
        ColorCase{"two_dir_minus_half_blue", -0.5f, 4, 0, {0, 0, 1, 0.35f}},
        ColorCase{"two_dir_minus_fifth_cyan", -0.2f, 4, 0, {0, 1, 1, 0.35f}},
        ColorCase{"two_dir_zero_green", 0.0f, 4, 0, {0, 1, 0, 0.35f}},
        ColorCase{"two_dir_fifth_yellow", 0.2f, 4, 0, {1, 1, 0, 0.35f}},
        ColorCase{"two_dir_half_red", 0.5f, 4, 0, {1, 0, 0, 0.35f}},
        ColorCase{"two_dir_one_magenta", 1.0f, 4, 0, {1, 0, 1, 0.35f}},
        ColorCase{"two_dir_beyond_one_unclamped", 1.5f, 1, 0, {1, 0, 2, 0.35f}},
        ColorCase{"one_dir_zero_blue", 0.0f, 4, 1, {0, 0, 1, 0.35f}},
        ColorCase{"one_dir_minus_point_four_green", -0.4f, 4, 1, {0, 1, 0, 0.35f}},
        ColorCase{"one_dir_point_four_green", 0.4f, 4, 1, {0, 1, 0, 0.35f}},
        ColorCase{"one_dir_point_two_cyan", 0.2f, 4, 1, {0, 1, 1, 0.35f}},
        ColorCase{"one_dir_point_seven_yellow", 0.7f, 4, 1, {1, 1, 0, 0.35f}},
        ColorCase{"one_dir_one_red", 1.0f, 4, 1, {1, 0, 0, 0.35f}},
        ColorCase{"grey_zero_mid_grey_two_dir", 0.0f, 2, 0, {0.5f, 0.5f, 0.5f, 0.35f}},
        ColorCase{"grey_zero_mid_grey_one_dir", 0.0f, 5, 1, {0.5f, 0.5f, 0.5f, 0.35f}},
        ColorCase{"grey_minus_one_black", -1.0f, 8, 1, {0, 0, 0, 0.35f}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

class VertexColorValue : public ::testing::Test {
  protected:
    void SetUp() override {
        // The node count has to be set before the allocation, which takes its size from the model.
        model_.node_count = 2;
        ASSERT_EQ(allocate_node_arrays(model_), 1);
        // Node 1 of slot 1: displacement (3, 4, 0), magnitude 5, sign -1.
        model_.shape_x[2 + 1] = 3.0f;
        model_.shape_y[2 + 1] = 4.0f;
        model_.shape_sign[2 + 1] = -1.0f;
    }
    AnimationModel model_;
};

TEST_F(VertexColorValue, ScalesMagnitudeBySignAndPhase) {
    // The magnitude of 5 counts as 1 on the colour scale, so the result is sign times phase: -1 *
    // 0.5 = -0.5. A negative phase turns the sign round.
    EXPECT_FLOAT_EQ(vertex_color_value(model_, 2, 1, 0.5), -0.5f);
    EXPECT_FLOAT_EQ(vertex_color_value(model_, 2, 1, -1.0), 1.0f);
    EXPECT_FLOAT_EQ(vertex_color_value(model_, 0, 1, 1.0), 0.0f);  // slot 0 is at rest
}

TEST_F(VertexColorValue, RestPhaseIsNudgedOnlyForOneDirection) {
    model_.color_direction = 0;
    EXPECT_FLOAT_EQ(vertex_color_value(model_, 2, 1, 0.0), 0.0f);
    model_.color_direction = 1;
    // Phase 0 gives the value that a phase of 0.001 would, -1 * 0.001, so the node's sign is still
    // visible in the result.
    EXPECT_FLOAT_EQ(vertex_color_value(model_, 2, 1, 0.0), -0.001f);
}

}  // namespace
}  // namespace kinor
