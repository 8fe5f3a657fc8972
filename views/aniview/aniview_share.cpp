// Every mode as one 3-D animation (share/share_export.h) on the view: the
// save or folder dialog, then the export under the view's progress dialog
// (run_export), which loads each mode in turn and puts the view back.
#include <optional>
#include <string>

#include "interface/command_ids.h"
#include "platform/file_dialog.h"
#include "resources/text_desktop_status.h"
#include "resources/text_export.h"
#include "resources/text_share.h"
#include "resources/text_status.h"
#include "share/share_export.h"
#include "views/aniview/aniview.h"

namespace kinor {

namespace {

// Handles the two 3-D export commands, one asking for a file and the other for a folder. In both,
// the first command of the pair means GLB and any other means HTML, and that format decides the
// extension and is passed to the exporter. The language is read once at the start and used for the
// dialog and progress texts and for the export itself.
ShareFormat format_of(unsigned command, unsigned first) {
    return command == first ? ShareFormat::glb : ShareFormat::html;
}

}  // namespace

void ANIVIEW::OnExport3d(unsigned command) {
    if (model.view_mode == view_nothing) return;
    const ShareFormat format = format_of(command, cmd::export_3d_gltf);
    const bool english = english_ui();
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogKind::save;
    dialog.owner = this;
    dialog.default_extension = share_extension(format);
    // The proposed name and the default extension both come from share_extension, so they agree:
    // "jobs", "beam" and "glb" would give "jobs/beam.glb".
    dialog.initial_name =
        model.project_folder + "/" + model.base_name + "." + share_extension(format);
    dialog.filter =
        (format == ShareFormat::glb ? text::glb_save_filter : text::html_save_filter).pick(english);
    dialog.flags = platform::file_hide_read_only | platform::file_overwrite_prompt;
    const std::optional<std::string> path = platform::run_file_dialog(dialog);
    // Leaving here comes before run_export, so a dismissed dialog neither stops the timer nor
    // changes the mode.
    if (!path) return;
    // The null clip path selects the ordinary end texts, and the null stopped text makes a
    // cancelled export use the general message.
    run_export(text::share_progress.pick(english), share_export_steps(model),
               [this, &path, format, english](const ExportServices& services) {
                   return export_shared(model, format, *path, services, english);
               },
               nullptr, {&text::status_saved, nullptr, *path});
}

void ANIVIEW::OnExportAllModes3d(unsigned command) {
    if (model.view_mode == view_nothing) return;
    const ShareFormat format = format_of(command, cmd::export_all_modes_gltf);
    // Captured by value below, while the folder is captured by reference; both hold because
    // run_export finishes before this method returns.
    const bool english = english_ui();
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogKind::folder;
    dialog.owner = this;
    dialog.initial_name = model.project_folder;
    const std::optional<std::string> folder = platform::run_file_dialog(dialog);
    if (!folder) return;
    // One file holds every mode: the status names it.
    const std::string written = *folder + "/modes." + share_extension(format);
    // The exporter receives only the folder. The full name in written serves the status text
    // alone, so it has to match the file name the exporter uses.
    run_export(text::share_progress.pick(english), share_export_steps(model),
               [this, &folder, format, english](const ExportServices& services) {
                   return export_all_modes_shared(model, format, *folder, services, english);
               },
               nullptr, {&text::status_modes_saved, nullptr, written});
}

}  // namespace kinor
