#include <GL/gl.h>
#include <gtest/gtest.h>

#include <climits>

#include "gl_picture.h"
#include "model/complex_shapes.h"
#include "render/bitmap_text.h"
#include "render/structure_drawing.h"

namespace kinor::test {
namespace {

constexpr Pixel black{0, 0, 0};
constexpr Pixel yellow{255, 255, 0};

// Lines are 1 pixel wide, unsmoothed, in a solid colour with blending
// GL_ONE/GL_ZERO, so a covered pixel has exactly the line colour. Only pixels
// away from the segment ends are checked, where rasterisation rules leave no
// doubt which pixels a line covers.
class StructureDrawingTest : public GlPictureTest {
  protected:
    // Node k at the centre of pixel pixels[k].
    void set_pixel_nodes(const std::vector<std::array<int, 2>>& pixels) {
        std::vector<std::array<float, 3>> positions;
        for (const auto& p : pixels) positions.push_back({model_x(p[0]), model_y(p[1]), 0.0f});
        set_nodes(model_, positions);
    }
    void set_line_table(const std::vector<int>& entries) {
        model_.line_table = entries;
        model_.line_entry_count = static_cast<int>(entries.size());
    }
    int lit_in_box(int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) lit += near(picture_.at(x, y), black, 0) ? 0 : 1;
        }
        return lit;
    }
};

TEST_F(StructureDrawingTest, LinesRunBetweenTheProjectedNodes) {
    set_pixel_nodes({{8, 20}, {56, 20}, {56, 50}, {8, 50}});
    set_line_table({-1, 2, 3, -4});  // 1-2-3, then a new polyline at 4
    glColor3f(1.0f, 1.0f, 0.0f);
    draw_line_table(model_, model_.frame_x.get(), model_.frame_y.get(), model_.frame_z.get());
    read_picture();
    for (int x = 10; x <= 54; ++x) EXPECT_TRUE(near(picture_.at(x, 20), yellow, 0)) << x;
    for (int y = 22; y <= 48; ++y) EXPECT_TRUE(near(picture_.at(56, y), yellow, 0)) << y;
    EXPECT_EQ(lit_in_box(10, 48, 54, 52), 0) << "the strip must break before node 4";
    EXPECT_EQ(lit_in_box(10, 22, 54, 46), 0);
}

TEST_F(StructureDrawingTest, EntriesNamingNoNodeAreSkipped) {
    set_pixel_nodes({{8, 20}, {56, 20}, {56, 50}});
    // -99 and INT_MIN name no node; 0 ends nothing; 3 continues from -99 and is dropped.
    set_line_table({-1, 2, -99, 3, INT_MIN, 0, 4});
    glColor3f(1.0f, 1.0f, 0.0f);
    draw_line_table(model_, model_.frame_x.get(), model_.frame_y.get(), model_.frame_z.get());
    read_picture();
    for (int x = 10; x <= 54; ++x) EXPECT_TRUE(near(picture_.at(x, 20), yellow, 0)) << x;
    EXPECT_EQ(lit_in_box(50, 22, 62, 48), 0);
}

TEST_F(StructureDrawingTest, TraceIsStippledOnePixelInFour) {
    set_pixel_nodes({{0, 32}});
    model_.extreme_x[0] = model_x(60);
    model_.extreme_y[0] = model_y(32);
    model_.frame_x[0] = model_x(4);
    set_line_table({-1});
    glColor3f(1.0f, 1.0f, 0.0f);
    glLineStipple(1, 0x1111);
    glEnable(GL_LINE_STIPPLE);
    draw_trace_pairs(model_);
    glDisable(GL_LINE_STIPPLE);
    read_picture();
    std::vector<int> lit;
    for (int x = 6; x <= 58; ++x) {
        if (near(picture_.at(x, 32), yellow, 0)) lit.push_back(x);
    }
    ASSERT_GE(lit.size(), 12u);
    EXPECT_LE(lit.size(), 14u);
    for (std::size_t k = 1; k < lit.size(); ++k) EXPECT_EQ(lit[k] - lit[k - 1], 4) << lit[k];
}

