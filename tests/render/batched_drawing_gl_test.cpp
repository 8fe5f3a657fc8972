// Vertex-array batches against one glBegin/glEnd per primitive: the same
// picture, byte for byte, in every display style, with and without the
// static copy, for planes of many shapes (triangles to hexagons, planes with
// points that name no node, two-point outlines, planes in front of others)
// and line tables of strips, single segments, skipped and zero entries,
// with the strips handed to GL in every way the batches have (one call
// each, glMultiDrawArrays, glBegin/glEnd, and the paint's own choice); and
// on a grid of more strips than one glMultiDrawArrays call takes; and on a grid large enough that
// every kind of batch goes to GL in several chunks; and on a turned grid of planes smaller than a
// pixel, most of whose triangles the batches leave out as lighting no pixel.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <utility>

#include "gl_picture.h"
#include "model/display_style.h"
#include "render/bitmap_text.h"
#include "render/plane_batches.h"
#include "render/structure_drawing.h"
#include "render/vertex_batches.h"

namespace kinor::test {
namespace {

constexpr int size = 128;

class BatchedDrawing : public GlPictureTest {
  protected:
    // Nodes per grid row.
    virtual int grid_side() const { return 12; }
    // How far the frame's nodes stray from their rest positions.
    virtual float frame_scatter() const { return 1.0f; }
    // The grid's waves per node.
    virtual float wave_per_node() const { return 1.0f; }

    void SetUp() override {
        GlPictureTest::SetUp();
        set_up_view(0x00000000, size, size);
        const int side = grid_side();
        std::vector<std::array<float, 3>> positions;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c)
                positions.push_back({-90.0f + 180.0f * c / (side - 1),
                                     -90.0f + 180.0f * r / (side - 1),
                                     20.0f * std::sin(0.7f * wave_per_node() * c) *
                                         std::cos(0.5f * wave_per_node() * r)});
        set_nodes(model_, positions);
        const int n = model_.node_count;
        for (int i = 0; i < n; ++i) {
            // The frame is displaced from the rest positions the static copy uses.
            model_.frame_x[i] += frame_scatter() * 4.0f * std::sin(0.3f * i);
            model_.frame_y[i] += frame_scatter() * 3.0f * std::cos(0.2f * i);
            model_.extreme_x[i] = model_.frame_x[i] + 6.0f;
            model_.extreme_y[i] = model_.frame_y[i] - 5.0f;
            model_.extreme_z[i] = model_.frame_z[i];
            model_.shape_x[i] = 5.0f * std::sin(0.37f * i);
            model_.shape_y[i] = 2.0f * std::cos(0.11f * i);
            model_.shape_sign[i] = i % 3 == 0 ? -1.0f : 1.0f;
        }
        add_planes();
        add_lines();
    }
    void TearDown() override {
        use_batched_drawing(true);
        use_line_strip_calls(LineStripCalls::automatic);
        GlPictureTest::TearDown();
    }

    // Every way the batches' line strips can go to GL.
    static constexpr std::pair<LineStripCalls, const char*> every_strip_calls[] = {
        {LineStripCalls::automatic, "automatic"},
        {LineStripCalls::one_call_each, "one call each"},
        {LineStripCalls::multi_draw, "glMultiDrawArrays"},
        {LineStripCalls::immediate, "glBegin/glEnd"}};

