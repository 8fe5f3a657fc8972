// The data of one animation window: geometry, planes, modal parameters, the
// four shape slots, the per-frame coordinate arrays and the display state.
// Plain data plus allocation helpers; readers, normalisation, deformation and
// drawing are free functions over it, so all of them run without a window.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "model/module_state.h"

namespace kinor {

struct UffSource;      // model/uff/uff_source.h
struct ArrayModes;     // model/array_model.h
struct RestCache;      // engine/rest_cache.h
struct FinishedSlots;  // model/finished_slots.h
namespace measured {
struct MeasuredState;  // model/measured/measured_model.h
}

inline constexpr int max_parts = 50;
inline constexpr int max_modes = 200;
// Sanity limits of the tables sized from the files: far above any measured
// structure, low enough that a garbled count is refused before it allocates.
inline constexpr int max_line_entries = 50000000;
inline constexpr int max_plane_entries = 50000000;  // planes, and plane points
inline constexpr int shape_slot_count = 4;
// Largest node count a geometry may announce: keeps every array size derived
// from it (4n shape slots, up to 24n plane points) inside an int.
inline constexpr int max_node_count = 2147483647 / 24;

// What the view shows.
enum ViewMode : int {
    view_nothing = 0,
    view_structure = 1,
    view_node_numbers = 2,
    view_trace = 3,
    view_two_direction_shape = 4,
    view_positive_shape = 5,
    view_negative_shape = 6,
    view_animation = 11,
    view_video = 12,
};

// The last two show two paired modes of a comparison (views/aniview/
// aniview_compare.cpp): shape slot 0 a mode of the view's own set, slot 1
// one of the second set on the same nodes; side by side (A left, B right,
// turning together) or overlaid in one view (B as lines of their own colour).
enum Layout : int {
    layout_single = 1,
    layout_multi_mode = 2,
    layout_projections = 3,
    layout_side_by_side = 4,
    layout_overlaid = 5,
};

enum CoordType : int { coord_cartesian = 1, coord_cylindrical = 2, coord_spherical = 3 };

// A table with every entry set to value.
template <std::size_t N>
constexpr std::array<double, N> filled_table(double value) {
    std::array<double, N> table{};
    for (double& entry : table) entry = value;
    return table;
}

// The model's per-node and per-plane arrays come from std::calloc, which
// hands a large array out as fresh pages that are zero already: a
// million-node model's arrays (over 100 MB) are then not written through at
// open, and the pages of capacity never used are never touched.
struct FreeArray {
    void operator()(void* p) const noexcept { std::free(p); }
};
template <typename T>
using ZeroedArray = std::unique_ptr<T[], FreeArray>;
using FloatArray = ZeroedArray<float>;
using IntArray = ZeroedArray<int>;

// n zeroes, or null when memory runs out.
template <typename T>
ZeroedArray<T> zeroed_array(std::size_t n) {
    static_assert(std::is_arithmetic_v<T>, "all bits zero must be the value 0");
    return ZeroedArray<T>(static_cast<T*>(std::calloc(n == 0 ? 1 : n, sizeof(T))));
}

struct AnimationModel {
    // Result sources: one entry per item of the panel's method combo box.
    int has_temperature_sources = 0;
    int has_method_sources = 0;
    std::vector<std::string> source_folders;
    std::vector<std::string> source_labels;

    int show_node_numbers = 0;
    int color_direction = 0;    // 0 two-direction, 1 one-direction
    int tile_request = 0;       // set only by the host
    int host_open_request = 0;  // set only by the host
    int frames_per_half_swing = 15;
    int part_node_begin = 0;  // nodes n with begin < n <= end are drawn
    int part_node_end = 0;

    std::array<std::uint32_t, 6> colors{};  // 0x00BBGGRR; entry 1 is the background
    std::string test_name;
    std::string test_number;
    std::string project_folder;
    std::string base_path;  // project_folder + "/" + base_name, no extension
    float ortho_half_width = 0.0f;
    float ortho_half_height = 0.0f;
    std::string base_name;