// Nodes without lines or planes (a measured grid with its modes): the line
// passes draw them as points and the trace draws each node's path, so no
// view is an empty picture; with a line table the lines are drawn alone.
TEST_F(StructureDrawingTest, NodesWithoutLinesOrPlanesAreDrawnAsPoints) {
    set_pixel_nodes({{10, 10}, {40, 20}, {20, 50}});
    set_line_table({});
    glColor3f(1.0f, 1.0f, 0.0f);
    draw_line_table(model_, model_.frame_x.get(), model_.frame_y.get(), model_.frame_z.get());
    read_picture();
    EXPECT_TRUE(near(picture_.at(10, 10), yellow, 0));
    EXPECT_TRUE(near(picture_.at(40, 20), yellow, 0));
    EXPECT_TRUE(near(picture_.at(20, 50), yellow, 0));
    EXPECT_EQ(lit_in_box(12, 12, 38, 18), 0) << "points, not lines between them";

    // The trace: each node's segment from its frame to its extreme position.
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 0; i < 3; ++i) {
        model_.extreme_x[i] = model_.frame_x[i] + (model_x(16) - model_x(0));
        model_.extreme_y[i] = model_.frame_y[i];
        model_.extreme_z[i] = model_.frame_z[i];
    }
    draw_trace_pairs(model_);
    read_picture();
    for (int x = 12; x <= 24; ++x) EXPECT_TRUE(near(picture_.at(x, 10), yellow, 0)) << x;
    for (int x = 42; x <= 54; ++x) EXPECT_TRUE(near(picture_.at(x, 20), yellow, 0)) << x;

    // With a line the nodes are no longer drawn on their own.
    glClear(GL_COLOR_BUFFER_BIT);
    set_line_table({-1, 2});
    draw_line_table(model_, model_.frame_x.get(), model_.frame_y.get(), model_.frame_z.get());
    read_picture();
    EXPECT_EQ(lit_in_box(18, 48, 22, 52), 0) << "node 3 stands on no line";
}

struct PlaneColorCase {
    const char* name;
    int color_direction;
    double phase;
    int slot;
    Pixel expected;
};

class PlaneColors : public StructureDrawingTest,
                    public ::testing::WithParamInterface<PlaneColorCase> {};

