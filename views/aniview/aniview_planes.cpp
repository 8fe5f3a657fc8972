// The view's side of the plane definition dialog: the dialog object it owns,
// Input Plane (32834) and what the paint asks while the dialog is open.
#include <new>

#include "model/display_style.h"
#include "platform/message_box.h"
#include "report/json_writer.h"
#include "resources/message_caption.h"
#include "resources/text_dialogs.h"
#include "ui/plane_edit.h"
#include "views/aniview/aniview.h"
#include "views/dialogs/my_dlg.h"

namespace kinor {

void PlaneDialogDeleter::operator()(CMyDlg* dialog) const { delete dialog; }

CMyDlg* make_plane_dialog(ANIVIEW* owner) { return new (std::nothrow) CMyDlg(owner); }

void ANIVIEW::OnInputPlane() {
    // The swing stops while planes are edited; the node view stands still.
    request_restart();
    if (!prepare_plane_arrays(model) || !plane_dialog_) {
        platform::message_box(this, text::plane_arrays_out_of_memory.pick(english_ui()),
                              text::message_caption, platform::MessageIcon::warning);
        return;
    }
    if (platform::find_window(plane_dialog_window_) != nullptr) return;
    if (!plane_dialog_->create(nullptr)) return;
    plane_dialog_window_ = plane_dialog_->id();
    model.view_mode = view_node_numbers;
    model.display_style = style_static_plane_and_line;
    invalidate();
}

std::span<const int> ANIVIEW::edited_plane_points() const {
    if (!plane_dialog_ || platform::find_window(plane_dialog_window_) == nullptr) return {};
    return plane_dialog_->edited_plane_points();
}

void ANIVIEW::write_plane_dialog_fields(JsonWriter& json) const {
    json.key("plane_dialog");
    json.begin_object();
    json.field("open", platform::find_window(plane_dialog_window_) != nullptr);
    if (plane_dialog_) {
        const CMyDlg& d = *plane_dialog_;
        json.field("active", d.active);
        json.field("plane_number", d.plane_number);
        json.field("plane_limit", d.plane_limit);
        json.field("point_offset", d.point_offset);
        json.field("current_color", d.current_color);
        json.key("points");
        json.array(std::span<const int>(d.points));
    }
    json.end_object();
}

}  // namespace kinor