    std::array<double, max_modes> mode_damping{};    // fraction; shown x100 as %
    std::array<double, max_modes> mode_frequency{};  // Hz
    // Complex modes (model/complex_shapes.h): per mode, 1 when its shape has
    // an imaginary part, its modal phase collinearity (1 for a real shape)
    // and its mean phase deviation in degrees (0 for a real shape).
    std::array<int, max_modes> mode_complex{};
    std::array<double, max_modes> mode_phase_collinearity = filled_table<max_modes>(1.0);
    std::array<double, max_modes> mode_phase_deviation{};
    double amplitude_exponent = 0.0;
    double rotation_x = 0.0, rotation_y = 0.0, rotation_z = 0.0;  // degrees
    double zoom_exponent = 0.0;
    double pan_x = 0.0, pan_y = 0.0;

    int node_count = 0;
    int line_entry_count = 0;
    int mode_count = 0;
    int current_mode = 1;  // 1-based, shape slot 0
    int part_count = 0;
    int selected_part = 0;  // 0 whole structure, k only part k
    int layout = layout_single;

    std::array<int, max_parts> part_coord_type{};
    std::array<int, max_parts> part_node_count{};
    std::array<int, max_parts + 1> part_line_count{};  // [part_count] = extra line file
    std::array<float, max_parts> part_origin_x{}, part_origin_y{}, part_origin_z{};
    // part_matrix[r][c][p]: row r, column c of part p's rotation; column c is
    // local axis c in global coordinates (global = origin + R * local).
    std::array<std::array<std::array<float, max_parts>, 3>, 3> part_matrix{};

    // Per-node arrays (n = node_count when allocated; zero-filled). The slot
    // arrays hold slot s, node i at index s * n + i. Code that rewrites the
    // local coordinates in place calls invalidate_rest_cache afterwards.
    FloatArray local_c1, local_c2, local_c3;
    FloatArray node_x, node_y, node_z;
    FloatArray shape_x, shape_y, shape_z;  // 4n
    FloatArray frame_x, frame_y, frame_z;
    FloatArray extreme_x, extreme_y, extreme_z;
    FloatArray shape_sign;         // 4n
    int allocated_node_count = 0;  // n the per-node arrays were sized for

    // Imaginary parts of the four slots (4n each, same indexing as shape_x),
    // allocated only once a complex shape is loaded; slot_complex[s] is 1
    // while slot s holds one. The motion arrays (n each, allocated with them)
    // hold a complex slot's displacement and signs at one swing angle.
    FloatArray shape_imag_x, shape_imag_y, shape_imag_z;
    FloatArray motion_x, motion_y, motion_z, motion_sign;
    std::array<int, shape_slot_count> slot_complex{};
    int imaginary_node_count = 0;  // n the imaginary and motion arrays were sized for
    // 1: complex slots are loaded as their real-normalised (standing) shape.
    int show_realised_shape = 0;

    std::array<float, 3> scene_center{};
    float target_size = 0.0f;
    float scene_diagonal = 0.0f;
    float slot_max_amplitude = 0.0f;
    std::array<float, 3> first_center{};

    // Plane set: points of all planes one after another.
    IntArray plane_points;
    IntArray plane_point_count;
    IntArray plane_color;  // 0x00BBGGRR as int
    IntArray plane_first;
    int plane_points_capacity = 0;  // elements of plane_points
    int plane_capacity = 0;         // elements of the three per-plane arrays
    int plane_count = 0;
    int plane_point_total = 0;
    int planes_loaded = 0;

    // -n starts a polyline, +n continues it; sized by the geometry reader to the
    // files' line counts (line_entry_count <= line_table.size()).
    std::vector<int> line_table;