    void add_plane(std::vector<int> points, std::uint32_t color) {
        const int j = model_.plane_count++;
        model_.plane_first[j] = model_.plane_point_total;
        model_.plane_point_count[j] = static_cast<int>(points.size());
        model_.plane_color[j] = static_cast<int>(color);
        for (int p : points) model_.plane_points[model_.plane_point_total++] = p;
    }
    virtual void add_planes() {
        const int side = grid_side();
        for (int r = 0; r + 1 < side; r += 2)
            for (int c = 0; c + 1 < side; ++c) {
                const int a = r * side + c + 1;
                add_plane({a, a + 1, a + side + 1, a + side}, 0x00203040u * (c % 5 + 1));
            }
        add_plane({1, 30, 100}, 0x000000FFu);              // a large triangle in front
        add_plane({14, 15, 16, 40, 52, 27}, 0x0000FF00u);  // a hexagon
        add_plane({20, 0, 21, 999, 33, 32}, 0x00FF0000u);  // points that name no node
        add_plane({60, 61}, 0x00FFFFFFu);                  // two points: an outline only
        add_plane({70}, 0x00808080u);                      // one point: nothing
        add_plane({80, 81, 93, 92, 80}, 0x00FF00FFu);      // closed explicitly
    }
    virtual void add_lines() {
        const int side = grid_side();
        std::vector<int> table;
        for (int r = 1; r < side; r += 2)  // strips along rows
            for (int c = 0; c < side; ++c) table.push_back((c == 0 ? -1 : 1) * (r * side + c + 1));
        for (int c = 0; c < side; c += 3) {  // single segments down columns
            table.push_back(-(c + 1));
            table.push_back(side + c + 1);
        }
        for (int e : {-5, 999, 6, 7, 0, 8, -9, -10, 11, -12, 13, -14}) table.push_back(e);
        model_.line_table = table;
        model_.line_entry_count = static_cast<int>(table.size());
    }

    // Whether the scenes are drawn with the strips handed to GL in every way,
    // or only as the paint chooses (for fixtures about planes).
    virtual bool every_way_of_strips() const { return true; }

    // The node numbers' font; none keeps a large grid's scenes quick.
    virtual const GlyphFont* scene_font() const { return glyph_font(); }

    // Whether the scene marks every node (points that would cover a grid
    // finer than the pixels).
    virtual bool node_markers() const { return true; }
    // The model's turn in the view; none by default.
    virtual void turn_model() const {}

    // One paint's structure passes in the model's style.
    void draw_scene() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        turn_model();
        glBlendFunc(GL_ONE, GL_ZERO);
        if (model_.display_style == 0)
            glEnable(GL_LINE_SMOOTH);
        else
            glDisable(GL_LINE_SMOOTH);
        if (model_.display_style != 0) draw_planes(model_, 0, 0.7, 0, scene_font());
        glColor3f(1.0f, 1.0f, 0.0f);
        draw_line_table(model_, model_.frame_x.get(), model_.frame_y.get(), model_.frame_z.get());
        glColor3f(0.0f, 1.0f, 1.0f);
        draw_trace_pairs(model_);
        if (node_markers())
            draw_node_markers(model_, model_.frame_x.get(), model_.frame_y.get(),
                              model_.frame_z.get(), scene_font());
        glDisable(GL_LINE_SMOOTH);
        glPopMatrix();
    }
    // Pixels where the two pictures differ.
    int differences(const Picture& a, const Picture& b) {
        int count = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) count += near(a.at(x, y), b.at(x, y), 0) ? 0 : 1;
        return count;
    }
    void expect_batched_equal_to_one_by_one_in_every_style(std::initializer_list<int> styles = {
                                                               0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) {
        for (int style : styles)
            for (int static_copy = 0; static_copy <= 1; ++static_copy) {
                model_.display_style = style;
                model_.show_static_graph = static_copy;
                model_.color_direction = style % 2;
                use_batched_drawing(false);
                draw_scene();
                const Picture one_by_one = read_picture();
                use_batched_drawing(true);
                for (const auto& [calls, name] : every_strip_calls) {
                    if (!every_way_of_strips() && calls != LineStripCalls::automatic) continue;
                    use_line_strip_calls(calls);
                    draw_scene();
                    const Picture batched = read_picture();
                    int lit = 0;
                    for (int y = 0; y < size; ++y)
                        for (int x = 0; x < size; ++x)
                            lit += near(batched.at(x, y), {0, 0, 0}, 0) ? 0 : 1;
                    EXPECT_GT(lit, 500) << "style " << style;  // the scene drew something
                    EXPECT_EQ(differences(one_by_one, batched), 0)
                        << "style " << style << ", static copy " << static_copy << ", strips "
                        << name;
                }
                use_line_strip_calls(LineStripCalls::automatic);
            }
    }
};

