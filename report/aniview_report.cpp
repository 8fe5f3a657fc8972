#include "report/aniview_report.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <vector>

#include "engine/deform_nodes.h"
#include "model/measured/measured_model.h"
#include "model/uff/uff_source.h"
#include "render/bitmap_text.h"
#include "report/json_writer.h"

namespace kinor {

namespace {

// A count from the model, kept inside the table it counts.
int clamp_count(int count, std::size_t capacity) {
    return std::clamp(count, 0, static_cast<int>(capacity));
}

template <class T, std::size_t N>
std::span<const T> first(const std::array<T, N>& table, int count) {
    return std::span<const T>(table.data(), static_cast<std::size_t>(clamp_count(count, N)));
}

std::span<const int> first(const std::vector<int>& table, int count) {
    return std::span<const int>(table.data(),
                                static_cast<std::size_t>(clamp_count(count, table.size())));
}

void per_node(JsonWriter& json, const char* name, const FloatArray& array, int elements) {
    json.key(name);
    if (!array) {
        json.null();
        return;
    }
    json.array(std::span<const float>(array.get(), static_cast<std::size_t>(elements)));
}

template <class T>
void table_field(JsonWriter& json, const char* name, std::span<const T> values) {
    json.key(name);
    json.array(values);
}

void strings_field(JsonWriter& json, const char* name, const std::vector<std::string>& strings) {
    json.key(name);
    json.begin_array();
    for (const std::string& s : strings) json.value(s);
    json.end_array();
}

// The first count entries of a plane array; an empty list while it is missing.
void plane_field(JsonWriter& json, const char* name, const IntArray& array, int count) {
    json.key(name);
    json.array(std::span<const int>(array ? array.get() : nullptr,
                                    static_cast<std::size_t>(array ? count : 0)));
}

}  // namespace

std::string model_info_text(const AnimationModel& model) {
    std::string out;
    char line[160];
    const auto add = [&](const char* label, int value) {
        std::snprintf(line, sizeof line, "%s: %d\n", label, value);
        out += line;
    };
    add("parts", model.part_count);
    add("nodes", model.node_count);
    add("lines", model.line_entry_count);
    add("planes", model.plane_count);
    add("modes", model.mode_count);
    const int modes = clamp_count(model.mode_count, max_modes);
    for (int k = 0; k < modes; ++k) {
        // MPC: modal phase collinearity (fixed decimals: a travelling wave's
        // is near 0, not 1e-33); MPD: mean phase deviation.
        const auto i = static_cast<std::size_t>(k);
        std::snprintf(line, sizeof line, "mode %d: %.6g Hz, %.4g %%, MPC %.3f, MPD %.4g deg%s\n",
                      k + 1, model.mode_frequency[i], model.mode_damping[i] * 100.0,
                      model.mode_phase_collinearity[i], model.mode_phase_deviation[i],
                      model.mode_complex[i] ? ", complex" : "");
        out += line;
    }
    if (model.uff_source)
        for (const std::string& fact : model.uff_source->summary) out += fact + "\n";
    for (const std::string& fact : measured::info_lines(model)) out += fact + "\n";
    out += "result sources:";
    if (model.source_labels.empty()) out += " none";
    for (std::size_t i = 0; i < model.source_labels.size(); ++i) {
        out += i == 0 ? " " : ", ";
        out += model.source_labels[i];
    }
    out += '\n';
    return out;
}

std::string model_json(const AnimationModel& m) {
    JsonWriter json;
    json.begin_object();
    write_model_fields(json, m);
    json.end_object();
    return json.text();
}

namespace {

// The part tables: coordinate types, node and line counts, origins and
// the local systems' matrices, part_count entries each.
void write_part_tables(JsonWriter& json, const AnimationModel& m) {
    table_field(json, "part_coord_type", first(m.part_coord_type, m.part_count));
    table_field(json, "part_node_count", first(m.part_node_count, m.part_count));
    // The entry at part_count counts the lines of the extra line file.
    table_field(json, "part_line_count", first(m.part_line_count, m.part_count + 1));
    table_field(json, "part_origin_x", first(m.part_origin_x, m.part_count));
    table_field(json, "part_origin_y", first(m.part_origin_y, m.part_count));
    table_field(json, "part_origin_z", first(m.part_origin_z, m.part_count));
    json.key("part_matrix");  // [row][column][part]
    json.begin_array();
    for (const auto& row : m.part_matrix) {
        json.begin_array();
        for (const auto& column : row) json.array(first(column, m.part_count));
        json.end_array();
    }
    json.end_array();
}

// The per-node arrays (null where not allocated) and the scene's fit.
void write_node_arrays(JsonWriter& json, const AnimationModel& m) {
    const int n = std::max(0, m.allocated_node_count);
    per_node(json, "local_c1", m.local_c1, n);
    per_node(json, "local_c2", m.local_c2, n);
    per_node(json, "local_c3", m.local_c3, n);
    per_node(json, "node_x", m.node_x, n);
    per_node(json, "node_y", m.node_y, n);
    per_node(json, "node_z", m.node_z, n);
    per_node(json, "shape_x", m.shape_x, shape_slot_count * n);
    per_node(json, "shape_y", m.shape_y, shape_slot_count * n);
    per_node(json, "shape_z", m.shape_z, shape_slot_count * n);
    per_node(json, "frame_x", m.frame_x, n);
    per_node(json, "frame_y", m.frame_y, n);
    per_node(json, "frame_z", m.frame_z, n);
    per_node(json, "extreme_x", m.extreme_x, n);
    per_node(json, "extreme_y", m.extreme_y, n);
    per_node(json, "extreme_z", m.extreme_z, n);
    per_node(json, "shape_sign", m.shape_sign, shape_slot_count * n);
    // The imaginary parts exist once a complex shape was loaded; null before.
    const int imaginary = m.imaginary_node_count == n ? n : 0;
    per_node(json, "shape_imag_x", m.shape_imag_x, shape_slot_count * imaginary);
    per_node(json, "shape_imag_y", m.shape_imag_y, shape_slot_count * imaginary);
    per_node(json, "shape_imag_z", m.shape_imag_z, shape_slot_count * imaginary);
    json.key("slot_complex");
    json.array(std::span<const int>(m.slot_complex));
    json.field("show_realised_shape", m.show_realised_shape);

    json.key("scene_center");
    json.array(std::span<const float>(m.scene_center));
    json.field("target_size", m.target_size);
    json.field("scene_diagonal", m.scene_diagonal);
    json.field("slot_max_amplitude", m.slot_max_amplitude);
    json.key("first_center");
    json.array(std::span<const float>(m.first_center));
}

// The planes: their counts and tables.
void write_plane_fields(JsonWriter& json, const AnimationModel& m) {
    json.field("plane_count", m.plane_count);
    json.field("plane_point_total", m.plane_point_total);
    json.field("planes_loaded", m.planes_loaded);
    const int planes = m.plane_point_count ? std::clamp(m.plane_count, 0, m.plane_capacity) : 0;
    plane_field(json, "plane_points", m.plane_points,
                std::clamp(m.plane_point_total, 0, m.plane_points_capacity));
    plane_field(json, "plane_point_count", m.plane_point_count, planes);
    plane_field(json, "plane_color", m.plane_color, planes);
    plane_field(json, "plane_first", m.plane_first, planes);
}

}  // namespace

void write_model_fields(JsonWriter& json, const AnimationModel& m) {
    json.field("has_temperature_sources", m.has_temperature_sources);
    json.field("has_method_sources", m.has_method_sources);
    strings_field(json, "source_folders", m.source_folders);
    strings_field(json, "source_labels", m.source_labels);
    json.field("show_node_numbers", m.show_node_numbers);
    json.field("color_direction", m.color_direction);
    json.field("tile_request", m.tile_request);
    json.field("host_open_request", m.host_open_request);
    json.field("frames_per_half_swing", m.frames_per_half_swing);
    json.field("part_node_begin", m.part_node_begin);
    json.field("part_node_end", m.part_node_end);
    json.key("colors");
    json.array(std::span<const std::uint32_t>(m.colors));
    json.field("test_name", m.test_name);
    json.field("test_number", m.test_number);
    json.field("project_folder", m.project_folder);
    json.field("base_path", m.base_path);
    json.field("ortho_half_width", m.ortho_half_width);
    json.field("ortho_half_height", m.ortho_half_height);
    json.field("base_name", m.base_name);
    table_field(json, "mode_damping", first(m.mode_damping, m.mode_count));
    table_field(json, "mode_frequency", first(m.mode_frequency, m.mode_count));
    table_field(json, "mode_complex", first(m.mode_complex, m.mode_count));
    table_field(json, "mode_phase_collinearity", first(m.mode_phase_collinearity, m.mode_count));
    table_field(json, "mode_phase_deviation", first(m.mode_phase_deviation, m.mode_count));
    json.field("amplitude_exponent", m.amplitude_exponent);
    json.field("rotation_x", m.rotation_x);
    json.field("rotation_y", m.rotation_y);
    json.field("rotation_z", m.rotation_z);
    json.field("zoom_exponent", m.zoom_exponent);
    json.field("pan_x", m.pan_x);
    json.field("pan_y", m.pan_y);
    json.field("node_count", m.node_count);
    json.field("line_entry_count", m.line_entry_count);
    json.field("mode_count", m.mode_count);
    json.field("current_mode", m.current_mode);
    json.field("part_count", m.part_count);
    json.field("selected_part", m.selected_part);
    json.field("layout", m.layout);
    write_part_tables(json, m);

    write_node_arrays(json, m);

    write_plane_fields(json, m);
    table_field(json, "line_table", first(m.line_table, m.line_entry_count));
    table_field(json, "node_labels", std::span<const int>(m.node_labels));
    json.field("uff_path", m.uff_path);

    json.field("view_mode", m.view_mode);
    json.field("display_style", m.display_style);
    json.field("show_static_graph", m.show_static_graph);
    json.field("swing_frame", m.swing_frame);
    json.field("timer_running", m.timer_running);
}

void write_clock_fields(JsonWriter& json, const SwingClock& clock, const TimerClock& timer) {
    json.field("swing_rising", clock.swing_rising);
    json.field("timer_period_ms", timer.timer_period_ms);
    json.field("last_tick", timer.last_tick);
}

void write_module_fields(JsonWriter& json, const ModuleState& state) {
    json.field("scene_scale", state.scales.scene_scale);
    json.field("shape_scale", state.scales.shape_scale);
    json.field("show_mode_parameters", state.show_mode_parameters);
    json.field("current_view_index", state.current_view_index);
    json.key("glyph_font");
    const GlyphFont* font = state.glyph_font.get();
    if (font == nullptr) {
        json.null();
        return;
    }
    json.begin_object();
    json.field("list_base", font->list_base);
    json.key("char_widths");
    json.array(std::span<const int>(font->char_widths));
    json.field("glyph_height", font->glyph_height);
    json.end_object();
}

namespace {

std::string frame_arrays_json(const std::vector<float>& x, const std::vector<float>& y,
                              const std::vector<float>& z) {
    JsonWriter json;
    json.begin_object();
    json.key("frame_x");
    json.array(std::span<const float>(x));
    json.key("frame_y");
    json.array(std::span<const float>(y));
    json.key("frame_z");
    json.array(std::span<const float>(z));
    json.end_object();
    return json.text();
}

std::size_t frame_nodes(const AnimationModel& m) {
    return static_cast<std::size_t>(
        has_node_arrays(m) ? std::clamp(m.node_count, 0, m.allocated_node_count) : 0);
}

}  // namespace

std::string frame_json(const AnimationModel& m, double phase, int slot) {
    const std::size_t n = frame_nodes(m);
    std::vector<float> x(n), y(n), z(n);
    // deform_nodes takes the slot as the offset of its first entry; the
    // loader stores slot s at s * node_count (the header's count), as the
    // paint reads it.
    if (n != 0)
        deform_nodes(m, m.zoom_exponent, m.amplitude_exponent, phase, slot * m.node_count, x.data(),
                     y.data(), z.data());
    return frame_arrays_json(x, y, z);
}

std::string frame_json_at(AnimationModel& m, SwingFactor factor, int slot) {
    const std::size_t n = frame_nodes(m);
    std::vector<float> x(n), y(n), z(n);
    // The slots lie node_count apart, as the mode load stored them.
    if (n != 0)
        deform_nodes_at(m, m.zoom_exponent, m.amplitude_exponent, factor, slot * m.node_count,
                        x.data(), y.data(), z.data());
    return frame_arrays_json(x, y, z);
}

}  // namespace kinor
