/*
 * Builds a model from geometry and mode shapes handed over as arrays in memory instead of files.
 * load_array_geometry empties the model, checks the whole input, then copies the part tables,
 * planes, node positions and lines, and finally keeps the modes. load_array_slots runs after it
 * and copies the current mode and those following it into the shape slots. The checks come before
 * the copying because the copying code indexes without testing bounds again. A refusal travels as
 * a pointer to its message text, with null meaning accepted.
 */
#include "model/array_model.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "model/address_space.h"
#include "model/complex_shapes.h"
#include "model/display_style.h"
#include "model/mode_records.h"
#include "model/model_messages.h"
#include "model/part_coordinates.h"
#include "model/shape_slots.h"
#include "resources/text_model.h"

namespace kinor {

namespace {

// Rejects NaN as well as both infinities; an empty range passes.
bool all_finite(const float* values, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k)
        if (!std::isfinite(values[k])) return false;
    return true;
}

// True when every entry names a node 1..nodes (by its size, either sign).
bool entries_within(const std::vector<int>& entries, long long nodes) {
    return std::all_of(entries.begin(), entries.end(), [nodes](int e) {
        // Widened before the sign is turned, since negating the smallest int would overflow. Entry
        // 0 fails the test below, as numbering starts at 1.
        const long long k = e < 0 ? -static_cast<long long>(e) : e;
        return k >= 1 && k <= nodes;
    });
}

const BilingualText* geometry_refusal(const ArrayGeometry& g) {
    if (g.parts.empty() || g.parts.size() > static_cast<std::size_t>(max_parts))
        return &text::array_parts;
    long long nodes = 0;
    long long lines = static_cast<long long>(g.extra_lines.size());
    for (const ArrayPart& part : g.parts) {
        if (part.coord_type < coord_cartesian || part.coord_type > coord_spherical)
            return &text::array_system;
        if (part.node_count < 0) return &text::array_counts;
        if (!all_finite(part.origin.data(), 3) || !all_finite(part.axes.data(), 9))
            return &text::array_not_finite;
        if (!entries_within(part.lines, part.node_count)) return &text::array_node_number;
        // Summed in long long, so even fifty parts of the largest int count cannot wrap around and
        // slip under the limit tested after the loop.
        nodes += part.node_count;
        lines += static_cast<long long>(part.lines.size());
    }
    if (nodes < 1 || nodes > max_node_count) return &text::array_counts;
    if (lines > max_line_entries) return &text::array_counts;
    if (g.coordinates.size() != static_cast<std::size_t>(nodes) * 3) return &text::array_counts;
    if (!all_finite(g.coordinates.data(), g.coordinates.size())) return &text::array_not_finite;
    if (!entries_within(g.extra_lines, nodes)) return &text::array_node_number;
    long long points = 0;
    for (const ArrayPlane& plane : g.planes) {
        if (!entries_within(plane.corners, nodes)) return &text::array_node_number;
        points += static_cast<long long>(plane.corners.size());
    }
    // These limits let take_planes narrow both totals to int and pass them to
    // allocate_plane_arrays without a range refusal.
    if (g.planes.size() > static_cast<std::size_t>(max_plane_entries) || points > max_plane_entries)
        return &text::array_counts;
    return nullptr;
}

// The node arrays' bytes for `nodes` nodes (as allocate_node_arrays sizes them).
std::uint64_t node_array_bytes(long long nodes) {
    const auto n = static_cast<std::uint64_t>(nodes);
    // Twelve arrays of n and four of 4n make 28 floats, or 112 bytes, for each node: a million
    // nodes need 112 MB. It must be changed along with the request list in allocate_node_arrays.
    return (12 * n + std::uint64_t{shape_slot_count} * 4 * n) * sizeof(float);
}

// Needs a geometry that passed the checks: the part count must lie within the fixed tables.
void take_part_tables(AnimationModel& model, const ArrayGeometry& g) {
    const int parts = static_cast<int>(g.parts.size());
    model.part_coord_type = {};
    model.part_node_count = {};
    model.part_line_count = {};
    for (int k = 0; k < parts; ++k) {
        const ArrayPart& part = g.parts[static_cast<std::size_t>(k)];
        model.part_coord_type[k] = part.coord_type;
        model.part_node_count[k] = part.node_count;
        model.part_line_count[k] = static_cast<int>(part.lines.size());
        model.part_origin_x[k] = part.origin[0];
        model.part_origin_y[k] = part.origin[1];
        model.part_origin_z[k] = part.origin[2];
        // axes holds the matrix row by row, so axes[5] goes to row 1, column 2: the global y
        // component of the part's third local axis.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) model.part_matrix[r][c][k] = part.axes[3 * r + c];
    }
    // The entry after the last part belongs to the extra lines; the table has max_parts + 1
    // entries, so it exists even with 50 parts.
    model.part_line_count[parts] = static_cast<int>(g.extra_lines.size());
    model.part_count = parts;
    int nodes = 0;
    for (int k = 0; k < parts; ++k) nodes += model.part_node_count[k];
    // take_planes and allocate_node_arrays take their sizes from this sum, so the part tables have
    // to be filled first.
    model.node_count = nodes;
}

// The plane set as the plane file fills it (nothing without planes).
void take_planes(AnimationModel& model, const ArrayGeometry& g, const ReaderContext& context) {
    release_plane_arrays(model);
    model.plane_count = 0;
    model.plane_point_total = 0;
    if (g.planes.empty()) return;
    long long points = 0;
    for (const ArrayPlane& plane : g.planes) points += static_cast<long long>(plane.corners.size());
    const int planes = static_cast<int>(g.planes.size());
    // The usual capacity for the node count, raised when the planes given need more. For 8 nodes
    // the formula gives 192 points: 100 corner points still get 192, while 300 get 300.
    const auto room = [](int formula, long long announced) {
        return std::max<long long>(std::min(formula, max_plane_entries), announced);
    };
    if (!allocate_plane_arrays(model, room(plane_points_capacity_for(model.node_count), points),
                               room(plane_capacity_for(model.node_count), planes))) {
        // A shortage here does not stop the load: the model opens without planes, its counts and
        // planes_loaded at 0.
        report(context.sink, text::out_of_memory, context.english_ui);
        return;
    }
    model.plane_count = planes;
    model.plane_point_total = static_cast<int>(points);
    int next = 0;
    for (int j = 0; j < planes; ++j) {
        const ArrayPlane& plane = g.planes[static_cast<std::size_t>(j)];
        model.plane_point_count[j] = static_cast<int>(plane.corners.size());
        model.plane_color[j] = static_cast<int>(plane.color);
        // Planes of 4, 3 and 4 corners start at 0, 4 and 7. The corners are copied unchanged
        // because they already count through the whole model.
        model.plane_first[j] = next;
        for (int corner : plane.corners) model.plane_points[next++] = corner;
    }
    model.display_style = style_color_plane_and_line;
    // Set last, once the set is complete. It also makes release_node_arrays free the planes if the
    // node arrays cannot be had afterwards.
    model.planes_loaded = 1;
}

// Line entries from line_entry_count on, as a line file's: the first starts
// a polyline whatever its sign, part-local numbers move by offset.
void take_line_entries(AnimationModel& model, const std::vector<int>& entries, int offset) {
    // Appends behind the entries of earlier calls; line_table must already have its full size, as
    // nothing grows here.
    int at = model.line_entry_count;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        long long entry = entries[i];
        if (i == 0) entry = -std::llabs(entry);
        // The offset moves an entry away from zero, so its sign survives: with offset 10 the
        // entries 1, 2, -3, 4 become -11, 12, -13, 14.
        entry += entry < 0 ? -offset : offset;
        model.line_table[static_cast<std::size_t>(at++)] =
            static_cast<int>(std::clamp<long long>(entry, INT_MIN, INT_MAX));
    }
    model.line_entry_count = at;
}