TEST_P(PlaneColors, FollowTheColourMapAtThePhase) {
    const PlaneColorCase& c = GetParam();
    set_nodes(model_, {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}});
    // Slot 0: every node moves 5 units in x (the largest displacement) with
    // sign +1; slot 1 is at rest.
    for (int i = 0; i < 4; ++i) {
        model_.shape_x[i] = 5.0f;
        model_.shape_sign[i] = 1.0f;
        model_.shape_sign[4 + i] = 1.0f;
    }
    model_.plane_count = 1;
    model_.plane_points[0] = 1;
    model_.plane_points[1] = 2;
    model_.plane_points[2] = 3;
    model_.plane_points[3] = 4;
    model_.plane_point_count[0] = 4;
    model_.plane_first[0] = 0;
    model_.display_style = 4;
    model_.color_direction = c.color_direction;
    draw_planes(model_, c.slot * model_.node_count, c.phase, 0, glyph_font());
    // A float component becomes a byte by rounding: one step of tolerance.
    EXPECT_TRUE(near(read_picture().at(32, 32), c.expected, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, PlaneColors,
    ::testing::Values(PlaneColorCase{"two_direction_rest_green", 0, 0.0, 0, {0, 255, 0}},
                      PlaneColorCase{"two_direction_top_magenta", 0, 1.0, 0, {255, 0, 255}},
                      PlaneColorCase{"two_direction_half_down_blue", 0, -0.5, 0, {0, 0, 255}},
                      PlaneColorCase{"two_direction_half_up_red", 0, 0.5, 0, {255, 0, 0}},
                      PlaneColorCase{"slot_at_rest_stays_green", 0, 1.0, 1, {0, 255, 0}},
                      // q = 0.001 at rest: green = 5 x 0.001 x 255 = 1.3.
                      PlaneColorCase{"one_direction_rest_blue", 1, 0.0, 0, {0, 1, 255}},
                      PlaneColorCase{"one_direction_top_red", 1, 1.0, 0, {255, 0, 0}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

struct ComplexColorCase {
    const char* name;
    double theta;
    Pixel expected;
};

class ComplexPlaneColors : public StructureDrawingTest,
                           public ::testing::WithParamInterface<ComplexColorCase> {};

TEST_P(ComplexPlaneColors, FollowTheShapeAtTheSwingAngle) {
    const ComplexColorCase& c = GetParam();
    set_nodes(model_, {{-50, -50, 0}, {50, -50, 0}, {50, 50, 0}, {-50, 50, 0}});
    // One Cartesian part whose slot 0 is 5i in x: no displacement at
    // theta = 0, +5 at -90 degrees, -2.5 at 30 degrees. The stored signs
    // (of the real part) would say nothing; the colours come from the shape
    // at the angle and its own signs.
    model_.part_count = 1;
    model_.part_coord_type[0] = coord_cartesian;
    model_.part_node_count[0] = 4;
    for (int k = 0; k < 3; ++k) model_.part_matrix[k][k][0] = 1.0f;
    ASSERT_EQ(begin_complex_slot(model_, 0), 1);
    for (int i = 0; i < 4; ++i) {
        model_.shape_imag_x[i] = 5.0f;
        model_.shape_sign[i] = -1.0f;
    }
    model_.plane_count = 1;
    for (int k = 0; k < 4; ++k) model_.plane_points[k] = k + 1;
    model_.plane_point_count[0] = 4;
    model_.plane_first[0] = 0;
    model_.display_style = 4;
    draw_planes(model_, 0, swing_factor_at(c.theta), 0, glyph_font());
    EXPECT_TRUE(near(read_picture().at(32, 32), c.expected, 1));
}

constexpr double quarter_turn = 1.5707963267948966;
INSTANTIATE_TEST_SUITE_P(
    Angles, ComplexPlaneColors,
    ::testing::Values(ComplexColorCase{"no_displacement_green", 0.0, {0, 255, 0}},
                      ComplexColorCase{"full_up_magenta", -quarter_turn, {255, 0, 255}},
                      ComplexColorCase{"half_down_blue", quarter_turn / 3.0, {0, 0, 255}},
                      ComplexColorCase{"half_up_red", -quarter_turn / 3.0, {255, 0, 0}}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

class PlaneStyles : public StructureDrawingTest {
  protected:
    // A square plane whose rest position is on the left and whose frame
    // position is on the right.
    void SetUp() override {
        StructureDrawingTest::SetUp();
        set_nodes(model_, {{-90, -40, 0}, {-10, -40, 0}, {-10, 40, 0}, {-90, 40, 0}});
        for (int i = 0; i < 4; ++i) model_.frame_x[i] += 100.0f;
        model_.plane_count = 1;
        for (int k = 0; k < 4; ++k) model_.plane_points[k] = k + 1;
        model_.plane_point_count[0] = 4;
        model_.plane_first[0] = 0;
        model_.plane_color[0] = 0x00FF8040;  // red 0x40, green 0x80, blue 0xFF
    }
    static constexpr int left_x = 16, right_x = 48, middle_y = 32;
};

TEST_F(PlaneStyles, StaticStylesKeepThePlaneColourWhateverThePhase) {
    for (int style : {3, 6}) {
        model_.display_style = style;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_planes(model_, 0, 0.7, 0, glyph_font());
        EXPECT_TRUE(near(read_picture().at(right_x, middle_y), {0x40, 0x80, 0xFF}, 0)) << style;
        EXPECT_TRUE(near(picture_.at(left_x, middle_y), black, 0)) << "no static copy asked for";
    }
}

TEST_F(PlaneStyles, StaticCopyIsTranslucentAtTheRestPosition) {
    model_.show_static_graph = 1;
    // On black, alpha 0.35 leaves 0.35 x 255 = 89.25 of a full channel; the
    // blend is computed in 8 bits, so one step either way.
    struct Case {
        int style;
        Pixel frame, rest;
    };
    for (const Case& c :
         {Case{3, {0x40, 0x80, 0xFF}, {22, 45, 89}}, Case{4, {0, 255, 0}, {0, 89, 0}},
          Case{5, {128, 128, 128}, {45, 45, 45}}}) {
        model_.display_style = c.style;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_planes(model_, 0, 0.0, 0, glyph_font());
        EXPECT_TRUE(near(read_picture().at(right_x, middle_y), c.frame, 1)) << c.style;
        EXPECT_TRUE(near(picture_.at(left_x, middle_y), c.rest, 1)) << c.style;
        GLint source = 0, destination = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        glGetIntegerv(GL_BLEND_DST, &destination);
        EXPECT_EQ(source, GL_ONE);
        EXPECT_EQ(destination, GL_ZERO);
    }
}

TEST_F(PlaneStyles, OutlineStylesDrawOnlyTheBorder) {
    model_.display_style = 1;
    draw_planes(model_, 0, 0.0, 0, glyph_font());
    read_picture();
    EXPECT_TRUE(near(picture_.at(right_x, middle_y), black, 0));
    EXPECT_GT(lit_in_box(33, 10, 63, 54), 40);  // the four sides
}

TEST_F(PlaneStyles, NodeNumbersOfStyleNineOnlyInSubViewZero) {
    model_.display_style = 9;
    // Above the plane's top-left corner only the number can light pixels.
    const int corner_x = 35, corner_y = 44;
    for (int view : {0, 1}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_planes(model_, 0, 0.0, view, glyph_font());
        read_picture();
        const int lit = lit_in_box(corner_x - 8, corner_y + 2, corner_x + 8, corner_y + 14);
        if (view == 0) {
            EXPECT_GT(lit, 5);
        } else {
            EXPECT_EQ(lit, 0);
        }
    }
    GLint shading = 0;
    glGetIntegerv(GL_SHADE_MODEL, &shading);
    EXPECT_EQ(shading, GL_SMOOTH);
}

TEST_F(PlaneStyles, PlanePointsNamingNoNodeAreSkipped) {
    model_.display_style = 4;
    model_.plane_count = 2;
    // Plane 1 names nodes 0, -3 and 99 and reaches past the point array.
    model_.plane_points[4] = 0;
    model_.plane_points[5] = -3;
    model_.plane_points[6] = 99;
    model_.plane_first[1] = 4;
    model_.plane_point_count[1] = model_.plane_points_capacity;
    draw_planes(model_, 0, 0.0, 0, glyph_font());
    EXPECT_TRUE(near(read_picture().at(right_x, middle_y), {0, 255, 0}, 1));
}

TEST_F(StructureDrawingTest, NodeMarkersShowTheDisplayedPartOnly) {
    set_pixel_nodes({{16, 20}, {48, 20}});
    model_.colors[4] = 0x0000FFFF;  // yellow
    model_.part_node_begin = 1;     // node 2 only
    draw_node_markers(model_, model_.frame_x.get(), model_.frame_y.get(), model_.frame_z.get(),
                      glyph_font());
    read_picture();
    EXPECT_TRUE(near(picture_.at(48, 20), yellow, 0));
    EXPECT_GT(lit_in_box(42, 20, 54, 34), 5) << "number 2 above the node";
    EXPECT_EQ(lit_in_box(8, 14, 24, 34), 0) << "node 1 is outside the part";
}

}  // namespace
}  // namespace kinor::test
