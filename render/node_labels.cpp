#include "render/node_labels.h"

#include <GL/gl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace kinor {

namespace {

NodeLabelTally& tally_of_paint() {
    static NodeLabelTally tally;
    return tally;
}

// Pixels added around a label's box, so that labels that would touch are
// told apart too.
constexpr int label_margin = 1;

}  // namespace

NodeLabels::NodeLabels(const GlyphFont* font) : font_(font) {
    if (font_ == nullptr) return;
    projection_ = WindowProjection::from_gl_state();
    if (!projection_) return;  // a perspective view: only the count is kept to
    int viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    left_ = viewport[0];
    bottom_ = viewport[1];
    right_ = viewport[0] + viewport[2];
    top_ = viewport[1] + viewport[3];
    // Cells as high as a line of text: a label covers two rows of them and
    // a few columns, so claiming one looks at a handful of bytes.
    cell_ = std::max(font_->ascent + font_->descent + 2 * label_margin, 1);
    columns_ = std::max(viewport[2], 0) / cell_ + 2;
    rows_ = std::max(viewport[3], 0) / cell_ + 2;
    taken_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
}

NodeLabels::~NodeLabels() {
    NodeLabelTally& paint = tally_of_paint();
    if (tally_.in_view > paint.in_view) paint = tally_;
}

bool NodeLabels::claim(double wx, double wy, int width, bool always) {
    // The box draw_text's centring gives the digits (ascent above the
    // baseline, descent below), with the margin, in cells of the viewport.
    const double x0 = wx - width / 2.0 - label_margin - left_;
    const double x1 = wx + width / 2.0 + label_margin - left_;
    const double y0 = wy - font_->descent - label_margin - bottom_;
    const double y1 = wy + font_->ascent + label_margin - bottom_;
    const auto cell_of = [this](double v, int cells) {
        return std::clamp(static_cast<int>(std::floor(v / cell_)), 0, cells - 1);
    };
    const int c0 = cell_of(x0, columns_), c1 = cell_of(x1, columns_);
    const int r0 = cell_of(y0, rows_), r1 = cell_of(y1, rows_);
    // Two boxes that share a pixel share a cell: a claim is refused when
    // any cell of its box is taken, so no two drawn labels overlap.
    for (int r = r0; r <= r1 && !always; ++r)
        for (int c = c0; c <= c1; ++c)
            if (taken_[static_cast<std::size_t>(r) * columns_ + c]) return false;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) taken_[static_cast<std::size_t>(r) * columns_ + c] = 1;
    return true;
}

bool NodeLabels::draw(float x, float y, float z, int number, bool always) {
    if (font_ == nullptr) return false;
    if (!projection_) {
        // No window positions to test against: the first most_node_labels.
        ++tally_.in_view;
        if (tally_.drawn >= most_node_labels && !always) return false;
        glRasterPos3f(x, y, z);
        draw_number(font_, 0, number);
        ++tally_.drawn;
        return true;
    }
    const double wx = WindowProjection::apply(projection_->row_x, x, y, z);
    const double wy = WindowProjection::apply(projection_->row_y, x, y, z);
    const double depth = WindowProjection::apply(projection_->row_depth, x, y, z);
    // GL leaves a raster position outside the view volume invalid and draws
    // nothing there.
    if (!(wx >= left_ && wx <= right_ && wy >= bottom_ && wy <= top_ && depth >= 0.0 &&
          depth <= 1.0))
        return false;
    ++tally_.in_view;
    if (tally_.drawn >= most_node_labels && !always) return false;
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const std::string_view text(digits, static_cast<std::size_t>(end - digits));
    if (!claim(wx, wy, text_width(*font_, text), always)) return false;
    glRasterPos3f(x, y, z);
    draw_text(font_, 0, text);
    ++tally_.drawn;
    return true;
}

NodeLabelTally& node_label_tally() { return tally_of_paint(); }

void reset_node_label_tally() { tally_of_paint() = {}; }

}  // namespace kinor
