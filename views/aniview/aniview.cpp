/*
 * Routes the animation view's commands and messages to their handlers and answers what the host
 * asks of it. window_proc() tries the message table first and hands what that does not take to the
 * base view; exceptions from either stop there. The reporting handlers return a number or fill a
 * string or structure whose address comes in the message's integer. The handlers that change what
 * is shown set the model, clock or module state first and then ask for a restart or repaint, so
 * the picture follows later, not on return.
 */
#include "views/aniview/aniview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "render/bitmap_text.h"
#include "report/aniview_report.h"
#include "report/json_writer.h"
#include "resources/text_model.h"
#include "resources/version.h"
#include "views/dialogs/dialog_report.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(ANIVIEW, platform::View);

namespace {

// Each entry gives the first and last id it covers, both included, then a handler without
// arguments or, after a nullptr, one that is passed the id. A range covers every number between
// its ends, so a new command numbered inside one falls to that range's handler.
constexpr platform::CommandEntry<ANIVIEW> view_commands[] = {
    {cmd::open_animation_file, cmd::open_animation_file, &ANIVIEW::OnOpenAnimationFile},
    {cmd::open_demo_file, cmd::open_demo_file, &ANIVIEW::OnOpenDemoFile},
    {cmd::save_bitmap, cmd::save_bitmap, &ANIVIEW::OnSaveBitmap},
    {cmd::copy_graph, cmd::copy_graph, &ANIVIEW::OnCopyGraph},
    {cmd::output_avi_file, cmd::output_avi_file, &ANIVIEW::OnOutputAviFile},
    {cmd::export_picture_png, cmd::export_picture_png, &ANIVIEW::OnExportPicturePng},
    {cmd::export_animation_gif, cmd::export_animation_mp4, nullptr, &ANIVIEW::OnExportAnimation},
    {cmd::export_all_modes_png, cmd::export_all_modes_mp4, nullptr, &ANIVIEW::OnExportAllModes},
    {cmd::export_3d_gltf, cmd::export_3d_html, nullptr, &ANIVIEW::OnExport3d},
    {cmd::export_all_modes_gltf, cmd::export_all_modes_html, nullptr, &ANIVIEW::OnExportAllModes3d},
    {cmd::compare_with, cmd::compare_tolerance, nullptr, &ANIVIEW::OnCompareCommand},

    {cmd::display_node, cmd::display_node, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::display_whole, cmd::display_whole, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::projection, cmd::negative_shape, nullptr, &ANIVIEW::OnViewCommand},  // 32795..32799
    {cmd::single_view, cmd::single_view, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::project_view, cmd::project_view, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::multi_mode, cmd::multi_mode, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::next_mode, cmd::recover_graph_size, nullptr, &ANIVIEW::OnViewCommand},  // 32804..32815
    {cmd::previous_mode, cmd::previous_mode, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::display_style_first, cmd::display_style_last, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::color_two_direction, cmd::color_one_direction, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::realised_shape, cmd::realised_shape, nullptr, &ANIVIEW::OnViewCommand},
    {cmd::view_front, cmd::view_isometric, nullptr, &ANIVIEW::OnViewPreset},
    {cmd::fit_all, cmd::fit_all, &ANIVIEW::OnFitAll},
    {cmd::color_legend, cmd::shaded_planes, nullptr, &ANIVIEW::OnToggleViewTool},
    {cmd::fill_none, cmd::fitted_modes, nullptr, &ANIVIEW::OnMeasuredCommand},
    {cmd::function_view, cmd::function_view, &ANIVIEW::OnFunctionView},

    // The part chooser, the plane and display-style dialogs and printing.
    {cmd::display_part, cmd::display_part, &ANIVIEW::OnDisplayPart},
    {cmd::input_plane, cmd::input_plane, &ANIVIEW::OnInputPlane},
    {cmd::display_mode_dialog, cmd::display_mode_dialog, &ANIVIEW::OnDisplayModeDialog},
    {cmd::print, cmd::print_preview, nullptr, &ANIVIEW::OnFilePrint},  // 57607..57609
};

// The comparison's range is narrower than in the command table: 34121 to 34124 here against 34120
// to 34125 there, since opening a second set must be possible before there is one.
constexpr platform::UpdateEntry<ANIVIEW> view_updates[] = {
    {cmd::display_part, cmd::display_part, &ANIVIEW::OnUpdateDisplayPart},
    {cmd::realised_shape, cmd::realised_shape, &ANIVIEW::OnUpdateRealisedShape},
    {cmd::color_legend, cmd::shaded_planes, &ANIVIEW::OnUpdateViewTool},
    {cmd::fill_none, cmd::fitted_modes, &ANIVIEW::OnUpdateMeasuredCommand},
    {cmd::compare_mac_matrix, cmd::compare_leave, &ANIVIEW::OnUpdateCompare},
};

constexpr platform::MessageEntry<ANIVIEW> view_messages[] = {
    {view_report_message, &ANIVIEW::OnHostReport},
    {view_request_message, &ANIVIEW::OnHostRequest},
    {view_frame_message, &ANIVIEW::OnHostFrameReport},
    {view_value_message, &ANIVIEW::OnHostValue},
    {view_export_message, &ANIVIEW::OnHostExport},
    {view_arrays_message, &ANIVIEW::OnHostArrays},
    {view_swing_message, &ANIVIEW::OnHostSwing},
    {view_measured_message, &ANIVIEW::OnHostMeasured},
    {view_compare_message, &ANIVIEW::OnHostCompare},
    {ANIVIEW::close_plane_dialog_message, &ANIVIEW::OnClosePlaneDialog},
    {platform::msg::erase_background, &ANIVIEW::OnEraseBkgnd},
};

}  // namespace

