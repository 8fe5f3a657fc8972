// Save Bitmap and Copy Graph: both only leave a request that the next paint
// serves from its back buffer, once the whole picture is there.
#include <new>
#include <string>

#include "model/mode_record_cache.h"
#include "platform/clipboard.h"
#include "platform/file_dialog.h"
#include "platform/message_box.h"
#include "platform/status_bar.h"
#include "render/capture.h"
#include "resources/message_caption.h"
#include "resources/text_capture.h"
#include "resources/text_status.h"
#include "ui/panel_format.h"
#include "views/aniview/aniview.h"

namespace kinor {

void ANIVIEW::OnSaveBitmap() {
    // A running animation has no picture to keep still: the user hears why
    // nothing happens.
    if (model.view_mode == view_animation) {
        tell_stop_animation_first();
        return;
    }
    try {
        platform::FileDialogRequest dialog;
        dialog.kind = platform::FileDialogKind::save;
        dialog.owner = this;
        dialog.default_extension = "bmp";
        dialog.initial_name = model.project_folder + "/" + model.base_name + ".bmp";
        dialog.filter = text::save_bitmap_filter.pick(english_ui());
        dialog.flags = platform::file_hide_read_only | platform::file_overwrite_prompt;
        const std::optional<std::string> chosen = platform::run_file_dialog(dialog);
        if (!chosen) return;
        const std::optional<std::string> path = bitmap_save_path_for(*chosen);
        if (!path) return;
        module_state().capture.bitmap_save_path = *path;
    } catch (const std::bad_alloc&) {
        return;  // out of memory: no request
    }
    capture_pending_ = true;
    invalidate();
}

void ANIVIEW::OnCopyGraph() {
    if (model.view_mode == view_animation) {
        tell_stop_animation_first();
        return;
    }
    module_state().capture.bitmap_save_path.clear();
    capture_pending_ = true;
    invalidate();
}

void ANIVIEW::tell_stop_animation_first() {
    platform::show_status(*this, platform::StatusPart::last_done,
                          text::status_stop_animation_first.pick(english_ui()));
}

void ANIVIEW::serve_bitmap_capture() {
    const bool english = english_ui();
    try {
        const std::string& saved_path = module_state().capture.bitmap_save_path;
        const bool saving = !saved_path.empty();
        const std::string done =
            saving ? panel_format(text::status_saved.pick(english), saved_path.c_str())
                   : std::string(text::status_copied.pick(english));
        const bool served = serve_bitmap_request(
            module_state().capture.bitmap_save_path, english,
            [this](const char* text) { platform::message_box(this, text, text::message_caption); },
            [](std::vector<std::uint8_t> dib) {
                platform::Clipboard& clipboard = platform::clipboard();
                if (clipboard.open_and_empty())
                    clipboard.set(platform::ClipboardFormat::dib, std::move(dib));
            },
            // The picture is read: a mode read ahead may have the cores
            // while it is written.
            [] { start_deferred_reading_ahead(); });
        if (served) platform::show_status(*this, platform::StatusPart::last_done, done);
    } catch (const std::bad_alloc&) {
        // Out of memory while reporting: the request still ends here.
    }
    capture_pending_ = false;
}

}  // namespace kinor
