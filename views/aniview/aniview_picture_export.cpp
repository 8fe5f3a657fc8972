// Pictures and clips for reports on the view: the export logic
// (video/animation_export.h) with the view's dialogs, paint, timer,
// progress dialog and message boxes. Every picture is a synchronous paint
// that leaves its capture in the video frame store; while it runs the
// animation timer is stopped and the mode labels show frequency and
// damping, as in the AVI export. Afterwards the view shows what it showed
// before, restarted.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "interface/command_ids.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/progress_dialog.h"
#include "platform/status_bar.h"
#include "resources/message_caption.h"
#include "resources/text_desktop_status.h"
#include "resources/text_export.h"
#include "resources/text_export_reasons.h"
#include "resources/text_status.h"
#include "ui/panel_format.h"
#include "video/animation_export.h"
#include "video/video_frame_store.h"
#include "views/aniview/aniview.h"

namespace kinor {

namespace {

// Runs the picture, clip and all-modes export commands, which share one pattern: leave if the view
// shows nothing, ask for a target, then hand the work as a callback to run_export. That method
// lends the callback services for loading a mode, rendering a frame and reporting progress, and
// afterwards restores the model and reports the end. The format comes from the distance between
// the command and the first of its group: 0 is PNG, 1 is GIF and everything else is MP4.
ExportKind kind_of_command(unsigned command, unsigned first) {
    switch (command - first) {
        case 0:
            return ExportKind::png;
        case 1:
            return ExportKind::gif;
        default:
            return ExportKind::mp4;
    }
}

}  // namespace

// Returns no path when the dialog yields none, and the callers then stop before anything in the
// view has changed. The proposed name joins folder, base name and extension: "jobs", "beam" and
// "gif" give "jobs/beam.gif".
std::optional<std::string> ANIVIEW::choose_export_path(ExportKind kind) {
    const bool english = english_ui();
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogKind::save;
    dialog.owner = this;
    dialog.default_extension = export_kind_extension(kind);
    dialog.initial_name =
        model.project_folder + "/" + model.base_name + "." + export_kind_extension(kind);
    dialog.filter = (kind == ExportKind::png   ? text::png_save_filter
                     : kind == ExportKind::gif ? text::gif_save_filter
                                               : text::mp4_save_filter)
                        .pick(english);
    dialog.flags = platform::file_hide_read_only | platform::file_overwrite_prompt;
    return platform::run_file_dialog(dialog);
}

// Puts one line in the status bar for the way the export ended. done.written is dereferenced
// without a check, so the caller must make sure it is set; done.stopped may be null, and a general
// cancelled text then stands in.
void ANIVIEW::tell_export_end(const ExportResult& result, const ExportDoneText& done) {
    const bool english = english_ui();
    std::string told;
    switch (result.status) {
        case ExportStatus::written:
            told = panel_format(done.written->pick(english), done.target.c_str());
            break;
        case ExportStatus::cancelled:
            told = done.stopped != nullptr
                       ? panel_format(done.stopped->pick(english), done.target.c_str())
                       : std::string(text::status_export_cancelled.pick(english));
            break;
        case ExportStatus::failed:
            told =
                panel_format(text::status_export_failed.pick(english), result.failed_path.c_str());
            break;
    }
    platform::show_status(*this, platform::StatusPart::last_done, told);
}

// Runs one export from start to finish before returning. A non-null clip_path selects the
// recording texts for progress and end; otherwise done_text supplies the end text, if it has one.
void ANIVIEW::run_export(const char* progress_text, int steps,
                         const std::function<ExportResult(const ExportServices&)>& work,
                         const std::string* clip_path, const ExportDoneText& done_text) {
    const bool english = english_ui();
    // Taken before the services can change the mode, so that restore below brings back the state
    // from before the export.
    const ExportViewState kept = ExportViewState::keep(model);
    // This flag lives in the module state, outside the model, so it is kept and put back
    // separately.
    const int kept_show_mode_parameters = module_state().show_mode_parameters;
    kill_timer(swing_timer_id);
    // Only 0 is raised to 1; another non-zero setting stays as it is during the export.
    if (module_state().show_mode_parameters == 0) module_state().show_mode_parameters = 1;

    ExportResult result;
    {
        // The enclosing block destroys the progress dialog before the view is restored and before
        // a message box can open.
        platform::ProgressDialog progress(
            {this, text::export_progress_caption.pick(english), progress_text, steps});
        ExportServices services;
        // The mode is set first because the restart and the panel refresh both work from the
        // model. The callbacks refer to locals of this block, so the work must not keep them after
        // it returns.
        services.load_mode = [this](int mode) {
            model.current_mode = mode;
            restart_animation();  // no timer outside the animation view mode
            refresh_panel();
        };
        // The picture returned stays in the frame store, and the next call releases it, so the
        // export must finish with one frame before asking for another.
        services.render_frame = [this]() -> const CapturedBitmap* {
            // A paint that did not capture leaves no picture rather than
            // the one before.
            video_frame_store().release();
            // The flag is up for this one paint only. invalidate marks the view as needing a paint
            // and update_window carries it out at once, so the capture can be read on return.
            export_capture_pending = true;
            invalidate();
            update_window();
            export_capture_pending = false;
            return video_frame_store().newest();
        };
        // The step count goes to the status bar for clips only, while the dialog advances for
        // every export. What advance returns is passed on to the export.
        services.progress = [this, &progress, steps, clip_path](int done) {
            if (clip_path != nullptr) tell_recording(done, steps);
            return progress.advance(done);
        };
        try {
            result = work(services);
        } catch (const std::bad_alloc&) {
            // This handler has to come before the next one: bad_alloc derives from std::exception
            // and would otherwise be caught there.
            result = {.status = ExportStatus::failed,
                      .reason = text::export_out_of_memory.english,
                      .own_reason = text::export_out_of_memory};
        } catch (const std::exception& e) {
            // Any other exception is a fault: told with what it says, not
            // dropped (the export's own reasons are in kinor's words).
            result = {.status = ExportStatus::failed, .reason = e.what()};
        }
    }
    // Success, cancellation and the exceptions caught above all arrive here, so the clean-up is
    // written once.
    video_frame_store().release();
    // The model comes first, since refresh_panel builds the panel's contents from it; the repaint
    // then shows the restored state.
    kept.restore(model);
    module_state().show_mode_parameters = kept_show_mode_parameters;
    refresh_panel();
    invalidate();
    // For a clip, cancelled and failed both count as not saved; a failure also gets the message
    // box below.
    if (clip_path != nullptr)
        tell_recording_end(result.status == ExportStatus::written, *clip_path);
    else if (done_text.written != nullptr)  // a caller without texts tells its own end
        tell_export_end(result, done_text);

    if (result.status == ExportStatus::failed) {
        const std::string& file = result.failed_path;
        const std::string reason = result.reason_in(english);
        // Room for both inserted strings plus 256 characters for the wording: a path of 40 and a
        // reason of 60 give 356. snprintf cuts a longer text at that size and still ends it with a
        // null.
        std::vector<char> message(file.size() + reason.size() + 256);
        std::snprintf(message.data(), message.size(), text::export_failed.pick(english),
                      file.c_str(), reason.c_str());
        platform::message_box(this, message.data(), text::message_caption);
    } else if (result.status == ExportStatus::written && !result.notice.empty()) {
        // A notice can accompany a successful export, so it is shown only when the file was
        // written.
        platform::message_box(this, result.notice.c_str(), text::message_caption);
    }
}

void ANIVIEW::OnExportPicturePng() {
    if (model.view_mode == view_nothing) return;
    const std::optional<std::string> path = choose_export_path(ExportKind::png);
    if (!path) return;
    // The callback may hold path by reference because run_export calls it before returning. One
    // picture is one step.
    run_export(text::export_picture_progress.pick(english_ui()), 1,
               [this, &path](const ExportServices& services) {
                   return export_picture(model, *path, services);
               },
               nullptr, {&text::status_saved, nullptr, *path});
}

void ANIVIEW::OnExportAnimation(unsigned command) {
    if (model.view_mode == view_nothing) return;
    // Offsets count from the PNG command although this handler makes clips, so GIF is one past it
    // and MP4 follows.
    const ExportKind kind = kind_of_command(command, cmd::export_picture_png);
    const std::optional<std::string> path = choose_export_path(kind);
    if (!path) return;
    const AnimationFormat format =
        kind == ExportKind::gif ? AnimationFormat::gif : AnimationFormat::mp4;
    const int swings = export_swing_count;
    // Steps are counted for a single mode. The pointer to the path selects the recording texts, so
    // no end texts are passed.
    run_export(
        text::export_clip_progress.pick(english_ui()), export_steps(model, kind, swings, 1),
        [this, &path, format, swings](const ExportServices& services) {
            return export_clip(model, format, *path, swings, services);
        },
        &*path);
}

void ANIVIEW::OnExportAllModes(unsigned command) {
    if (model.view_mode == view_nothing) return;
    const ExportKind kind = kind_of_command(command, cmd::export_all_modes_png);
    platform::FileDialogRequest dialog;
    // One run can produce several files, so the user picks a folder, starting from the project's
    // own.
    dialog.kind = platform::FileDialogKind::folder;
    dialog.owner = this;
    dialog.initial_name = model.project_folder;
    const std::optional<std::string> folder = platform::run_file_dialog(dialog);
    if (!folder) return;
    const int swings = export_swing_count;
    // Steps cover model.mode_count modes. A stopped text is given here, so a cancelled run names
    // the folder too.
    run_export(text::export_modes_progress.pick(english_ui()),
               export_steps(model, kind, swings, model.mode_count),
               [this, &folder, kind, swings](const ExportServices& services) {
                   return export_all_modes(model, kind, *folder, swings, services);
               },
               nullptr, {&text::status_modes_saved, &text::status_modes_stopped, *folder});
}

}  // namespace kinor