// The part files' work: local coordinates kept, node positions made global.
// False (after a message) when a conversion overflows.
bool take_parts(AnimationModel& model, const ArrayGeometry& g, const ReaderContext& context) {
    invalidate_rest_cache(model);
    // Restarted at 0 and raised part by part, so that during the loop it is the number of nodes
    // before the current part. The arrays were allocated for the full count beforehand.
    model.node_count = 0;
    model.line_entry_count = 0;
    module_state().scales.scene_scale = 0.0f;
    // Extra lines count only with two parts or more. The condition has to match the one at the end
    // of this function, or the table would be too short or keep unused zeros.
    std::size_t entries = g.parts.size() >= 2 ? g.extra_lines.size() : 0;
    for (const ArrayPart& part : g.parts) entries += part.lines.size();
    model.line_table.assign(entries, 0);
    for (int part = 0; part < model.part_count; ++part) {
        const int offset = model.node_count;
        const int count = model.part_node_count[part];
        const int type = model.part_coord_type[part];
        for (int i = offset; i < offset + count; ++i) {
            // Coordinates come as three values per node, with the parts one after another, so the
            // model-wide index i finds them directly.
            const float* local = g.coordinates.data() + 3 * static_cast<std::size_t>(i);
            float x = local[0], y = local[1], z = local[2];
            // Stored before the conversions, which work on x, y and z: the local arrays keep the
            // part's own system and the node arrays receive global positions.
            model.local_c1[i] = x;
            model.local_c2[i] = y;
            model.local_c3[i] = z;
            part_local_to_cartesian(type, x, y, z);
            part_local_to_global(model, part, x, y, z);
            // Finite input does not guarantee a finite result: a local 3e38 on an origin of 3e38
            // along the same axis exceeds the float range.
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                report(context.sink, fill_text(text::array_model_refused, context.english_ui,
                                               {text::array_not_finite.pick(context.english_ui)}));
                return false;
            }
            model.node_x[i] = x;
            model.node_y[i] = y;
            model.node_z[i] = z;
        }
        // Uses the offset from before this part's nodes are added: the second part of a model
        // whose first has 3 nodes turns its node 1 into 4.
        take_line_entries(model, g.parts[static_cast<std::size_t>(part)].lines, offset);
        model.node_count += count;
    }
    if (model.part_count >= 2) take_line_entries(model, g.extra_lines, 0);
    return true;
}

}  // namespace

