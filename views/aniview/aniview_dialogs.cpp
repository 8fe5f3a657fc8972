// The view's commands that open its modal dialogs: Display Mode (the
// display-style dialog) and Display Part (the part chooser).
#include "interface/host_application.h"
#include "views/aniview/aniview.h"
#include "views/dialogs/disp_dlg.h"
#include "views/dialogs/dlg_part.h"

namespace kinor {

void ANIVIEW::OnDisplayModeDialog() {
    CDISPDLG dialog;
    dialog.anim_view = this;
    dialog.host_app = host_values();
    if (dialog.do_modal() == platform::id_ok) invalidate();
}

void ANIVIEW::OnDisplayPart() {
    if (model.part_count == 1) return;
    // The animation stops while the dialog is open; the next paint restarts it.
    request_restart();
    CDLGPART dialog;
    dialog.part_count = model.part_count;
    dialog.initial_index = model.selected_part != 0 ? model.selected_part - 1 : 0;
    if (dialog.do_modal() == platform::id_ok) choose_part(model, dialog.selected_index);
    invalidate();
}

}  // namespace kinor
