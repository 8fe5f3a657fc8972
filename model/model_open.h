// Opening a model: the names from the host or from a chosen file, the
// geometry load in its fixed order, the host's demonstration presets, the
// demo file beside the program, the reload that both open commands end with,
// and the texts of the window title and the open-file dialog.
//
// A window handler is one of these calls plus, for the open commands, the
// file dialog: open_dialog_for_* describes the dialog, open_chosen_file or
// open_host_preset does the rest through the view's ViewHooks.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "model/animation_model.h"
#include "model/array_model.h"
#include "model/reader_context.h"
#include "model/result_sources.h"
#include "resources/text.h"
#include "resources/text_model.h"

namespace kinor {

// The host values the opening reads.
struct HostNames {
    bool english_ui = false;
    int demo_mode = 0;
    std::string project_folder;
    std::string test_name;
    std::string test_number;
    std::string preset_base_name;
    std::string preset_folder;
};

// What the view does for the reload besides the model's own work.
struct ViewHooks {
    virtual ~ViewHooks() = default;
    virtual void fill_method_combo() {}
    virtual void set_frame_title(const std::string& /*title*/) {}
    virtual void stop_animation_timer() {}  // called only while timer_running is 1
    virtual void invalidate() {}
};

// The open-file dialog's settings.
struct OpenDialogRequest {
    std::string default_extension;
    std::string initial_name;
    std::string filter;
    unsigned flags = 0;
};
inline constexpr unsigned dialog_hide_read_only = 0x4;
inline constexpr unsigned dialog_overwrite_prompt = 0x2;

inline constexpr const char* demo_file_relative = "ModalExample/龙洗.mdp";

// "Animation:<base_path>" or "模态动画:<base_path>".
std::string window_title(const AnimationModel& model, bool english_ui);

// project_folder, test names, base_name ("%s%s#") and base_path from the host.
void take_host_names(AnimationModel& model, const HostNames& host);

// Splits a chosen file path: project_folder, base_name (file name without its
// extension) and base_path.
void take_chosen_file(AnimationModel& model, std::string_view chosen_path);

// Release, structure reader, allocate, part reader. Sets view_mode 1 (kept
// when keep_display) and, on success, the whole structure displayed; on any
// failure view_mode = 0. Returns 1 on success.
int load_geometry(AnimationModel& model, const ReaderContext& context,
                  const BilingualText& memory_message, bool keep_display);

// View creation after the window exists: names from the host, title, geometry.
// A host without a current test (neither name nor number) gets a window with
// nothing loaded and no message: there is no structure file to miss.
void create_view_model(AnimationModel& model, const HostNames& host, MessageSink* sink,
                       ViewHooks& view);

// What Open Animation File does before any dialog.
enum class OpenAction { host_preset, nothing, show_dialog };
OpenAction open_animation_file_action(const AnimationModel& model, const HostNames& host);

OpenDialogRequest open_dialog_for_animation_file(const AnimationModel& model, bool english_ui);
// program_folder: folder of the running program, without a trailing "/".
OpenDialogRequest open_dialog_for_demo_file(std::string_view program_folder);
std::string demo_file_path(std::string_view program_folder);

// After the dialog of either open command returned chosen_path: display_style
// 0, names from the file, current_mode 1, reload. The caller closes the
// plane dialog first. True when the file's structure was read.
bool open_chosen_file(AnimationModel& model, std::string_view chosen_path, const HostNames& host,
                      HostTemperatures* temperatures, MessageSink* sink, ViewHooks& view,
                      const BilingualText& memory_message);

// A model the host handed over as numbers, opened as open_chosen_file opens
// files: `name` stands for the chosen file (its base path and the title).
// The caller closes the plane dialog first. True when the geometry loaded.
bool open_array_model(AnimationModel& model, std::string_view name, const ArrayGeometry& geometry,
                      std::shared_ptr<const ArrayModes> modes, const HostNames& host,
                      HostTemperatures* temperatures, MessageSink* sink, ViewHooks& view,
                      const BilingualText& memory_message);

// The host-driven path: the host's preset names and demonstration presets,
// then the reload without the final invalidation.
void open_host_preset(AnimationModel& model, const HostNames& host, HostTemperatures* temperatures,
                      MessageSink* sink, ViewHooks& view);

// The presets of one demonstration base name; false for any other name.
struct DemoPreset {
    const char* base_name;
    int display_style;
    int current_mode;
    int layout;
    int view_mode;
};
bool find_demo_preset(std::string_view base_name, DemoPreset& preset);

// The common tail of both open commands.
void reload_model(AnimationModel& model, const HostNames& host, HostTemperatures* temperatures,
                  MessageSink* sink, ViewHooks& view, const BilingualText& memory_message,
                  bool invalidate);

}  // namespace kinor
