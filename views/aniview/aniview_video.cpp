// Output AVI File on the view: the export's logic (video/video_export.h)
// with the view's dialogs, paint, timer, cursor and message boxes. Each
// frame is a synchronous paint in video view mode, which ends by leaving
// its capture in the video frame store.
#include <memory>
#include <new>

#include "platform/compressor_dialog.h"
#include "platform/cursor.h"
#include "platform/file_dialog.h"
#include "platform/gl_surface.h"
#include "platform/message_box.h"
#include "platform/progress_dialog.h"
#include "platform/status_bar.h"
#include "resources/message_caption.h"
#include "resources/text_export.h"
#include "resources/text_status.h"
#include "resources/text_video.h"
#include "ui/panel_format.h"
#include "video/video_compressor.h"
#include "video/video_export.h"
#include "video/video_frame_store.h"
#include "views/aniview/aniview.h"

namespace kinor {

void ANIVIEW::capture_video_frame() {
    // The clip exports take 24-bit captures of the back buffer.
    video_frame_store().replace(capture_view());
}

void ANIVIEW::begin_avi_frame_read(platform::GlSurface& surface) {
    // Output AVI File reads the picture just presented, in the GL's own order,
    // while the next one is painted; the export waits for it when it needs it.
    VideoFrameStore& store = video_frame_store();
    RgbaPicture& frame = store.avi_frame();
    if (!size_rgba_capture(frame)) {
        store.set_avi_frame_ready(false);
        return;
    }
    if (frame.width > 0 && frame.height > 0)
        frame.pending = surface.begin_front_read(frame.width, frame.height, frame.pixels.get());
    store.set_avi_frame_ready(true);
}

void ANIVIEW::tell_recording(int frame, int frames) {
    platform::show_status(*this, platform::StatusPart::last_done,
                          panel_format(text::status_recording.pick(english_ui()), frame, frames));
}

void ANIVIEW::tell_recording_end(bool saved, const std::string& path) {
    const bool english = english_ui();
    platform::show_status(*this, platform::StatusPart::last_done,
                          saved ? panel_format(text::status_saved.pick(english), path.c_str())
                                : std::string(text::status_recording_stopped.pick(english)));
}

void ANIVIEW::OnOutputAviFile() {
    // The mode data of the swing must be there before the first frame: a
    // pending restart, or a structure view that never loaded the shapes,
    // loads it in video view mode (without the timer) at the first render.
    bool load_mode_data = model.timer_running == 0 || model.view_mode <= view_node_numbers;

    VideoExportServices services;
    services.stop_animation_timer = [this] { kill_timer(swing_timer_id); };
    services.choose_save_path = [this](const std::string& initial_name) {
        platform::FileDialogRequest dialog;
        dialog.kind = platform::FileDialogKind::save;
        dialog.owner = this;
        dialog.default_extension = "avi";
        dialog.initial_name = initial_name;
        dialog.filter = text::video_save_filter.english;
        dialog.flags = platform::file_hide_read_only | platform::file_overwrite_prompt;
        return platform::run_file_dialog(dialog);
    };
    services.render_frame = [this, &load_mode_data]() -> RgbaPicture* {
        if (load_mode_data) {
            load_mode_data = false;
            const int frame = model.swing_frame;
            restart_animation();
            refresh_panel();
            model.swing_frame = frame;
        }
        // A paint that did not capture (no surface, the mode left video
        // mode) leaves no picture rather than the one before.
        video_frame_store().set_avi_frame_ready(false);
        invalidate();
        update_window();
        return video_frame_store().newest_avi_frame();
    };
    services.release_frame = [] { video_frame_store().release(); };
    services.choose_compressor =
        [this](const std::vector<std::string>& names) -> std::optional<CompressorSelection> {
        const std::optional<platform::CompressorChoice> choice =
            platform::run_compressor_dialog({this, names, default_compressor_quality});
        if (!choice) return std::nullopt;
        return CompressorSelection{choice->compressor, choice->quality};
    };
    services.show_cursor = [](bool wait) {
        platform::set_cursor(
            {wait ? platform::CursorShape::wait : platform::CursorShape::arrow, 0});
        return true;  // the system cursors are always there
    };
    services.invalidate = [this] { invalidate(); };
    services.show_message = [this](const std::string& text) {
        platform::message_box(this, text, text::message_caption);
    };
    // Opened at the first frame written, after the dialogs; closed at the end.
    std::unique_ptr<platform::ProgressDialog> progress;
    services.progress = [this, &progress](int done, int total) {
        const bool english = english_ui();
        if (!progress) {
            progress = std::make_unique<platform::ProgressDialog>(
                platform::ProgressRequest{this, text::export_progress_caption.pick(english),
                                          text::video_progress.pick(english), total});
        }
        tell_recording(done, total);
        return progress->advance(done);
    };

    const int speed = model.frames_per_half_swing;
    const int shown_mode_parameters = module_state().show_mode_parameters;
    try {
        const VideoExportOutcome outcome =
            export_video(model, module_state().show_mode_parameters, services);
        // A recording that began ends with a word on what became of it.
        if (outcome.frames_written > 0) tell_recording_end(outcome.file_complete, outcome.path);
    } catch (const std::bad_alloc&) {
        // Out of memory in a dialog or a message box: the view is restored
        // all the same.
        video_frame_store().release();
        model.timer_running = 0;
        model.frames_per_half_swing = speed;
        model.view_mode = view_animation;
        module_state().show_mode_parameters = shown_mode_parameters;
        invalidate();
    }
}

}  // namespace kinor
