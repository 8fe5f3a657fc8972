// Opening a model in the animation view: the window's creation, the two open
// commands with their file dialog, and what the reload asks of the window
// (panel, title, timer, repaint). The model's side is model/model_open.h.
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "interface/host_application.h"
#include "model/model_messages.h"
#include "model/model_open.h"
#include "model/result_sources.h"
#include "platform/application.h"
#include "platform/file_dialog.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/program_folder.h"
#include "platform/splitter.h"
#include "platform/status_bar.h"
#include "resources/message_caption.h"
#include "resources/text_desktop_status.h"
#include "ui/panel_format.h"
#include "views/aniview/aniview.h"
#include "views/aniview/view_message_sink.h"
#include "views/panel/para_view.h"

namespace kinor {

namespace {

platform::MessageIcon platform_icon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::information:
            return platform::MessageIcon::information;
        case MessageIcon::warning:
            return platform::MessageIcon::warning;
        case MessageIcon::error:
            return platform::MessageIcon::error;
    }
    return platform::MessageIcon::warning;
}

class ViewReloadHooks final : public ViewHooks {
  public:
    explicit ViewReloadHooks(ANIVIEW& view) : view_(view) {}
    void fill_method_combo() override {
        if (CParaView* panel = view_.panel()) panel->fill_method_combo();
    }
    void set_frame_title(const std::string& title) override {
        if (platform::FrameWindow* frame = view_.parent_frame()) frame->set_window_text(title);
    }
    void stop_animation_timer() override { view_.kill_timer(swing_timer_id); }
    void invalidate() override { view_.invalidate(); }

  private:
    ANIVIEW& view_;
};

// The host's temperature series, which the result-source scan replaces.
class HostTemperatureStore final : public HostTemperatures {
  public:
    explicit HostTemperatureStore(HostValues& host) : host_(host) {}
    void release_temperatures() override {
        host_.temperature_values.clear();
        host_.temperature_count = 0;
    }
    void store_temperatures(std::vector<double> values) override {
        host_.temperature_count = static_cast<int>(values.size());
        host_.temperature_values = std::move(values);
    }

  private:
    HostValues& host_;
};

// The host values the opening reads, as the host has them now.
HostNames current_host_names() {
    HostNames names;
    names.english_ui = true;
    if (const HostValues* host = host_values()) {
        names.english_ui = host->english_ui != 0;
        names.demo_mode = host->demo_mode;
        names.project_folder = host->project_folder;
        names.test_name = host->test_name;
        names.test_number = host->test_number;
        names.preset_base_name = host->preset_base_name;
        names.preset_folder = host->preset_folder;
    }
    return names;
}

platform::FileDialogRequest platform_dialog(const OpenDialogRequest& request) {
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogKind::open;
    dialog.owner = nullptr;  // the dialog has no owner window
    dialog.default_extension = request.default_extension;
    dialog.initial_name = request.initial_name;
    dialog.filter = request.filter;
    if (request.flags & dialog_hide_read_only) dialog.flags |= platform::file_hide_read_only;
    if (request.flags & dialog_overwrite_prompt) dialog.flags |= platform::file_overwrite_prompt;
    return dialog;
}

// The numbers of a host's request as the model takes them.
ArrayGeometry array_geometry(ArrayModelRequest& request) {
    ArrayGeometry geometry;
    for (ArrayModelRequest::Part& from : request.parts) {
        ArrayPart part;
        part.coord_type = from.system;
        part.node_count = from.nodes;
        part.origin = from.origin;
        part.axes = from.axes;
        part.lines = from.lines;
        geometry.parts.push_back(std::move(part));
    }
    geometry.coordinates = request.coordinates;
    geometry.extra_lines = request.extra_lines;
    for (const ArrayModelRequest::Plane& from : request.planes)
        geometry.planes.push_back({from.color, from.corners});
    return geometry;
}

// Messages kept until the opening is known to have worked (then shown) or
// not (then handed back to the host).
class KeptMessages final : public MessageSink {
  public:
    void show(std::string_view caption, std::string_view text, MessageIcon icon) override {
        kept_.push_back({std::string(caption), std::string(text), icon});
    }
    void show_in(ANIVIEW& view) const {
        for (const Kept& m : kept_) view.show_model_message(m.caption, m.text, m.icon);
    }
    std::string joined() const {
        std::string out;
        for (const Kept& m : kept_) out += (out.empty() ? "" : "\n") + m.text;
        return out;
    }

