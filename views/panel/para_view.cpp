#include "views/panel/para_view.h"

#include <string>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/splitter.h"
#include "resources/message_caption.h"
#include "resources/text_panel.h"
#include "ui/mode_table.h"
#include "ui/panel_angle_exchange.h"
#include "ui/panel_angle_keys.h"
#include "ui/panel_angle_text.h"
#include "ui/panel_axis_glyph.h"
#include "ui/panel_control_ids.h"
#include "ui/panel_method_combo.h"
#include "ui/panel_mode_list.h"
#include "views/aniview/aniview.h"

namespace kinor {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(CParaView, platform::FormView);

namespace {

using platform::Notify;
namespace id = panel_control;

// The caption of the panel's messages: the module's name, as on every other
// message it shows.

constexpr int default_x_angle = 120;
constexpr int default_y_angle = 180;
constexpr int default_z_angle = 210;

constexpr platform::NotifyEntry<CParaView> panel_notifications[] = {
    {id::mode_list, Notify::selection_change, &CParaView::OnModeListSelect},
    {id::mode_list, Notify::kill_focus, &CParaView::hand_focus_to_view},
    {id::method_combo, Notify::selection_change, &CParaView::OnMethodSelect},
    {id::x_edit, Notify::changed, &CParaView::OnAngleEditChange},
    {id::y_edit, Notify::changed, &CParaView::OnAngleEditChange},
    {id::z_edit, Notify::changed, &CParaView::OnAngleEditChange},
    {id::restore_angle, Notify::clicked, &CParaView::OnRestoreAngle},
    {id::restore_angle, Notify::kill_focus, &CParaView::hand_focus_to_view},
    {id::x_slider, Notify::released_capture, &CParaView::OnXSliderReleased},
    {id::y_slider, Notify::released_capture, &CParaView::OnYSliderReleased},
    {id::z_slider, Notify::released_capture, &CParaView::OnZSliderReleased},
};
constexpr platform::NotifyTable<CParaView> notifications{panel_notifications};

bool english() {
    const HostValues* host = host_values();
    return host == nullptr || host->english_ui != 0;
}

void set_control_text(const platform::FormView& form, unsigned control_id,
                      const std::string& text) {
    if (auto* control = form.control<platform::Control>(static_cast<int>(control_id)))
        control->set_text(text);
}

}  // namespace

CParaView::CParaView() : platform::FormView(res::parameter_form) {
    if (const HostValues* host = host_values()) {
        x_angle = host->saved_x_angle;
        y_angle = host->saved_y_angle;
        z_angle = host->saved_z_angle;
    }
}

CParaView::~CParaView() { save_angles_to_host(); }

void CParaView::save_angles_to_host() const {
    if (HostValues* host = host_values()) {
        host->saved_x_angle = x_angle;
        host->saved_y_angle = y_angle;
        host->saved_z_angle = z_angle;
    }
}

void CParaView::OnDestroy() {
    // Saved while the host is surely still there; the destructor saves again
    // for a panel deleted without its window being destroyed first.
    save_angles_to_host();
    platform::FormView::OnDestroy();
}

void CParaView::DoDataExchange(platform::DataExchange& exchange) {
    z_spin = control<platform::SpinControl>(id::z_spin);
    y_spin = control<platform::SpinControl>(id::y_spin);
    x_spin = control<platform::SpinControl>(id::x_spin);
    x_slider = control<platform::TrackbarControl>(id::x_slider);
    y_slider = control<platform::TrackbarControl>(id::y_slider);
    z_slider = control<platform::TrackbarControl>(id::z_slider);
    mode_list = control<platform::ListBoxControl>(id::mode_list);
    // Shown as a table from the start; the view fills its rows.
    if (mode_list != nullptr) mode_list->set_columns(mode_table_columns(english(), false));
    method_combo = control<platform::ComboBoxControl>(id::method_combo);

    if (!exchange.save_and_validate()) {
        writing_controls_ = true;
        exchange.set_text(id::x_edit, std::to_string(x_angle));
        exchange.set_text(id::y_edit, std::to_string(y_angle));
        exchange.set_text(id::z_edit, std::to_string(z_angle));
        writing_controls_ = false;
        return;
    }
    const std::string x = exchange.text(id::x_edit);
    const std::string y = exchange.text(id::y_edit);
    const std::string z = exchange.text(id::z_edit);
    const AngleExchange read = exchange_angle_edits({x, y, z}, english());
    if (read.failure != AngleExchangeFailure::none) {
        exchange.fail(static_cast<int>(read.failed_edit), read.message, text::message_caption);
        return;
    }
    x_angle = read.angles[0];
    y_angle = read.angles[1];
    z_angle = read.angles[2];
}

void CParaView::OnInitialUpdate() {
    platform::FormView::OnInitialUpdate();
    // The panel paints all of itself; no class brush under it.
    set_erase_background(false);
    if (english()) {
        set_control_text(*this, id::x_label, text::panel_x_axis.english);
        set_control_text(*this, id::y_label, text::panel_y_axis.english);
        set_control_text(*this, id::z_label, text::panel_z_axis.english);
        set_control_text(*this, id::restore_angle, text::panel_restore_angle.english);
        // Shown until a model sets the label: no Chinese text in an English panel.
        if (mode_label() == text::panel_mode_parameters.chinese)
            set_mode_label(text::panel_mode_parameters.english);
    }
    for (platform::SpinControl* spin : {x_spin, y_spin, z_spin})
        if (spin != nullptr) spin->set_range(panel_angle_min, panel_angle_max);
    if (auto* splitter = dynamic_cast<platform::StaticSplitter*>(parent()))
        anim_view = dynamic_cast<ANIVIEW*>(splitter->pane(0, 1));
    fill_method_combo();
    for (platform::TrackbarControl* slider : {x_slider, y_slider, z_slider}) {
        if (slider == nullptr) continue;
        slider->set_range(0, 2, false);
        slider->set_pos(1, true);
        slider->set_tick(1);
    }
    hand_focus_to_view();
}

void CParaView::OnActivateView(bool activate, platform::View* activated_view,
                               platform::View* deactivated_view) {
    draw_axis_glyph();
    activated = 1;
    platform::FormView::OnActivateView(activate, activated_view, deactivated_view);
}

void CParaView::hand_focus_to_view() {
    if (auto* splitter = dynamic_cast<platform::StaticSplitter*>(parent()))
        splitter->set_active_pane(0, 1);
}

// ---- result sources ----

void CParaView::fill_method_combo() {
    if (anim_view == nullptr) return;
    const MethodComboContents contents = method_combo_contents(anim_view->animation(), english());
    if (auto* label = control<platform::Control>(id::method_label)) {
        label->show(contents.visible);
        if (contents.label != nullptr) label->set_text(contents.label);
    }
    if (method_combo == nullptr) return;
    method_combo->show(contents.visible);
    method_combo->reset_content();
    for (const std::string& entry : contents.entries) method_combo->add_string(entry);
    method_combo->set_cur_sel(contents.selected);
}

int CParaView::selected_method() const {
    return method_combo != nullptr ? method_combo->cur_sel() : -1;
}

void CParaView::OnMethodSelect() {
    // The next paint reads the chosen source's modes and restarts.
    if (anim_view != nullptr) anim_view->edited_model({}).timer_running = 0;
    hand_focus_to_view();
}

// ---- texts the view writes ----

void CParaView::set_caption(const std::string& text) { set_control_text(*this, id::caption, text); }
void CParaView::set_mode_label(const std::string& text) {
    set_control_text(*this, id::mode_label, text);
}
std::string CParaView::caption() const {
    const auto* control = this->control<platform::Control>(id::caption);
    return control != nullptr ? control->text() : std::string();
}
std::string CParaView::mode_label() const {
    const auto* control = this->control<platform::Control>(id::mode_label);
    return control != nullptr ? control->text() : std::string();
}

// ---- the axis glyph ----

void CParaView::draw_axis_glyph() {
    if (activated == 1) {
        const auto edit_angle = [this](unsigned edit) {
            const auto* control = this->control<platform::Control>(static_cast<int>(edit));
            return control != nullptr ? angle_from_edit_text(control->text()) : 0;
        };
        x_angle = edit_angle(id::x_edit);
        y_angle = edit_angle(id::y_edit);
        z_angle = edit_angle(id::z_edit);
        if (HostValues* host = host_values()) {
            host->published_x_angle = x_angle;
            host->published_y_angle = y_angle;
            host->published_z_angle = z_angle;
        }
    }

    if (auto* frame = control<platform::StaticFrame>(id::axis_glyph)) {
        const platform::Rect client = frame->client_rect();
        const AxisGlyph glyph =
            axis_glyph(x_angle, y_angle, z_angle, client.width(), client.height());
        frame->redraw_erased();
        platform::GraphicsContext dc = frame->graphics();
        const platform::Pen previous_pen = dc.select_pen(platform::stock_black_pen);
        dc.set_text_color(glyph_text_color);
        dc.set_map_mode(platform::MapMode::isotropic);
        dc.set_window_extent(glyph_logical_size, glyph_logical_size);
        dc.set_viewport_extent(client.width(), client.height());
        dc.set_window_origin(0, 0);
        dc.set_viewport_origin(0, 0);

        platform::Font font;
        font.height = glyph.font_height;
        font.width = 0;
        font.weight = glyph_font_weight;
        font.proof_quality = true;
        font.pitch_family = platform::FontPitchFamily::roman_variable;
        font.face = glyph_font_face;
        const platform::Font previous_font = dc.select_font(font);
        dc.select_pen({glyph_line_color, 0});

        for (const GlyphAxis& axis : glyph.axes) {
            dc.text_out(axis.label.x, axis.label.y, std::string(1, axis.letter));
            dc.move_to(glyph_centre, glyph_centre);
            dc.line_to(axis.line_end.x, axis.line_end.y);
        }
        dc.select_pen(previous_pen);
        dc.select_font(previous_font);
    }

    if (activated == 1 && anim_view != nullptr) anim_view->invalidate();
}

void CParaView::OnAngleEditChange() {
    if (writing_controls_) return;
    if (activated == 1) draw_axis_glyph();
}

void CParaView::OnRestoreAngle() {
    x_angle = default_x_angle;
    y_angle = default_y_angle;
    z_angle = default_z_angle;
    update_data(false);
    if (activated == 1) draw_axis_glyph();
    hand_focus_to_view();
}

// ---- sliders ----

void CParaView::slider_released(platform::TrackbarControl* slider, int& turn) {
    if (activated == 1) {
        if (slider != nullptr) turn = slider->pos();
        update_data(true);  // a failed range check keeps the angles and says why
        draw_axis_glyph();
    }
    hand_focus_to_view();
}

void CParaView::OnXSliderReleased() { slider_released(x_slider, x_turn); }
void CParaView::OnYSliderReleased() { slider_released(y_slider, y_turn); }
void CParaView::OnZSliderReleased() { slider_released(z_slider, z_turn); }

bool CParaView::OnControlNotify(int control_id, platform::Notify code, std::intptr_t& result) {
    if (!notifications.run(*this, control_id, code)) return false;
    // The trackbars' release is reported handled.
    if (code == Notify::released_capture) result = 1;
    return true;
}

void CParaView::OnScroll(unsigned code, int position, platform::Control* bar) {
    hand_focus_to_view();
    platform::FormView::OnScroll(code, position, bar);
}

// ---- the mode list ----

void CParaView::OnModeListSelect() {
    if (anim_view != nullptr && mode_list != nullptr) {
        const ModeListClick click =
            mode_list_click(mode_list->anchor_index(), anim_view->animation());
        if (click.set_mode) anim_view->edited_model({}).current_mode = click.current_mode;
        if (click.command != 0) anim_view->send_message(platform::msg::command, click.command);
        mode_list->set_sel(-1, false);
        for (int item : click.selection) mode_list->set_sel(item, true);
    }
    hand_focus_to_view();
}

// ---- paint and keys ----

void CParaView::OnPaint() {
    if (activated == 1) {
        draw_axis_glyph();
        hand_focus_to_view();
    }
}

void CParaView::OnChar(unsigned code) {
    const HostValues* host = host_values();
    const std::array<int, 3> published =
        host != nullptr ? std::array<int, 3>{host->published_x_angle, host->published_y_angle,
                                             host->published_z_angle}
                        : std::array<int, 3>{x_angle, y_angle, z_angle};
    if (const std::optional<AngleKeyStep> step = angle_key_step(code, published)) {
        if (auto* spin = control<platform::SpinControl>(static_cast<int>(step->spin_id)))
            spin->set_pos(step->new_angle);
        if (anim_view != nullptr) anim_view->set_focus();
    } else if (anim_view != nullptr) {
        anim_view->send_message(platform::msg::character, code);
    }
    hand_focus_to_view();
    platform::FormView::OnChar(code);
}

void CParaView::OnKeyDown(unsigned key, unsigned modifiers) {
    if (anim_view != nullptr) anim_view->send_message(platform::msg::key_down, key, 0);
    platform::FormView::OnKeyDown(key, modifiers);
}

}  // namespace kinor