// Null modes are allowed and mean a geometry without shapes; then the geometry alone decides.
const BilingualText* array_model_refusal(const ArrayGeometry& geometry, const ArrayModes* modes) {
    const BilingualText* why = geometry_refusal(geometry);
    if (why != nullptr || modes == nullptr) return why;
    long long nodes = 0;
    for (const ArrayPart& part : geometry.parts) nodes += part.node_count;
    const int count = modes->mode_count();
    if (count < 1 || count > max_modes) return &text::array_counts;
    // Three values per node and mode: 2 modes on 8 nodes need exactly 48. Damping must be as long
    // as frequency because load_array_slots reads both with one index.
    if (modes->node_count != nodes || modes->damping.size() != modes->frequency.size() ||
        modes->shapes.size() !=
            static_cast<std::size_t>(count) * static_cast<std::size_t>(nodes) * 3)
        return &text::array_shapes;
    if (!all_finite(modes->shapes.data(), modes->shapes.size()) ||
        !std::all_of(modes->frequency.begin(), modes->frequency.end(),
                     [](double v) { return std::isfinite(v); }) ||
        !std::all_of(modes->damping.begin(), modes->damping.end(),
                     [](double v) { return std::isfinite(v); }))
        return &text::array_not_finite;
    return nullptr;
}

int load_array_geometry(AnimationModel& model, const ArrayGeometry& geometry,
                        std::shared_ptr<const ArrayModes> modes, const ReaderContext& context,
                        const BilingualText& memory_message) {
    // The traces of other sources go first, so labels or modes of the model shown before cannot be
    // applied to the new nodes.
    model.node_labels.clear();
    model.uff_source.reset();
    model.measured.reset();
    model.array_modes.reset();
    release_node_arrays(model);
    // The old arrays are already gone here, so a refused input leaves an empty view instead of the
    // previous model.
    if (const BilingualText* why = array_model_refusal(geometry, modes.get())) {
        report(context.sink, fill_text(text::array_model_refused, context.english_ui,
                                       {why->pick(context.english_ui)}));
        model.part_count = 0;
        model.node_count = 0;
        model.line_entry_count = 0;
        model.view_mode = view_nothing;
        return 0;
    }
    take_part_tables(model, geometry);
    take_planes(model, geometry, context);
    // The memory question is asked first, and a no skips the allocation altogether. Either failure
    // releases what exists, including the planes taken just above.
    if (!memory_allows(node_array_bytes(model.node_count)) || !allocate_node_arrays(model)) {
        release_node_arrays(model);
        model.part_count = 0;
        model.node_count = 0;
        model.view_mode = view_nothing;
        report(context.sink, memory_message.pick(context.english_ui));
        return 0;
    }
    if (!take_parts(model, geometry, context)) {
        model.view_mode = view_nothing;
        return 0;
    }
    // Handed over only after every step has succeeded. Null modes stay null, which
    // load_array_slots answers by showing node numbers.
    model.array_modes = std::move(modes);
    return 1;
}

void load_array_slots(AnimationModel& model) {
    const ArrayModes* modes = model.array_modes.get();
    if (modes == nullptr) {
        model.view_mode = view_node_numbers;
        return;
    }
    const int count = modes->mode_count();
    model.mode_count = count;
    clear_complex_shapes(model);
    // A mode number left from a model with more modes is pulled into range; count is at least 1,
    // as array_model_refusal turns away fewer.
    model.current_mode = std::clamp(model.current_mode, 1, count);
    model.node_count = modes->node_count;
    for (int k = 0; k < count; ++k) {
        model.mode_frequency[static_cast<std::size_t>(k)] =
            modes->frequency[static_cast<std::size_t>(k)];
        model.mode_damping[static_cast<std::size_t>(k)] =
            modes->damping[static_cast<std::size_t>(k)];
    }
    model.mode_file_notice.clear();
    const auto n = static_cast<std::size_t>(model.node_count);
    // With fewer than four modes the loop stops at count, so 2 modes fill slots 0 and 1 and the
    // rest are left to repeat_shape_slots.
    for (int s = 0; s < std::min(count, shape_slot_count); ++s) {
        // Wraps past the last mode: with 5 modes and current mode 4, slots 0 to 3 take the 0-based
        // modes 3, 4, 0 and 1.
        const int q = (model.current_mode - 1 + s) % count;  // 0-based
        const ShapeTarget target = slot_target(model, s);
        // Each mode is a block of 3n values: with 8 nodes mode 2 begins at 48, and its node 5 has
        // x, y and z at 63, 64 and 65.
        const float* from = modes->shapes.data() + static_cast<std::size_t>(q) * n * 3;
        for (std::size_t i = 0; i < n; ++i) {
            target.x[i] = from[3 * i];
            target.y[i] = from[3 * i + 1];
            target.z[i] = from[3 * i + 2];
        }
    }
    repeat_shape_slots(model, count);
    finish_shape_slots(model);
}

}  // namespace kinor