  private:
    struct Kept {
        std::string caption;
        std::string text;
        MessageIcon icon;
    };
    std::vector<Kept> kept_;
};

// A file whose structure was read goes to the host's recent files.
void tell_application_opened(const std::string& path) {
    if (platform::Application* app = platform::current_application()) app->add_recent_file(path);
}

}  // namespace

CParaView* ANIVIEW::panel() const {
    platform::FrameWindow* frame = parent_frame();
    if (frame == nullptr) return nullptr;
    platform::Window* splitter = frame->find_child(platform::first_pane_id);
    if (splitter == nullptr || !splitter->is_kind_of(&platform::StaticSplitter::class_info))
        return nullptr;
    platform::Window* pane = static_cast<platform::StaticSplitter*>(splitter)->pane(0, 0);
    if (pane == nullptr || !pane->is_kind_of(&CParaView::class_info)) return nullptr;
    return static_cast<CParaView*>(pane);
}

bool ANIVIEW::english_ui() const {
    const HostValues* host = host_values();
    return host == nullptr || host->english_ui != 0;
}

void ANIVIEW::show_model_message(std::string_view caption, std::string_view text,
                                 MessageIcon icon) {
    platform::message_box(
        this, std::string(text),
        caption.empty() ? std::string(text::message_caption) : std::string(caption),
        platform_icon(icon));
}

void ANIVIEW::scan_result_sources_for_view() {
    try {
        std::optional<HostTemperatureStore> temperatures;
        if (HostValues* host = host_values()) temperatures.emplace(*host);
        ViewMessageSink sink(*this);
        scan_result_sources(model, temperatures ? &*temperatures : nullptr, {&sink, english_ui()});
    } catch (const std::bad_alloc&) {
        // Out of memory: no result sources; the mode load uses the base file.
        model.has_temperature_sources = 0;
        model.has_method_sources = 0;
        model.source_folders.clear();
        model.source_labels.clear();
    }
}

int ANIVIEW::OnCreate() {
    try {
        HostValues* host = host_values();
        if (host != nullptr) model.colors = host->colors;
        ViewMessageSink sink(*this);
        ViewReloadHooks hooks(*this);
        create_view_model(model, current_host_names(), &sink, hooks);
    } catch (const std::bad_alloc&) {
        // Out of memory: the window exists and shows that nothing is loaded.
        model.view_mode = view_nothing;
    }
    return 0;
}

