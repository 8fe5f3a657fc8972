// The picture's labels at small and normal sizes: each one inside its
// quadrant (the whole view in the single layout), clear of the border and
// the quadrant lines, and whole, that is pixel for pixel the label a large
// view shows. Label pixels are found by colour: with the fixture's colours
// the text is the only white in the picture, and the beam, zoomed far out,
// keeps clear of the labels.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/label_places.h"
#include "tests/paint/paint_fixture.h"
#include "tests/support/view_arrangement.h"
#include "views/aniview/aniview.h"

namespace {

using namespace paint_test;
using kinor::LabelArea;
using kinor::PixelBox;

// Rows at the top of an area where its label stands, and at the bottom where
// the watermark does: the font's line height and the gaps, with room to spare.
constexpr int band_rows = 24;

using Ink = std::set<std::pair<int, int>>;

// The white pixels of one band of an area, relative to the band's anchor.
struct AreaInk {
    Ink top;     // relative to the area's top-left corner (x right, y down)
    Ink bottom;  // relative to the middle of the area's bottom edge (x right, y up)
};

struct LayoutCase {
    const char* name;
    unsigned command;  // 0: the layout stays as it is
    bool quadrants;
    int show_parameters;
};

class PaintLabels : public PaintTest {
  protected:
    static bool is_text(const Pixel& p) { return p.red > 200 && p.green > 200 && p.blue > 200; }

    std::vector<LabelArea> areas(bool quadrants) const {
        if (!quadrants) return {LabelArea::whole};
        return {LabelArea::top_left, LabelArea::top_right, LabelArea::bottom_left,
                LabelArea::bottom_right};
    }

    // Paints the layout at the size and checks that no text pixel lies on a
    // frame line or next to one, nor in an area's middle, away from its bands;
    // returns the bands' ink per area.
    std::vector<AreaInk> paint_and_check(const LayoutCase& layout, int width, int height) {
        std::vector<AreaInk> result;
        if (!resize_view(width, height)) {
            ADD_FAILURE() << "view not resized to " << width << "x" << height;
            return result;
        }
        if (layout.command != 0) main.execute_command(layout.command);
        kinor::module_state().show_mode_parameters = layout.show_parameters;
        paint();
        kinor::module_state().show_mode_parameters = 0;
        keep_picture(std::string("labels_") + layout.name + "_" + std::to_string(width) + "x" +
                     std::to_string(height));
        if (width_ != width || height_ != height) {
            ADD_FAILURE() << "picture is " << width_ << "x" << height_;
            return result;
        }
        std::vector<int> columns{0, width - 1}, rows{0, height - 1};
        if (layout.quadrants) {
            columns.push_back(kinor::middle_pixel(width));
            rows.push_back(kinor::middle_pixel(height));
        }
        const auto distance = [](int v, const std::vector<int>& lines) {
            int d = 1 << 20;
            for (int line : lines) d = std::min(d, std::abs(v - line));
            return d;
        };
        int stray = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (is_text(at(x, y)) && (distance(x, columns) < 2 || distance(y, rows) < 2)) {
                    if (++stray <= 5) ADD_FAILURE() << "text pixel at " << x << "," << y;
                }
        for (const LabelArea area : areas(layout.quadrants)) {
            const PixelBox box = kinor::label_area_pixels(area, width, height);
            AreaInk ink;
            const int centre = (box.x0 + box.x1) / 2;
            for (int y = box.y0; y < box.y1; ++y)
                for (int x = box.x0; x < box.x1; ++x) {
                    if (!is_text(at(x, y))) continue;
                    if (y >= box.y1 - band_rows)
                        ink.top.emplace(x - box.x0, box.y1 - 1 - y);
                    else if (y < box.y0 + band_rows)
                        ink.bottom.emplace(x - centre, y - box.y0);
                    else
                        ADD_FAILURE() << "text pixel in the middle of an area at " << x << "," << y;
                }
            result.push_back(std::move(ink));
        }
        return result;
    }
};

TEST_F(PaintLabels, EveryLabelStaysWholeInsideItsQuadrantAtSmallSizes) {
    struct Size {
        int width, height;
    };
    // The reference: large enough that nothing comes near a frame line.
    constexpr Size reference{1000, 750};
    const Size sizes[] = {{320, 240}, {400, 300}, {640, 480}, {800, 600}, {333, 251}};
    const LayoutCase layouts[] = {
        {"single", 32830, false, 1},
        {"multi", 32802, true, 0},
        {"multi_parameters", 32802, true, 1},
        {"projections", 32918, true, 1},
    };
    ASSERT_NE(open("beam", "beam"), nullptr);
    for (int k = 0; k < 20; ++k) main.execute_command(32810);
    for (const LayoutCase& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<AreaInk> expected =
            paint_and_check(layout, reference.width, reference.height);
        ASSERT_EQ(expected.size(), areas(layout.quadrants).size());
        // Every area has its label at the top; the watermark stands under
        // the whole view, or under the bottom-right quadrant.
        for (std::size_t a = 0; a < expected.size(); ++a) {
            EXPECT_GT(expected[a].top.size(), 10u) << "area " << a;
            const bool watermark = a + 1 == expected.size();
            EXPECT_EQ(expected[a].bottom.size() > 10, watermark) << "area " << a;
        }
        for (const Size size : sizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            const std::vector<AreaInk> got = paint_and_check(layout, size.width, size.height);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t a = 0; a < got.size(); ++a) {
                EXPECT_TRUE(got[a].top == expected[a].top) << "label of area " << a;
                EXPECT_TRUE(got[a].bottom == expected[a].bottom) << "watermark of area " << a;
            }
        }
    }
}