// A grid of more nodes, plane corners, single segments and trace segments
// than one draw call takes: every plane a quad, the rows single segments,
// the columns strips; its 16 384 planes are one block, filled on the calling
// thread.
class BatchedDrawingInChunks : public BatchedDrawing {
  protected:
    int grid_side() const override { return 129; }
    const GlyphFont* scene_font() const override { return nullptr; }
    void add_planes() override {
        const int side = grid_side();
        for (int r = 0; r + 1 < side; ++r)
            for (int c = 0; c + 1 < side; ++c) {
                const int a = r * side + c + 1;
                add_plane({a, a + 1, a + side + 1, a + side}, 0x00102030u * (c % 7 + 1));
            }
    }
    void add_lines() override {
        const int side = grid_side();
        std::vector<int> table;
        for (int r = 0; r < side; ++r)
            for (int c = 0; c + 1 < side; ++c) {
                table.push_back(-(r * side + c + 1));
                table.push_back(r * side + c + 2);
            }
        for (int c = 0; c < side; c += 10)
            for (int r = 0; r < side; ++r) table.push_back((r == 0 ? -1 : 1) * (r * side + c + 1));
        model_.line_table = table;
        model_.line_entry_count = static_cast<int>(table.size());
    }
};

// Planes of corners picked all over a grid of many nodes, so that a chunk's
// shared corners are no run of neighbouring node numbers.
class BatchedDrawingOfScatteredPlanes : public BatchedDrawingInChunks {
  protected:
    bool every_way_of_strips() const override { return false; }
    int grid_side() const override { return 301; }
    bool node_markers() const override { return false; }
    void add_planes() override {
        const int nodes = grid_side() * grid_side();
        std::uint32_t pick = 12345;
        auto next_node = [&] {
            pick = pick * 1664525u + 1013904223u;
            return static_cast<int>(pick >> 8) % nodes + 1;
        };
        for (int j = 0; j < 2 * chunk_vertices; ++j) {
            const int a = next_node();
            add_plane({a, next_node(), next_node(), a % nodes + 1}, 0x00102030u * (j % 7 + 1));
        }
    }
};

// Planes of about a third of a pixel on a side, turned in all three axes as
// the view turns a model: two thirds of their triangles hold no pixel centre.
class BatchedDrawingOfSubPixelPlanes : public BatchedDrawingInChunks {
  protected:
    bool every_way_of_strips() const override { return false; }
    int grid_side() const override { return 201; }
    float frame_scatter() const override { return 0.02f; }
    float wave_per_node() const override { return 0.04f; }
    bool node_markers() const override { return false; }
    float turn_about_z = 10.0f;
    void add_lines() override {
        std::vector<int> table;
        for (int c = 0; c < grid_side(); c += 37)
            for (int r = 0; r < grid_side(); ++r)
                table.push_back((r == 0 ? -1 : 1) * (r * grid_side() + c + 1));
        model_.line_table = table;
        model_.line_entry_count = static_cast<int>(table.size());
    }
    void turn_model() const override {
        glRotatef(25.0f, 1.0f, 0.0f, 0.0f);
        glRotatef(-35.0f, 0.0f, 1.0f, 0.0f);
        glRotatef(turn_about_z, 0.0f, 0.0f, 1.0f);
        glScalef(0.6f, 0.6f, 0.6f);
    }
};

// Quads just more than one block of planes holds: a second block of a few.
class BatchedDrawingInTwoBlocks : public BatchedDrawingInChunks {
  protected:
    int grid_side() const override { return 130; }
    bool node_markers() const override { return false; }
};

