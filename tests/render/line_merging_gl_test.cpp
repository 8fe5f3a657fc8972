// Lines of sub-pixel segments, smoothed and aliased, drawn merged against
// drawn as they are: wavy polylines in two passes, the second (merged, the
// last) depth-tested against the first, the model turned several ways. The
// merged picture may differ only at the lines' edges and where lines of
// nearly the same depth cross: at most 2 % of the lit pixels, each next to a
// pixel lit in both pictures. Where merging must not apply (segments over a
// pixel, a pass that later ones are depth-tested against, a perspective
// view, stippled or blended lines, plane outlines in their colours) the
// pictures are the same byte for byte.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "gl_picture.h"
#include "render/structure_drawing.h"
#include "render/vertex_batches.h"

namespace kinor::test {
namespace {

constexpr int size = 160;

// Polylines as a line table over the nodes of model_.
struct LineSet {
    std::vector<int> entries;
    std::vector<float> xs, ys, zs;

    void add_polyline(const std::vector<std::array<float, 3>>& points) {
        for (std::size_t k = 0; k < points.size(); ++k) {
            xs.push_back(points[k][0]);
            ys.push_back(points[k][1]);
            zs.push_back(points[k][2]);
            const int node = static_cast<int>(xs.size());
            entries.push_back(k == 0 ? -node : node);
        }
    }
    void draw(LaterPasses later) const {
        const int nodes = static_cast<int>(xs.size());
        draw_line_entries(entries, 0, nodes, nodes, xs.data(), ys.data(), zs.data(), later);
    }
};

class LineMergingPicture : public GlPictureTest {
  protected:
    void SetUp() override {
        GlPictureTest::SetUp();
        set_up_view(0x00000000, size, size);
        across_ = wavy_lines(0.0f, steps_);
        down_ = wavy_lines(90.0f, steps_);
    }
    void TearDown() override {
        use_line_merging(true);
        GlPictureTest::TearDown();
    }

    // Polylines of `steps` segments over the view, a few pixels apart,
    // waving in the view's plane and in depth, turned by `degrees`; at 600
    // steps a segment is about a third of a pixel.
    static LineSet wavy_lines(float degrees, int steps) {
        LineSet set;
        const float turn = degrees * 3.14159265f / 180.0f;
        for (int line = 0; line < 32; ++line) {
            std::vector<std::array<float, 3>> points;
            for (int i = 0; i <= steps; ++i) {
                const float t = -95.0f + 190.0f * static_cast<float>(i) / static_cast<float>(steps);
                const float wave = 2.5f * std::sin(0.11f * t + 0.7f * line) +
                                   0.4f * std::sin(0.9f * t + 0.3f * line);
                const float u = -93.0f + 6.0f * line + wave;
                const float z = 30.0f * std::sin(0.05f * t + line);
                points.push_back({t * std::cos(turn) - u * std::sin(turn),
                                  t * std::sin(turn) + u * std::cos(turn), z});
            }
            set.add_polyline(points);
        }
        return set;
    }

    // Both passes with the current drawing state, the second depth-tested
    // against the first and (unless `last_tested`) the last.
    const Picture& draw(const std::function<void()>& turn_model) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        turn_model();
        glColor3f(1.0f, 1.0f, 0.0f);
        across_.draw(LaterPasses::depth_tested);
        glColor3f(0.0f, 1.0f, 1.0f);
        down_.draw(last_tested_ ? LaterPasses::depth_tested : LaterPasses::none);
        glPopMatrix();
        return read_picture();
    }
    // The picture as it is (plain_) and merged (merged_).
    void draw_both(const std::function<void()>& turn_model) {
        use_line_merging(false);
        plain_ = draw(turn_model);
        use_line_merging(true);
        merged_ = draw(turn_model);
    }

    static bool lit(const Picture& p, int x, int y) {
        return !near(p.at(x, y), {0, 0, 0}, 0) && !near(p.at(x, y), {-1, -1, -1}, 0);
    }
    static int lit_pixels(const Picture& p) {
        int count = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) count += lit(p, x, y) ? 1 : 0;
        return count;
    }
    struct Comparison {
        int lit = 0, differing = 0, lonely = 0;  // lonely: no line pixel next to it in both
    };
    Comparison compare() const {
        Comparison c;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                c.lit += lit(plain_, x, y) ? 1 : 0;
                if (near(plain_.at(x, y), merged_.at(x, y), 0)) continue;
                ++c.differing;
                bool beside = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        beside =
                            beside || (lit(plain_, x + dx, y + dy) && lit(merged_, x + dx, y + dy));
                c.lonely += beside ? 0 : 1;
            }
        return c;
    }
    int differing_pixels() const {
        int differing = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                differing += near(plain_.at(x, y), merged_.at(x, y), 0) ? 0 : 1;
        return differing;
    }

    int steps_ = 600;
    bool last_tested_ = false;
    LineSet across_, down_;
    Picture plain_, merged_;
};

// Orthographic turns as the view's rotation gives them.
void turn_by(float about_x, float about_y, float about_z) {
    glRotatef(about_x, 1.0f, 0.0f, 0.0f);
    glRotatef(about_y, 0.0f, 1.0f, 0.0f);
    glRotatef(about_z, 0.0f, 0.0f, 1.0f);
}

