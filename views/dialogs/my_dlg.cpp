#include "views/dialogs/my_dlg.h"

#include <string>

#include "interface/command_ids.h"
#include "model/display_style.h"
#include "model/model_files.h"
#include "model/plane_file.h"
#include "platform/color_dialog.h"
#include "platform/message_box.h"
#include "resources/message_caption.h"
#include "resources/text_dialogs.h"
#include "resources/text_planes.h"
#include "views/aniview/aniview.h"
#include "views/resources/dialog_control_ids.h"

namespace kinor {

namespace id = dialog_control::plane;

namespace {

constexpr std::uint32_t green = 0x00FF00;
constexpr int offset_range = 500;

std::string edit_text_for(int value) { return value == 0 ? std::string() : std::to_string(value); }

}  // namespace

CMyDlg::CMyDlg(ANIVIEW* owner) : platform::Dialog(res::plane_dialog), anim_view(owner) {}

std::span<const int> CMyDlg::edited_plane_points() const {
    if (!is_created() || anim_view == nullptr) return {};
    return stored_plane_points(anim_view->animation(), plane_number);
}

bool CMyDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    if (anim_view->english_ui()) {
        set_window_text(text::plane_caption.english);
        set_item_text(id::number_label, text::plane_number_label.english);
        set_item_text(id::color_button, text::plane_color_button.english);
        set_item_text(id::offset_label, text::plane_offset_label.english);
        set_item_text(id::set_button, text::plane_set_button.english);
        set_item_text(id::delete_button, text::plane_delete_button.english);
        set_item_text(platform::id_ok, text::plane_ok.english);
        set_item_text(platform::id_cancel, text::plane_cancel.english);
    }
    plane_spin = control<platform::SpinControl>(id::number_spin);
    offset_spin = control<platform::SpinControl>(id::offset_spin);
    const AnimationModel& model = anim_view->animation();
    set_plane_limit(model.planes_loaded != 0 ? model.plane_count + 1 : 1);
    if (offset_spin != nullptr) offset_spin->set_range(-offset_range, offset_range);

    active = 1;
    set_item_text(id::number_edit, "1");  // shows plane 1
    set_item_text(id::offset_edit, "1");  // point_offset = 1
    return true;
}

bool CMyDlg::OnControlNotify(int control_id, platform::Notify code, std::intptr_t& result) {
    result = 0;
    if (code == platform::Notify::changed) {
        if (control_id == id::number_edit) {
            show_plane();
            return true;
        }
        if (control_id == id::offset_edit) {
            if (active != 0)
                if (const platform::Control* edit = control(id::offset_edit))
                    point_offset = edit_text_value(edit->text());
            return true;
        }
        return false;
    }
    if (code != platform::Notify::clicked) return false;
    switch (control_id) {
        case id::set_button:
            on_set();
            return true;
        case id::delete_button:
            on_delete();
            return true;
        case id::color_button:
            choose_color();
            return true;
        default:
            return false;  // OK and Cancel go to OnOK / OnCancel
    }
}

void CMyDlg::set_plane_limit(int limit) {
    plane_limit = limit;
    if (plane_spin != nullptr) plane_spin->set_range(1, plane_limit);
}

void CMyDlg::show_plane() {
    if (active == 0) return;
    const platform::Control* edit = control(id::number_edit);
    plane_number =
        plane_number_from_text(edit != nullptr ? edit->text() : std::string(), plane_limit);
    AnimationModel& model = anim_view->edited_model({});
    points = points_for_plane(model, plane_number, plane_limit, point_offset);
    for (int i = 0; i < plane_edit_points; ++i)
        set_item_text(id::first_point_edit + i, edit_text_for(points[i]));
    fill_swatch();
    model.view_mode = view_node_numbers;
    model.display_style = style_static_plane_and_line;
    anim_view->invalidate();
}

void CMyDlg::on_set() {
    for (int i = 0; i < plane_edit_points; ++i) {
        const platform::Control* edit = control(id::first_point_edit + i);
        points[i] = edit != nullptr ? edit_text_value(edit->text()) : 0;
    }
    AnimationModel& model = anim_view->edited_model({});
    const bool appending = plane_number >= plane_limit;
    const PlaneEditResult result =
        set_plane(model, plane_number, plane_limit, points, current_color);
    if (result != PlaneEditResult::done) {
        const std::string message = plane_edit_message(result, model, anim_view->english_ui());
        if (!message.empty())
            platform::message_box(this, message, text::message_caption,
                                  platform::MessageIcon::warning);
        return;
    }
    if (appending) set_plane_limit(plane_limit + 1);
    set_item_text(id::number_edit, std::to_string(plane_number + 1));  // shows the next plane
}

void CMyDlg::on_delete() {
    const int deleted = plane_number;
    if (delete_plane(anim_view->edited_model({}), deleted) != PlaneEditResult::done) return;
    if (plane_limit > 1) set_plane_limit(plane_limit - 1);
    set_item_text(id::number_edit,
                  std::to_string(deleted));  // shows the plane now at that number
}

void CMyDlg::choose_color() {
    // The chooser always starts on green, whatever colour the dialog holds.
    const std::optional<std::uint32_t> chosen = platform::run_color_dialog({this, green});
    if (!chosen) return;
    current_color = *chosen & 0x00FFFFFFu;
    fill_swatch();
}

void CMyDlg::fill_swatch() {
    if (active == 0) return;
    auto* swatch = control<platform::StaticFrame>(id::color_swatch);
    if (swatch == nullptr) return;
    swatch->redraw_erased();  // one fill at a time, not one per showing
    const platform::Rect area = swatch->client_rect();
    swatch->graphics().fill_rect(area.left, area.top, area.right, area.bottom, current_color);
}

void CMyDlg::OnPaint() { fill_swatch(); }

void CMyDlg::close_by_view(std::uintptr_t how) {
    anim_view->post_message(ANIVIEW::close_plane_dialog_message, how, 0);
}

void CMyDlg::OnOK() {
    close_by_view(1);
    active = 0;
    const AnimationModel& model = anim_view->animation();
    if (write_plane_file(model) == 1) return;
    // Not saved: the planes are still in the view and reach the file at the
    // next OK, so the user must know this one failed.
    const bool english = anim_view->english_ui();
    platform::message_box(anim_view,
                          std::string(text::plane_file_not_written.pick(english)) + " " +
                              plane_file_path(model.base_path),
                          text::message_caption, platform::MessageIcon::warning);
}

void CMyDlg::OnCancel() {
    close_by_view(2);
    active = 0;
}

}  // namespace kinor