// Strips enough to fill several glMultiDrawArrays calls (every row and
// every column of the grid, single segments between some of them) and one
// strip through every node, longer than a call's arrays span.
class BatchedDrawingOfManyStrips : public BatchedDrawingInChunks {
  protected:
    bool node_markers() const override { return false; }
    void add_planes() override {}
    void add_lines() override {
        const int side = grid_side();
        std::vector<int> table;
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) table.push_back((c == 0 ? -1 : 1) * (r * side + c + 1));
            if (r % 7 == 0) {  // a single segment between two strips
                table.push_back(-(r * side + 1));
                table.push_back(r * side + side + 2);
            }
        }
        for (int c = 0; c < side; ++c)
            for (int r = 0; r < side; ++r) table.push_back((r == 0 ? -1 : 1) * (r * side + c + 1));
        for (int r = 0; r < side; ++r)  // back and forth along the rows
            for (int k = 0; k < side; ++k) {
                const int c = r % 2 == 0 ? k : side - 1 - k;
                table.push_back((r == 0 && k == 0 ? -1 : 1) * (r * side + c + 1));
            }
        model_.line_table = table;
        model_.line_entry_count = static_cast<int>(table.size());
    }
};

// Triangles the last pass of filled planes handed to GL.
std::size_t drawn_triangles() { return last_plane_pass().indices / 3; }

TEST_F(BatchedDrawing, EqualsPerPrimitiveDrawingInEveryStyle) {
    expect_batched_equal_to_one_by_one_in_every_style();
}

// Shaded planes: each plane's normal goes with its vertices.
TEST_F(BatchedDrawing, EqualsPerPrimitiveDrawingWithShadedPlanes) {
    model_.shaded_planes = true;
    expect_batched_equal_to_one_by_one_in_every_style({3, 4, 5, 6, 7, 8});
}

TEST_F(BatchedDrawingOfSubPixelPlanes, EqualsPerPrimitiveDrawingWithShadedPlanes) {
    model_.shaded_planes = true;
    expect_batched_equal_to_one_by_one_in_every_style({3, 4});
}

// The lists a block keeps from frame to frame: kept while its planes stay,
// worked out again when anything they follow from changes, and the picture
// then that of the changed planes, as lists worked out afresh draw it (a
// pass of another kind in between has every block's lists worked out again).
// (Drawn one by one, the first picture after fewer nodes can differ from the
// next in a few pixels: the reference here is the batches' own.)
TEST_F(BatchedDrawingInTwoBlocks, KeepsBlockListsUntilThePlanesChange) {
    struct Edit {
        const char* what;
        std::function<void(AnimationModel&)> apply;
        int blocks_rebuilt;  // of the two
    };
    const int last = model_.plane_count - 1;  // a plane of the second block
    const Edit edits[] = {
        {"a point renumbered",
         [](AnimationModel& m) { m.plane_points[5] = m.plane_points[5] % 900 + 7; }, 1},
        {"a point renumbered in the last plane",
         [last](AnimationModel& m) { m.plane_points[m.plane_first[last] + 1] = 17; }, 1},
        {"a point count", [](AnimationModel& m) { m.plane_point_count[3] = 3; }, 1},
        {"a first point moved", [](AnimationModel& m) { m.plane_first[2] = m.plane_first[9]; }, 1},
        {"a point naming no node",
         [](AnimationModel& m) { m.plane_points[m.plane_first[4]] = m.node_count + 5; }, 1},
        {"a plane fewer", [](AnimationModel& m) { --m.plane_count; }, 1},
        {"fewer nodes", [](AnimationModel& m) { m.node_count -= 500; }, 2},
        {"own colours", [](AnimationModel& m) { m.display_style = 3; }, 2},
        {"outlines", [](AnimationModel& m) { m.display_style = 1; }, 2},
        {"nothing", [](AnimationModel&) {}, 0},
    };
    auto draw = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_planes(model_, 0, 0.7, 0, nullptr);
    };
    use_batched_drawing(true);
    for (const Edit& edit : edits) {
        model_.display_style = 4;
        draw();
        ASSERT_EQ(last_plane_pass().blocks, 2) << edit.what;
        edit.apply(model_);  // the edits add up
        draw();
        const Picture kept = read_picture();
        EXPECT_EQ(last_plane_pass().blocks_rebuilt, edit.blocks_rebuilt) << edit.what;
        const int style = model_.display_style;
        model_.display_style = display_style_traits(style).outlines ? 4 : 1;
        draw();
        model_.display_style = style;
        draw();
        ASSERT_EQ(last_plane_pass().blocks_rebuilt, 2) << edit.what;
        EXPECT_EQ(differences(read_picture(), kept), 0) << edit.what;
    }
}

