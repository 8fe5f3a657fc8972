#include "model/model_open.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#include "model/address_space.h"
#include "model/array_model.h"
#include "model/display_style.h"
#include "model/geometry_reader.h"
#include "model/model_files.h"
#include "model/model_messages.h"
#include "model/uff/uff_model.h"
#include "resources/text_model.h"

namespace kinor {

namespace {

constexpr std::array<DemoPreset, 7> demo_presets = {{
    {"hg8#", 5, 2, layout_single, view_animation},
    {"randm", 9, 1, layout_single, view_animation},
    {"yuxi", 7, 1, layout_projections, view_animation},
    {"beam", 1, 7, layout_single, view_trace},
    {"jcj5#", 7, 3, layout_multi_mode, view_positive_shape},
    {"mod1#", 3, 1, layout_single, view_animation},
    {"yjbem1#", 7, 1, layout_single, view_animation},
}};

void show_whole_structure(AnimationModel& model) {
    model.selected_part = 0;
    model.part_node_begin = 0;
    model.part_node_end = model.node_count;
}

// A model of nothing: after a refused or failed geometry nothing of the
// previous model (its line table, its planes) stays beside the new counts.
void empty_model(AnimationModel& model) {
    release_node_arrays(model);
    release_plane_arrays(model);
    model.part_count = 0;
    model.node_count = 0;
    model.line_entry_count = 0;
    model.line_table.clear();
    model.plane_count = 0;
    model.plane_point_total = 0;
    model.node_labels.clear();
    model.view_mode = view_nothing;
}

// The bytes the node arrays of `nodes` nodes take (allocate_node_arrays).
std::uint64_t node_array_bytes(int nodes) {
    const std::uint64_t n = nodes > 0 ? static_cast<std::uint64_t>(nodes) : 0;
    return (12 * n + std::uint64_t{shape_slot_count} * 4 * n) * sizeof(float);
}

}  // namespace

std::string window_title(const AnimationModel& model, bool english_ui) {
    return std::string(text::window_title.pick(english_ui)) + model.base_path;
}

void take_host_names(AnimationModel& model, const HostNames& host) {
    model.project_folder = host.project_folder;
    model.test_name = host.test_name;
    model.test_number = host.test_number;
    model.base_name = host.test_name + host.test_number + "#";
    model.base_path = model.project_folder + "/" + model.base_name;
    model.uff_path.clear();
}

namespace {

// The chosen file's folder and its name without the extension.
std::pair<std::string, std::string> chosen_folder_and_name(std::string_view chosen_path) {
    const std::size_t slash = chosen_path.rfind('/');
    // A bare file name lies in the current folder; "/x.mdp" in the root.
    std::string folder =
        slash == std::string_view::npos ? "." : std::string(chosen_path.substr(0, slash));
    std::string_view name =
        slash == std::string_view::npos ? chosen_path : chosen_path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    return {std::move(folder), std::string(name)};
}

std::string chosen_base_path(std::string_view chosen_path) {
    const auto [folder, name] = chosen_folder_and_name(chosen_path);
    return folder + "/" + name;
}

}  // namespace

void take_chosen_file(AnimationModel& model, std::string_view chosen_path) {
    auto [folder, name] = chosen_folder_and_name(chosen_path);
    model.project_folder = std::move(folder);
    model.base_name = std::move(name);
    model.base_path = model.project_folder + "/" + model.base_name;
    model.uff_path = uff::is_uff_path(chosen_path) ? std::string(chosen_path) : std::string();
}

namespace {

// What a geometry load reads instead of the model's files: a universal file
// the caller read already, or numbers the host handed over.
struct GeometryInput {
    uff::Prepared* prepared = nullptr;
    const ArrayGeometry* arrays = nullptr;
    std::shared_ptr<const ArrayModes> modes;
};

// The geometry of a universal file, read now unless the caller already has.
int load_uff_geometry(AnimationModel& model, const ReaderContext& context,
                      const BilingualText& memory_message, uff::Prepared* prepared) {
    uff::Prepared read_now;
    if (prepared == nullptr) {
        std::string message;
        if (!uff::prepare(model.uff_path, context.english_ui, read_now, message)) {
            report(context.sink, message);
            return 0;
        }
        prepared = &read_now;
    }
    return uff::commit(model, *prepared, context, memory_message);
}

// What every geometry load that succeeded does last, whatever the file: the
// structure view in a single layout (unless the display is kept) and the
// whole structure in view. Returns 1.
int geometry_loaded(AnimationModel& model, bool keep_display) {
    if (!keep_display) {
        model.view_mode = view_structure;
        model.layout = layout_single;
    }
    show_whole_structure(model);
    return 1;
}

int load_geometry_unguarded(AnimationModel& model, const ReaderContext& context,
                            const BilingualText& memory_message, bool keep_display,
                            const GeometryInput& input) {
    uff::Prepared* prepared = input.prepared;
    model.array_modes.reset();
    if (input.arrays != nullptr) {
        if (!load_array_geometry(model, *input.arrays, input.modes, context, memory_message))
            return 0;
        return geometry_loaded(model, keep_display);
    }
    if (!model.uff_path.empty()) {
        if (!load_uff_geometry(model, context, memory_message, prepared)) {
            model.view_mode = view_nothing;
            return 0;
        }
        return geometry_loaded(model, keep_display);
    }
    model.node_labels.clear();
    model.uff_source.reset();
    model.measured.reset();
    release_node_arrays(model);
    if (!read_structure(model, context)) {
        model.view_mode = view_nothing;
        return 0;
    }
    int nodes = 0;
    for (int k = 0; k < model.part_count; ++k) nodes += model.part_node_count[k];
    model.node_count = nodes;
    // Asked only when they can fit: under an address-space limit a request
    // the system grants may still leave nothing for the drawing.
    if (!memory_allows(node_array_bytes(nodes)) || !allocate_node_arrays(model)) {
        empty_model(model);
        report(context.sink, memory_message.pick(context.english_ui));
        return 0;
    }
    if (!read_parts(model, context)) {
        model.view_mode = view_nothing;
        return 0;
    }
    return geometry_loaded(model, keep_display);
}

int load_geometry_from(AnimationModel& model, const ReaderContext& context,
                       const BilingualText& memory_message, bool keep_display,
                       const GeometryInput& input) {
    try {
        return load_geometry_unguarded(model, context, memory_message, keep_display, input);
    } catch (const std::bad_alloc&) {
        // Memory ran out on the way (a reader's buffer, a message text): the
        // model is left as empty as after a refused file, and the user is told.
        empty_model(model);
        report_out_of_memory(context.sink, context.english_ui, memory_message);
        return 0;
    }
}

int reload_from(AnimationModel& model, const HostNames& host, HostTemperatures* temperatures,
                MessageSink* sink, ViewHooks& view, const BilingualText& memory_message,
                bool invalidate, const GeometryInput& input) {
    const ReaderContext context{sink, host.english_ui};
    scan_result_sources(model, temperatures, context);
    view.fill_method_combo();
    view.set_frame_title(window_title(model, host.english_ui));
    if (model.timer_running == 1) {
        view.stop_animation_timer();
        model.timer_running = 0;
    }
    show_whole_structure(model);
    const int loaded =
        load_geometry_from(model, context, memory_message, host.demo_mode != 0, input);
    if (invalidate) view.invalidate();
    return loaded;
}

}  // namespace

int load_geometry(AnimationModel& model, const ReaderContext& context,
                  const BilingualText& memory_message, bool keep_display) {
    return load_geometry_from(model, context, memory_message, keep_display, {});
}

void create_view_model(AnimationModel& model, const HostNames& host, MessageSink* sink,
                       ViewHooks& view) {
    take_host_names(model, host);
    view.set_frame_title(window_title(model, host.english_ui));
    if (host.test_name.empty() && host.test_number.empty()) {
        model.view_mode = view_nothing;
        return;
    }
    load_geometry(model, {sink, host.english_ui}, text::out_of_memory, false);
}

OpenAction open_animation_file_action(const AnimationModel& model, const HostNames& host) {
    if (model.host_open_request != 0) return OpenAction::host_preset;
    if (host.demo_mode != 0) return OpenAction::nothing;
    return OpenAction::show_dialog;
}

OpenDialogRequest open_dialog_for_animation_file(const AnimationModel& model, bool english_ui) {
    // With no test and no file (no folder: the base path is "/#"), the
    // dialog proposes no name and starts where the user last chose a file.
    const std::string initial =
        model.project_folder.empty() ? std::string() : model.base_path + ".mdp";
    return {"mdp", initial, text::animation_filter.pick(english_ui),
            dialog_hide_read_only | dialog_overwrite_prompt};
}

std::string demo_file_path(std::string_view program_folder) {
    return std::string(program_folder) + "/" + demo_file_relative;
}

OpenDialogRequest open_dialog_for_demo_file(std::string_view program_folder) {
    return {"mdp", demo_file_path(program_folder), text::demo_filter.chinese,
            dialog_hide_read_only | dialog_overwrite_prompt};
}

bool open_chosen_file(AnimationModel& model, std::string_view chosen_path, const HostNames& host,
                      HostTemperatures* temperatures, MessageSink* sink, ViewHooks& view,
                      const BilingualText& memory_message) {
    if (uff::is_uff_path(chosen_path)) {
        // The file is read and checked first: one that cannot be used leaves
        // the open model as it was.
        uff::Prepared prepared;
        std::string message;
        if (!uff::prepare(std::string(chosen_path), host.english_ui, prepared, message)) {
            report(sink, message);
            return false;
        }
        model.display_style = style_line;
        take_chosen_file(model, chosen_path);
        model.current_mode = 1;
        return reload_from(model, host, temperatures, sink, view, memory_message, true,
                           {&prepared, nullptr, nullptr}) == 1;
    }
    // A native file without its structure beside it (a lone .mdp copied or
    // dropped from elsewhere) is told before anything is released: the open
    // model, its title and its modes stay as they were.
    const std::string structure = structure_file_path(chosen_base_path(chosen_path));
    if (std::error_code error; !std::filesystem::exists(structure, error)) {
        report(sink, std::string(text::structure_missing.pick(host.english_ui)) + "\n" + structure);
        return false;
    }
    model.display_style = style_line;
    take_chosen_file(model, chosen_path);
    model.current_mode = 1;
    return reload_from(model, host, temperatures, sink, view, memory_message, true, {}) == 1;
}

bool open_array_model(AnimationModel& model, std::string_view name, const ArrayGeometry& geometry,
                      std::shared_ptr<const ArrayModes> modes, const HostNames& host,
                      HostTemperatures* temperatures, MessageSink* sink, ViewHooks& view,
                      const BilingualText& memory_message) {
    model.display_style = style_line;
    take_chosen_file(model, name);
    model.uff_path.clear();
    model.current_mode = 1;
    return reload_from(model, host, temperatures, sink, view, memory_message, true,
                       {nullptr, &geometry, std::move(modes)}) == 1;
}

bool find_demo_preset(std::string_view base_name, DemoPreset& preset) {
    for (const DemoPreset& p : demo_presets) {
        if (base_name == p.base_name) {
            preset = p;
            return true;
        }
    }
    return false;
}

void open_host_preset(AnimationModel& model, const HostNames& host, HostTemperatures* temperatures,
                      MessageSink* sink, ViewHooks& view) {
    model.base_name = host.preset_base_name;
    model.project_folder = host.preset_folder;
    if (host.demo_mode != 0) {
        model.amplitude_exponent = 10.0;
        DemoPreset preset{};
        if (find_demo_preset(model.base_name, preset)) {
            model.display_style = preset.display_style;
            model.current_mode = preset.current_mode;
            model.layout = preset.layout;
            model.view_mode = preset.view_mode;
        }
    }
    model.base_path = model.project_folder + "/" + model.base_name;
    reload_model(model, host, temperatures, sink, view, text::out_of_memory, false);
}

void reload_model(AnimationModel& model, const HostNames& host, HostTemperatures* temperatures,
                  MessageSink* sink, ViewHooks& view, const BilingualText& memory_message,
                  bool invalidate) {
    reload_from(model, host, temperatures, sink, view, memory_message, invalidate, {});
}

}  // namespace kinor