    // A model opened from a universal file: the file's node labels (shown as
    // the node numbers; empty for the native files, whose nodes are numbered
    // 1..n), the file chosen and what the mode load needs of it.
    std::vector<int> node_labels;
    std::string uff_path;
    std::shared_ptr<const UffSource> uff_source;
    // A model the host handed over as numbers: its modes (null otherwise).
    std::shared_ptr<const ArrayModes> array_modes;
    // Measured functions, the operating shape shown, the fill of nodes
    // without data and the equations (null until one of them is used).
    std::shared_ptr<measured::MeasuredState> measured;

    int view_mode = view_nothing;
    int display_style = 0;
    // The colour legend of the colour-map styles, and planes lit by one
    // light instead of flat colours (View menu).
    bool show_color_legend = true;
    bool shaded_planes = false;
    // The node the last pick marked (0-based; -1 none) and the shape slot of
    // the sub-view it was picked in. A new geometry clears it.
    int picked_node = -1;
    int picked_slot = 0;
    int show_static_graph = 0;
    int swing_frame = 15;  // = frames_per_half_swing at construction
    int timer_running = 0;

    // The deformation's rest state of the round parts, kept between frames
    // (engine/rest_cache.h); filled on demand, also through a const model.
    mutable std::shared_ptr<RestCache> rest_cache;

    // What the last mode load of an indexed file left finished in each slot,
    // for the next load to move instead of reading again; dropped by a new
    // geometry and by every other load.
    std::shared_ptr<const FinishedSlots> finished_slots;

    // What the last mode load said about its file falling short of its
    // header: Next Mode reloads the same file and must not say it again.
    // Cleared by a new geometry and by a load that finds the file whole.
    std::string mode_file_notice;

    // The node count each mode file's header gave at its first load since
    // the geometry opened: a file that later gives another was replaced (by
    // another model's file) and is no longer read. Cleared by a new geometry.
    std::map<std::string, long long> mode_file_nodes;
};

// Drops the deformation's cached rest state, so the next frame works it out
// from the local coordinates again.
void invalidate_rest_cache(AnimationModel& model);

// Allocates the 16 per-node arrays for model.node_count, zero-filled, in the
// fixed order local_c1..3, node_x..z, shape_x..z, frame_x..z, extreme_x..z,
// shape_sign. Returns 1 on success, 0 at the first failed allocation (the
// arrays allocated before it stay until the next release).
int allocate_node_arrays(AnimationModel& model);

// Releases the per-node arrays and, when planes_loaded is 1, the plane arrays.
// Safe at any stage and when called twice.
void release_node_arrays(AnimationModel& model);

// True when all 16 per-node arrays exist (a geometry is loaded).
bool has_node_arrays(const AnimationModel& model);

// Allocates the imaginary slot arrays and the motion arrays for the
// allocated node count, zero-filled (kept when already of that size).
// Returns 1 on success, 0 when memory runs out (then none of them exist and
// every slot is real). release_node_arrays releases them too.
int allocate_imaginary_arrays(AnimationModel& model);
void release_imaginary_arrays(AnimationModel& model);

// Releases the four plane arrays and clears planes_loaded.
void release_plane_arrays(AnimationModel& model);

// Sizes of the plane arrays for a model of n nodes.
int plane_points_capacity_for(int node_count);
int plane_capacity_for(int node_count);

// Replaces the plane arrays by zero-filled ones of the given sizes (the
// capacities set to them). Returns 1, or 0 with the arrays released when a
// size is negative, beyond max_plane_entries or the memory is short.
int allocate_plane_arrays(AnimationModel& model, long long points, long long planes);

// Makes room for at least points plane points and planes planes, keeping the
// planes stored: the arrays are reallocated (grown by half again at least,
// up to max_plane_entries) only when they are too small. Returns 1, or 0
// with everything as it was when the sizes cannot be had.
int reserve_plane_arrays(AnimationModel& model, long long points, long long planes);

// The number shown for node index i: its label in the file it came from, or
// i + 1 for the native files.
inline int node_display_number(const AnimationModel& model, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < model.node_labels.size()
               ? model.node_labels[static_cast<std::size_t>(i)]
               : i + 1;
}

}  // namespace kinor