const platform::CommandTable<ANIVIEW> ANIVIEW::commands{view_commands, view_updates};
const platform::MessageTable<ANIVIEW> ANIVIEW::messages{view_messages};

// The scan at the end looks in the project folder for the base name, so both are set before it.
// Without a host they keep the model's defaults.
ANIVIEW::ANIVIEW() {
    // A new window starts with bare mode labels, whatever an earlier window
    // had switched on.
    module_state().show_mode_parameters = 0;
    // The names the result base is built from, as the host has them now.
    if (const HostValues* host = host_values()) {
        model.project_folder = host->project_folder;
        // A test name "beam" with the number "2" gives "beam2#".
        model.base_name = host->test_name + host->test_number + "#";
    }
    // The panel's method combo is filled from these lists when the window
    // first shows, and the first paint reads the selected source.
    scan_result_sources_for_view();
}

ANIVIEW::~ANIVIEW() { release_node_arrays(model); }

namespace {

// Checked at compile time because OnHostRequest() clamps to the export limit without a word: a
// host allowed a larger count would get fewer swings than it asked for.
static_assert(largest_export_swings == largest_swing_count,
              "the hosts and the exports agree on the swings of a clip");

std::string module_version_text() {
    const resources::VersionInfo& info = resources::version_info();
    const auto dotted = [](const int(&v)[4]) {
        return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) +
               "." + std::to_string(v[3]);
    };
    return std::string(info.internal_name) + " " + dotted(info.product_version) + " (" +
           info.product_name + ", file " + dotted(info.file_version) + ")\n";
}

}  // namespace

// Returns 1 when the host's string was filled, and 0 for a null target, an unknown kind or lack of
// memory. The address crosses as a plain integer, so the host must pass a std::string that lives
// until the call returns. Each text is complete before it is assigned.
std::intptr_t ANIVIEW::OnHostReport(std::uintptr_t kind, std::intptr_t out) {
    // The host hands the report's target through the message's integer.
    auto* text = reinterpret_cast<std::string*>(out);  // NOLINT(performance-no-int-to-ptr)
    if (text == nullptr) return 0;
    try {
        switch (static_cast<ViewReport>(kind)) {
            case ViewReport::info:
                *text = model_info_text(model) + comparison_info();
                return 1;
            case ViewReport::model_json: {
                // All the writers below add to this one open object, so their field names must not
                // clash with each other.
                JsonWriter json;
                json.begin_object();
                write_model_fields(json, model);
                write_clock_fields(json, clock, module_state().timer_clock);
                write_module_fields(json, module_state());
                write_panel_fields(json);
                write_plane_dialog_fields(json);
                write_open_dialogs(json);
                write_comparison_fields(json);
                if (const platform::FrameWindow* frame = parent_frame())
                    write_window_icon(json, "frame_icon", *frame);
                json.end_object();
                *text = json.text();
                return 1;
            }
            case ViewReport::version:
                *text = module_version_text() + picture_library_versions();
                return 1;
            case ViewReport::view_mode:
                *text = std::to_string(model.view_mode);
                return 1;
        }
    } catch (const std::bad_alloc&) {
        // Out of memory: no report.
    }
    return 0;
}

// Out of memory is caught ahead of std::exception, its base class, to be told in the user's
// language; other exceptions show their own text. After a failure the message counts as handled
// with result 0.
std::intptr_t ANIVIEW::window_proc(const platform::Message& m) {
    try {
        std::intptr_t result = 0;
        if (messages.run(*this, m, result)) return result;
        return platform::View::window_proc(m);
    } catch (const std::bad_alloc&) {
        report_boundary_failure(text::out_of_memory.pick(english_ui()));
    } catch (const std::exception& e) {
        report_boundary_failure(e.what());
    }
    return 0;
}