TEST_F(PaintLabels, ComplexModeMarkIsTheSameDrawnLabelInBothLanguages) {
    // The picture's glyphs draw single bytes: a Chinese mark would come out
    // as one glyph per byte of its UTF-8 text.
    const LayoutCase layout{"single_complex", 0, false, 1};
    ASSERT_NE(open("beam", "beam"), nullptr);
    for (int k = 0; k < 20; ++k) main.execute_command(32810);
    ASSERT_TRUE(resize_view(640, 480));
    main.execute_command(32830);
    paint();  // loads the modes
    const std::vector<AreaInk> real = paint_and_check(layout, 640, 480);
    // The beam's first mode taken as complex: its label gets the mark.
    arrange(*view).mode_complex[0] = 1;
    const std::vector<AreaInk> english = paint_and_check(layout, 640, 480);
    app->values.english_ui = 0;
    const std::vector<AreaInk> chinese = paint_and_check(layout, 640, 480);
    ASSERT_EQ(english.size(), 1u);
    ASSERT_EQ(chinese.size(), 1u);
    EXPECT_GT(english[0].top.size(), real[0].top.size() + 20);
    EXPECT_TRUE(chinese[0].top == english[0].top);
}

TEST_F(PaintLabels, LabelTooLongForItsQuadrantIsCutShortOfTheLines) {
    // At 200 x 150 a quadrant is 99 pixels wide, too narrow for a mode label
    // with frequency and damping: what shows is the label's left part, and
    // nothing of it reaches a quadrant line or the border.
    const LayoutCase layout{"multi_parameters", 32802, true, 1};
    ASSERT_NE(open("beam", "beam"), nullptr);
    for (int k = 0; k < 20; ++k) main.execute_command(32810);
    const std::vector<AreaInk> whole = paint_and_check(layout, 1000, 750);
    const std::vector<AreaInk> cut = paint_and_check(layout, 200, 150);
    ASSERT_EQ(cut.size(), whole.size());
    for (std::size_t a = 0; a < cut.size(); ++a) {
        EXPECT_GT(cut[a].top.size(), 10u) << "area " << a;
        EXPECT_LT(cut[a].top.size(), whole[a].top.size()) << "area " << a;
        EXPECT_TRUE(std::includes(whole[a].top.begin(), whole[a].top.end(), cut[a].top.begin(),
                                  cut[a].top.end()))
            << "area " << a;
    }
}

}  // namespace