TEST_F(BatchedDrawingInChunks, EqualsPerPrimitiveDrawingInEveryStyle) {
    ASSERT_GT((grid_side() - 1) * (grid_side() - 1) * 4, 2 * chunk_vertices);
    ASSERT_GT(grid_side() * grid_side(), chunk_vertices);
    expect_batched_equal_to_one_by_one_in_every_style();
}

TEST_F(BatchedDrawingOfManyStrips, EqualsPerPrimitiveDrawingSmoothedAndAliased) {
    // Mesa's GL has glMultiDrawArrays: the test draws through it, not
    // through the one call each it falls back to.
    ASSERT_TRUE(multi_draw_arrays_available());
    ASSERT_GT(grid_side() * grid_side(), chunk_vertices);
    expect_batched_equal_to_one_by_one_in_every_style({0, 1});  // smoothed, aliased
}

TEST_F(BatchedDrawingOfScatteredPlanes, EqualsPerPrimitiveDrawingInEveryStyle) {
    expect_batched_equal_to_one_by_one_in_every_style({3, 4, 7, 9});
    // The planes were filled in more than one block, side by side.
    EXPECT_GT(last_plane_pass().blocks, 1);
}

TEST_F(BatchedDrawingOfSubPixelPlanes, EqualsPerPrimitiveDrawingInEveryStyle) {
    // Turned so that each corner of a plane is in turn its leftmost,
    // rightmost, lowest and highest.
    // Only filled planes leave triangles out.
    for (float degrees : {10.0f, 100.0f, 190.0f, 280.0f}) {
        turn_about_z = degrees;
        expect_batched_equal_to_one_by_one_in_every_style({3, 4, 5, 6, 7, 8});
    }
}

TEST_F(BatchedDrawingOfSubPixelPlanes, LeavesOutTrianglesThatLightNoPixel) {
    const int triangles = 2 * (grid_side() - 1) * (grid_side() - 1);
    for (int style : {3, 4, 7}) {  // own colours, map colours, map colours with lines
        model_.display_style = style;
        draw_scene();
        const std::size_t drawn = drawn_triangles();
        EXPECT_GT(drawn, 0u) << style;
        EXPECT_LT(drawn, static_cast<std::size_t>(triangles) / 2) << style;
    }
    // A perspective view is left whole.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    draw_planes(model_, 0, 0.7, 0, nullptr);
    EXPECT_EQ(drawn_triangles(), static_cast<std::size_t>(triangles));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(BatchedDrawing, LeavesTheCurrentColourAsPerPrimitiveDrawingDoes) {
    for (bool shaded : {false, true})
        for (int style : {3, 4, 8}) {
            model_.display_style = style;
            model_.shaded_planes = shaded;
            float colours[2][4], normals[2][3];
            for (int batched = 0; batched <= 1; ++batched) {
                use_batched_drawing(batched == 1);
                glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
                glNormal3f(0.6f, 0.0f, 0.8f);
                draw_planes(model_, 0, 0.7, 0, glyph_font());
                glGetFloatv(GL_CURRENT_COLOR, colours[batched]);
                glGetFloatv(GL_CURRENT_NORMAL, normals[batched]);
            }
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(colours[0][k], colours[1][k]) << style << " shaded " << shaded;
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(normals[0][k], normals[1][k]) << style << " shaded " << shaded;
        }
}

}  // namespace
}  // namespace kinor::test