// Called from the catch blocks of window_proc() and noexcept, so an exception leaving it would end
// the program; hence a failure of the message box goes to stderr. The timer is stopped before the
// box opens, so that no further tick fails behind it. The out-of-memory line is a fixed text that
// needs no formatting.
void ANIVIEW::report_boundary_failure(const std::string& text) noexcept {
    // A swing that failed once would fail again at every tick.
    model.timer_running = 0;
    try {
        kill_timer(swing_timer_id);
        platform::message_box(this, text, "kinor", platform::MessageIcon::warning);
    } catch (const std::bad_alloc&) {
        std::fputs("kinor: out of memory\n", stderr);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kinor: %s\n", e.what());
    }
}

// An unknown kind gives -1, not the 0 that other handlers use for refusal, because 0 can be a real
// value here. The angle is that of the last paint, which may lag behind the clock.
std::intptr_t ANIVIEW::OnHostValue(std::uintptr_t kind, std::intptr_t /*l*/) {
    switch (static_cast<ViewValue>(kind)) {
        case ViewValue::frames_per_half_swing:
            return model.frames_per_half_swing;
        case ViewValue::display_style:
            return model.display_style;
        case ViewValue::color_direction:
            return model.color_direction;
        case ViewValue::painted_swing_angle:
            return static_cast<std::intptr_t>(painted_angle_thousandths(last_swing_factor));
    }
    return -1;
}

// The structure carries the question in and the JSON out. by_angle decides whether angle_degrees
// or phase sets the moment; the clock is not involved, so a running swing is not disturbed. A slot
// outside 0 to shape_slot_count - 1 is refused with 0.
std::intptr_t ANIVIEW::OnHostFrameReport(std::uintptr_t /*w*/, std::intptr_t l) {
    auto* report = reinterpret_cast<FrameReport*>(l);  // NOLINT(performance-no-int-to-ptr)
    if (report == nullptr || report->slot < 0 || report->slot >= shape_slot_count) return 0;
    try {
        report->json =
            report->by_angle
                ? frame_json_at(model, swing_factor_at_degrees(report->angle_degrees), report->slot)
                : frame_json(model, report->phase, report->slot);
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;  // out of memory
    }
}

// The angle comes by address because the message's integer would lose its fraction. A null
// address, a NaN or infinite angle, a stopped timer or a still view mode gives 0 and changes
// nothing.
std::intptr_t ANIVIEW::OnHostSwing(std::uintptr_t /*w*/, std::intptr_t l) {
    const auto* wanted = reinterpret_cast<const double*>(l);  // NOLINT(performance-no-int-to-ptr)
    if (wanted == nullptr || !std::isfinite(*wanted) || model.timer_running != 1 ||
        (model.view_mode != view_animation && model.view_mode != view_video))
        return 0;
    swing_to_nearest_angle(model, clock, *wanted);
    invalidate();
    return 1;
}

std::intptr_t ANIVIEW::OnHostRequest(std::uintptr_t flag, std::intptr_t value) {
    switch (static_cast<ViewRequest>(flag)) {
        case ViewRequest::tile:
            model.tile_request = value != 0;
            return 1;
        case ViewRequest::host_open:
            model.host_open_request = value != 0;
            return 1;
        case ViewRequest::current_mode:
            // Modes count from 1: with 12 modes, 1 and 12 are taken while 0 and 13 are refused.
            // The test runs on the full-width value, before the cast to int could cut it.
            if (value < 1 || value > model.mode_count || model.mode_count > max_modes) return 0;
            model.current_mode = static_cast<int>(value);
            request_restart();
            refresh_panel();
            invalidate();
            return 1;
        case ViewRequest::export_swings:
            // Out-of-range counts are brought to the nearest limit, not refused: 0 or -4 becomes
            // 1. Clamping before the cast keeps a huge value from wrapping.
            export_swing_count =
                static_cast<int>(std::clamp<std::intptr_t>(value, 1, largest_export_swings));
            return 1;
        case ViewRequest::picture_scale: {
            if (value < 1 || value > largest_picture_scale) return 0;
            module_state().picture_scale = static_cast<int>(value);
            // The texts are rasterised at the surface set-up.
            const platform::Rect client = client_rect();
            // Before the view has a surface there is nothing to set up again, and only the scale
            // is stored.
            if (gl_surface() != nullptr) setup_surface(client.width(), client.height());
            request_restart();
            invalidate();
            return 1;
        }
    }
    return 0;
}

}  // namespace kinor
