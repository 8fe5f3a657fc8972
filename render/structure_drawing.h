// Drawing of the structure in model coordinates: the polylines of the line
// table, the planes in the ten display styles, node points and numbers, and
// the trace segments. Every node number taken from the model is checked
// against the coordinate arrays; an entry that names no node is skipped.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "engine/complex_motion.h"
#include "model/animation_model.h"

namespace kinor {

struct GlyphFont;

struct Rgb {
    float red, green, blue;
    bool operator==(const Rgb&) const = default;
};

// Whether lines, planes, trace segments and node points go to GL in
// vertex-array batches (the default) or one glBegin/glEnd per primitive;
// both draw the same picture. Comparisons switch it (tests, benchmarks).
void use_batched_drawing(bool on);
bool batched_drawing_used();
// Whether batched lines of sub-pixel segments are merged into
// fewer, longer ones (see line_merging.h; the default). The picture differs
// only at the lines' edges; comparisons that need it byte for byte switch
// it off.
void use_line_merging(bool on);
bool line_merging_used();

// A 0x00BBGGRR colour as GL components.
Rgb rgb_from_colorref(std::uint32_t color);

// Nodes the coordinate arrays hold: node_count, but never more than the
// arrays were allocated for (0 when they are missing).
int drawable_node_count(const AnimationModel& model);

// Whether entry k of `entries` is drawn for the displayed node range
// begin < |n| <= end, with nodes above node_limit counting as outside it.
bool line_entry_drawable(std::span<const int> entries, int k, int begin, int end, int node_limit);

// The index (from 0) of the node a drawable line entry names: |e| - 1.
inline int line_entry_node(int e) {
    return static_cast<int>(std::llabs(static_cast<long long>(e))) - 1;
}

// line_entry_drawable for entry k of the model's line table.
// The counted line entries that the table holds.
int line_entries_in_table(const AnimationModel& model);

bool line_table_entry_drawable(const AnimationModel& model, int k);

// Whether passes drawn after a line pass are depth-tested against its
// lines. When none are, a pass of sub-pixel segments may go to GL
// merged along chords (see line_merging.h): its picture differs only at the
// lines' edges, but the depth it leaves is not the same as the unmerged
// segments', so lines of a later pass nearly level with it would show
// through in other places.
enum class LaterPasses { depth_tested, none };

// The polylines of `entries` at the coordinates xs/ys/zs (node_limit floats
// each) in the current colour: one GL_LINE_STRIP, restarted at every
// negative entry after the first (batched: each run of two vertices a
// GL_LINES segment, longer runs GL_LINE_STRIPs; with `later` none, runs of
// sub-pixel segments merged first).
void draw_line_entries(std::span<const int> entries, int begin, int end, int node_limit,
                       const float* xs, const float* ys, const float* zs,
                       LaterPasses later = LaterPasses::depth_tested);

// True for a model with nodes but no line entries and no planes: its
// nodes then stand for the lines (draw_line_table draws them as points,
// draw_trace_segments every node's path), so no view is empty.
bool nodes_stand_for_lines(const AnimationModel& model);

// The model's line table at the coordinate set xs/ys/zs (node_count floats each).
void draw_line_table(const AnimationModel& model, const float* xs, const float* ys, const float* zs,
                     LaterPasses later = LaterPasses::depth_tested);

// One GL_LINES primitive: for every drawable entry, the segment from the
// node's frame position to its extreme position.
void draw_trace_pairs(const AnimationModel& model);
// The same between any two coordinate sets a and b.
void draw_trace_segments(const AnimationModel& model, const float* ax, const float* ay,
                         const float* az, const float* bx, const float* by, const float* bz);

// Point and number of every displayed node of the coordinate set, in the
// node colour (colors entry 4).
void draw_node_markers(const AnimationModel& model, const float* xs, const float* ys,
                       const float* zs, const GlyphFont* font);

// Every plane in the current display style, coloured from the shape slot at
// slot_offset (s x node_count) and the frame's phase; style 9 adds the node
// numbers when current_view_index is 0; show_static_graph adds a translucent
// copy at the undeformed positions. Leaves blending at GL_ONE/GL_ZERO, line
// width 1 and smooth shading.
void draw_planes(const AnimationModel& model, int slot_offset, double phase, int current_view_index,
                 const GlyphFont* font);
// The same at the swing moment z: a complex slot is coloured by its
// displacement Re(phi z) and that displacement's own dominant-direction
// signs (worked out into the model's motion arrays), so the colours follow
// the travelling wave; a real slot as above with phase Re z.
void draw_planes(AnimationModel& model, int slot_offset, SwingFactor z, int current_view_index,
                 const GlyphFont* font);

// The mark of a picked node at (x, y, z): a red square point of 7 pixels
// times picture_scale, over everything (no depth test, no lighting).
void draw_node_mark(float x, float y, float z, double picture_scale);

// Colour of the plain structure lines in view modes 1, 2, 11 and 12;
// nullopt when the planes stand for the lines.
std::optional<Rgb> structure_line_color(const AnimationModel& model);

}  // namespace kinor