void ANIVIEW::OnOpenAnimationFile() {
    try {
        const HostNames names = current_host_names();
        HostValues* host = host_values();
        std::optional<HostTemperatureStore> temperatures;
        if (host != nullptr) temperatures.emplace(*host);
        HostTemperatures* store = temperatures ? &*temperatures : nullptr;
        ViewMessageSink sink(*this);
        ViewReloadHooks hooks(*this);

        switch (open_animation_file_action(model, names)) {
            case OpenAction::host_preset:
                // The reload releases the plane set the plane dialog edits,
                // so the dialog closes here too, as for a chosen file.
                close_plane_dialog_later();
                open_host_preset(model, names, store, &sink, hooks);
                tell_status_opened({}, true);
                list_modes_after_open();
                return;
            case OpenAction::nothing:
                return;
            case OpenAction::show_dialog:
                break;
        }
        const std::optional<std::string> chosen = platform::run_file_dialog(
            platform_dialog(open_dialog_for_animation_file(model, names.english_ui)));
        if (!chosen) return;
        close_plane_dialog_later();
        const bool opened =
            open_chosen_file(model, *chosen, names, store, &sink, hooks, text::out_of_memory);
        tell_status_opened(*chosen, opened);
        if (opened) {
            list_modes_after_open();
            tell_application_opened(*chosen);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory while opening: the model keeps what the last step left.
    }
}

std::intptr_t ANIVIEW::OnHostArrays(std::uintptr_t /*w*/, std::intptr_t l) {
    auto* request = reinterpret_cast<ArrayModelRequest*>(l);  // NOLINT(performance-no-int-to-ptr)
    if (request == nullptr) return 0;
    try {
        const HostNames names = current_host_names();
        std::optional<HostTemperatureStore> temperatures;
        if (HostValues* host = host_values()) temperatures.emplace(*host);
        auto modes = std::make_shared<ArrayModes>();
        modes->node_count = static_cast<int>(request->coordinates.size() / 3);
        modes->frequency = request->frequency;
        modes->damping = request->damping;
        modes->shapes = request->shapes;
        modes->imag = request->imag_shapes;
        modes->complex = request->complex;
        const ArrayGeometry geometry = array_geometry(*request);
        if (array_model_refusal(geometry, modes.get()) == nullptr) measure_array_modes(*modes);
        KeptMessages kept;
        ViewReloadHooks hooks(*this);
        close_plane_dialog_later();
        if (!open_array_model(model, request->name, geometry,
                              modes->frequency.empty() ? nullptr : std::move(modes), names,
                              temperatures ? &*temperatures : nullptr, &kept, hooks,
                              text::out_of_memory)) {
            request->message = kept.joined();
            return 0;
        }
        kept.show_in(*this);
        list_modes_after_open();
        return 1;
    } catch (const std::bad_alloc&) {
        request->message = text::out_of_memory.pick(english_ui());
        return 0;
    }
}

void ANIVIEW::OnOpenDemoFile() {
    try {
        // The host's demonstration flag does not stop this command; the
        // reload still keeps the display while the flag is set.
        const HostNames names = current_host_names();
        const std::optional<std::string> chosen = platform::run_file_dialog(
            platform_dialog(open_dialog_for_demo_file(platform::program_folder())));
        if (!chosen) return;
        std::optional<HostTemperatureStore> temperatures;
        if (HostValues* host = host_values()) temperatures.emplace(*host);
        ViewMessageSink sink(*this);
        ViewReloadHooks hooks(*this);
        close_plane_dialog_later();
        const bool opened =
            open_chosen_file(model, *chosen, names, temperatures ? &*temperatures : nullptr, &sink,
                             hooks, text::out_of_memory_demo);
        tell_status_opened(*chosen, opened);
        if (opened) {
            list_modes_after_open();
            tell_application_opened(*chosen);
        }
    } catch (const std::bad_alloc&) {
        // Out of memory while opening: the model keeps what the last step left.
    }
}

void ANIVIEW::tell_status_opened(const std::string& path, bool opened) {
    // What the status bar said was about the model before: both parts are
    // told anew (the mode part at the next paint, even when the new model
    // has as many modes and nodes as the last).
    status_told.reset();
    const bool english = english_ui();
    platform::show_status(
        *this, platform::StatusPart::last_done,
        path.empty()
            ? std::string()
            : panel_format((opened ? text::status_opened : text::status_not_opened).pick(english),
                           path.c_str()));
}

void ANIVIEW::list_modes_after_open() {
    // The structure views read no modes, so the mode table stayed empty (or
    // kept the last model's modes) and the mode keys did nothing until a
    // shape view was chosen: the modes are read once here, the view keeps
    // what it shows (a refused mode file leaves it at the node numbers,
    // with its message).
    // A shape view reads them at its first paint, and refreshes the panel then.
    const int shown = model.view_mode;
    if (shown == view_nothing || shown > view_node_numbers) return;
    model.view_mode = view_positive_shape;
    load_mode_shapes();
    if (model.view_mode == view_positive_shape) model.view_mode = shown;
    refresh_panel();
    invalidate();
}

void ANIVIEW::close_plane_dialog_later() {
    if (platform::find_window(plane_dialog_window_) != nullptr)
        post_message(close_plane_dialog_message, 2);
}

std::intptr_t ANIVIEW::OnClosePlaneDialog(std::uintptr_t /*w*/, std::intptr_t /*l*/) {
    close_plane_dialog_now();
    return 0;
}

void ANIVIEW::close_plane_dialog_now() {
    if (platform::Window* dialog = platform::find_window(plane_dialog_window_))
        dialog->destroy_window();
    plane_dialog_window_ = 0;
}

}  // namespace kinor