TEST_F(LineMergingPicture, DiffersOnlyAtTheEdgesOfSubPixelLines) {
    const int vertices = static_cast<int>(across_.xs.size());
    for (bool smoothed : {true, false})
        for (const auto& turn : std::vector<std::array<float, 3>>{
                 {0, 0, 0}, {25, -35, 10}, {-60, 20, 100}, {40, 70, 215}, {0, 0, 300}}) {
            if (smoothed)
                glEnable(GL_LINE_SMOOTH);
            else
                glDisable(GL_LINE_SMOOTH);
            draw_both([&] { turn_by(turn[0], turn[1], turn[2]); });
            const Comparison c = compare();
            const VertexBatch& sent = vertex_batch(BatchSlot::merged_lines);
            const float about_z = turn[2];
            EXPECT_GT(c.lit, size * size / (smoothed ? 4 : 8))
                << about_z << " smoothed " << smoothed;
            EXPECT_LE(c.differing * 100, 2 * c.lit) << about_z << " smoothed " << smoothed;
            EXPECT_EQ(c.lonely, 0) << about_z << " smoothed " << smoothed;
            // The last pass went to GL merged, each polyline on its own, in
            // far fewer vertices.
            EXPECT_EQ(sent.run_starts.size(), 32u) << about_z;
            EXPECT_LT(sent.vertex_count() * 2, vertices) << about_z;
        }
}

struct UnchangedCase {
    const char* what;
    int steps;  // segments per polyline
    std::function<void()> state;
    bool last_tested = false;  // a later pass is depth-tested against the last
};

TEST_F(LineMergingPicture, LeavesOtherLinesAsTheyAre) {
    const UnchangedCase cases[] = {
        {"segments over a pixel", 80, [] { glEnable(GL_LINE_SMOOTH); }},
        {"a pass later ones are depth-tested against", 600, [] { glEnable(GL_LINE_SMOOTH); }, true},
        {"aliased segments over a pixel", 80, [] { glDisable(GL_LINE_SMOOTH); }},
        {"aliased, a pass later ones are depth-tested against", 600,
         [] { glDisable(GL_LINE_SMOOTH); }, true},
        {"aliased and stippled", 600,
         [] {
             glDisable(GL_LINE_SMOOTH);
             glEnable(GL_LINE_STIPPLE);
             glLineStipple(1, 0x5555);
         }},
        {"stippled lines", 600,
         [] {
             glEnable(GL_LINE_SMOOTH);
             glEnable(GL_LINE_STIPPLE);
             glLineStipple(1, 0x5555);
         }},
        {"blended by coverage", 600,
         [] {
             glEnable(GL_LINE_SMOOTH);
             glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
         }},
        {"a perspective view", 600,
         [] {
             glEnable(GL_LINE_SMOOTH);
             glMatrixMode(GL_PROJECTION);
             glLoadIdentity();
             glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 1000.0);
             glMatrixMode(GL_MODELVIEW);
             glTranslatef(0.0f, 0.0f, -150.0f);
         }},
    };
    for (const UnchangedCase& c : cases) {
        set_up_view(0x00000000, size, size);
        across_ = wavy_lines(0.0f, c.steps);
        down_ = wavy_lines(90.0f, c.steps);
        c.state();
        last_tested_ = c.last_tested;
        draw_both([] { turn_by(25, -35, 10); });
        EXPECT_EQ(differing_pixels(), 0) << c.what;
        EXPECT_GT(lit_pixels(merged_), 1000) << c.what;
        glDisable(GL_LINE_STIPPLE);
        glBlendFunc(GL_ONE, GL_ZERO);
    }
}

TEST_F(LineMergingPicture, LeavesPlaneOutlinesInTheirColoursAsTheyAre) {
    // Outlines of planes a third of a pixel on a side, coloured per corner
    // from the shape, with the line styles' smoothing.
    constexpr int side = 301;
    std::vector<std::array<float, 3>> positions;
    for (int r = 0; r < side; ++r)
        for (int c = 0; c < side; ++c)
            positions.push_back({-90.0f + 0.6f * c, -90.0f + 0.6f * r,
                                 5.0f * std::sin(0.05f * static_cast<float>(c + r))});
    set_nodes(model_, positions);
    for (int i = 0; i < model_.node_count; ++i)
        model_.shape_z[i] = std::sin(0.02f * static_cast<float>(i % side));
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c) {
            const int a = r * side + c + 1, j = model_.plane_count++;
            model_.plane_first[j] = model_.plane_point_total;
            model_.plane_point_count[j] = 4;
            for (int n : {a, a + 1, a + side + 1, a + side})
                model_.plane_points[model_.plane_point_total++] = n;
        }
    glEnable(GL_LINE_SMOOTH);
    for (int style : {1, 2, 9}) {
        model_.display_style = style;
        for (int merging = 0; merging <= 1; ++merging) {
            use_line_merging(merging == 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glPushMatrix();
            turn_by(25, -35, 10);
            draw_planes(model_, 0, 0.7, 1, nullptr);
            glPopMatrix();
            (merging == 1 ? merged_ : plain_) = read_picture();
        }
        EXPECT_EQ(differing_pixels(), 0) << "style " << style;
        EXPECT_GT(lit_pixels(merged_), size * size / 4) << "style " << style;
    }
}

}  // namespace
}  // namespace kinor::test
