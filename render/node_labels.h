// Node numbers that can be read: a model of millions of nodes would put
// millions of numbers on a view of a few hundred thousand pixels, one on top
// of the other, and GL places each label on its own (a raster position and
// a display list per digit), which took minutes a paint. A pass of labels
// draws a node's number only when its box, as the font draws it centred on
// the node, overlaps no label the pass drew before and fewer than
// most_node_labels have been drawn; the nodes are taken in their order, so
// the same view always shows the same labels. Labels whose position lies
// outside the window or the depth range (which GL would not draw) are not
// counted at all. Models whose labels do not overlap are drawn as before.
#pragma once

#include <optional>
#include <vector>

#include "render/bitmap_text.h"
#include "render/window_projection.h"

namespace kinor {

// The most node numbers one pass draws: more than a view can show legibly
// at 800 x 600 (a label of five digits takes some 40 x 13 pixels).
inline constexpr int most_node_labels = 3000;

// How many node numbers a pass could have drawn and drew.
struct NodeLabelTally {
    long long in_view = 0;
    long long drawn = 0;
    bool left_out() const { return drawn < in_view; }
    bool operator==(const NodeLabelTally&) const = default;
};

// One pass of node numbers in the current GL state (matrices, viewport,
// raster colour as set by the caller before each draw).
class NodeLabels {
  public:
    explicit NodeLabels(const GlyphFont* font);
    NodeLabels(const NodeLabels&) = delete;
    NodeLabels& operator=(const NodeLabels&) = delete;
    // Makes the pass's counts node_label_tally() when it had more labels in
    // view than the passes before it.
    ~NodeLabels();

    // Draws `number` centred at model point (x, y, z) when it can be read
    // (see above); false when it was left out or lies outside the view.
    // A label `always` drawn (in the view) is drawn whatever it overlaps
    // and keeps its place from the labels after it.
    bool draw(float x, float y, float z, int number, bool always = false);

    const NodeLabelTally& tally() const { return tally_; }

  private:
    bool claim(double wx, double wy, int width, bool always);

    const GlyphFont* font_;
    std::optional<WindowProjection> projection_;
    double left_ = 0, bottom_ = 0, right_ = 0, top_ = 0;  // the viewport
    int cell_ = 1;                                        // pixels on a side of a grid cell
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> taken_;  // per cell: a drawn label covers part of it
    NodeLabelTally tally_;
};

// The labels of the pass with the most in view since the last
// reset_node_label_tally() (a paint may number the same nodes in two
// passes, the node view's and the markers'): the view resets it before a
// paint and tells the user afterwards when labels were left out.
NodeLabelTally& node_label_tally();
void reset_node_label_tally();

}  // namespace kinor
