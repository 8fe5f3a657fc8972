// Node numbers culled to what can be read: labels far enough apart are all
// drawn, in the same picture as one raster position and number each; on a
// grid finer than the labels the ones drawn never overlap, the others are
// counted as left out, and nodes outside the view are not counted at all;
// a pass draws at most most_node_labels; the paint's tally is its pass
// with the most labels in view.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "gl_picture.h"
#include "render/bitmap_text.h"
#include "render/node_labels.h"

namespace kinor::test {
namespace {

class NodeLabelsTest : public GlPictureTest {
  protected:
    // Draws the numbers 1, 2, ... at the centres of the pixels (x, y) of
    // `places`; the labels' boxes of those drawn are kept.
    NodeLabelTally draw_at(const std::vector<std::array<int, 2>>& places) {
        reset_node_label_tally();
        drawn_.clear();
        {
            NodeLabels labels(glyph_font());
            for (std::size_t k = 0; k < places.size(); ++k) {
                const int number = static_cast<int>(k % 9) + 1;
                if (labels.draw(model_x(places[k][0]), model_y(places[k][1]), 0.0f, number))
                    drawn_.push_back(box(places[k], number));
            }
        }
        return node_label_tally();
    }
    // The pixels the centred label of `number` may take at `place`.
    TextInk box(const std::array<int, 2>& place, int number) const {
        char digits[16];
        const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
        const int width = text_width(*glyph_font(), std::string_view(digits, end - digits));
        const GlyphFont& font = *glyph_font();
        return {place[0] - width / 2 - 1, place[0] + (width + 1) / 2 + 1, place[1] - font.descent,
                place[1] + font.ascent};
    }
    static bool overlap(const TextInk& a, const TextInk& b) {
        return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
    }
    std::vector<TextInk> drawn_;
};

TEST_F(NodeLabelsTest, LabelsFarApartAreAllDrawnAsBefore) {
    set_up_view(0x000000, 128, 128);
    std::vector<std::array<int, 2>> places;
    for (int y = 20; y < 128; y += 40)
        for (int x = 16; x < 128; x += 40) places.push_back({x, y});
    glColor3f(1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const NodeLabelTally tally = draw_at(places);
    EXPECT_EQ(tally.in_view, static_cast<long long>(places.size()));
    EXPECT_EQ(tally.drawn, tally.in_view);
    EXPECT_FALSE(tally.left_out());
    const Picture culled = read_picture();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (std::size_t k = 0; k < places.size(); ++k) {
        glRasterPos3f(model_x(places[k][0]), model_y(places[k][1]), 0.0f);
        draw_number(glyph_font(), 0, static_cast<int>(k % 9) + 1);
    }
    const Picture each = read_picture();
    int lit = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            ASSERT_TRUE(near(culled.at(x, y), each.at(x, y), 0)) << x << "," << y;
            lit += near(each.at(x, y), {0, 0, 0}, 0) ? 0 : 1;
        }
    EXPECT_GT(lit, 50);
}

TEST_F(NodeLabelsTest, CrowdedLabelsNeverOverlapAndTheRestAreCounted) {
    set_up_view(0x000000, 128, 128);
    std::vector<std::array<int, 2>> places;
    for (int y = 0; y < 128; y += 2)  // a node every other pixel
        for (int x = 0; x < 128; x += 2) places.push_back({x, y});
    // Nodes outside the view: never drawn, never counted.
    for (int k = 0; k < 50; ++k) places.push_back({-40 - k, 300 + k});
    const NodeLabelTally tally = draw_at(places);
    EXPECT_EQ(tally.in_view, 64 * 64);
    EXPECT_TRUE(tally.left_out());
    EXPECT_GT(tally.drawn, 10);
    EXPECT_EQ(tally.drawn, static_cast<long long>(drawn_.size()));
    for (std::size_t a = 0; a < drawn_.size(); ++a)
        for (std::size_t b = a + 1; b < drawn_.size(); ++b)
            ASSERT_FALSE(overlap(drawn_[a], drawn_[b])) << a << " and " << b;
}

TEST_F(NodeLabelsTest, APassDrawsAtMostSoManyLabels) {
    set_up_view(0x000000, 2000, 2000);
    std::vector<std::array<int, 2>> places;
    for (int y = 18; y < 2000; y += 36)
        for (int x = 18; x < 2000; x += 36) places.push_back({x, y});
    ASSERT_GT(places.size(), static_cast<std::size_t>(most_node_labels));
    const NodeLabelTally tally = draw_at(places);
    EXPECT_EQ(tally.in_view, static_cast<long long>(places.size()));
    EXPECT_EQ(tally.drawn, most_node_labels);

    // Without an affine projection to place them, the first ones in order.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glFrustum(-1.0, 1.0, -1.0, 1.0, 1.0, 10.0);
    glMatrixMode(GL_MODELVIEW);
    NodeLabels labels(glyph_font());
    for (int k = 0; k < most_node_labels + 10; ++k) labels.draw(0.0f, 0.0f, -2.0f, 1);
    EXPECT_EQ(labels.tally().drawn, most_node_labels);
    EXPECT_EQ(labels.tally().in_view, most_node_labels + 10);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

TEST_F(NodeLabelsTest, ThePaintsTallyIsItsPassWithTheMostInView) {
    set_up_view(0x000000, 128, 128);
    reset_node_label_tally();
    for (int pass = 1; pass <= 3; ++pass) {
        NodeLabels labels(glyph_font());
        const int nodes = pass == 2 ? 3 : 2;  // the second pass has the most
        for (int k = 0; k < nodes; ++k)
            labels.draw(model_x(30 + k), model_y(30), 0.0f, 7);  // each on the first
    }
    EXPECT_EQ(node_label_tally(), (NodeLabelTally{3, 1}));
    reset_node_label_tally();
    EXPECT_EQ(node_label_tally(), NodeLabelTally{});
}

TEST_F(NodeLabelsTest, AnAlwaysDrawnLabelKeepsItsPlace) {
    set_up_view(0x000000, 128, 128);
    NodeLabels labels(glyph_font());
    EXPECT_TRUE(labels.draw(model_x(60), model_y(60), 0.0f, 1, true));
    EXPECT_TRUE(labels.draw(model_x(61), model_y(60), 0.0f, 2, true)) << "drawn over the first";
    EXPECT_FALSE(labels.draw(model_x(62), model_y(61), 0.0f, 3)) << "kept out";
}

}  // namespace
}  // namespace kinor::test
