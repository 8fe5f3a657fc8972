#include "views/dialogs/function_dlg.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <vector>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/measured/measured_model.h"
#include "model/model_messages.h"
#include "platform/backend.h"
#include "platform/file_dialog.h"
#include "platform/form_view.h"
#include "render/function_plot.h"
#include "resources/text_measured.h"
#include "ui/function_cursor.h"
#include "views/aniview/aniview.h"
#include "views/aniview/view_message_sink.h"
#include "views/resources/dialog_control_ids.h"

namespace kinor {

PLATFORM_IMPLEMENT_ABSTRACT_CLASS(FunctionPlotFrame, platform::StaticFrame);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(CFunctionDlg, platform::Dialog);

namespace id = dialog_control::function_view;

namespace {

constexpr unsigned sweep_timer = 1;
constexpr unsigned sweep_period_ms = 40;
// A press that moves less than this many pixels is a click, not a drag.
constexpr int drag_threshold = 3;

using Showing = measured::MeasuredState::Showing;

const measured::MeasuredState* functions_of(const ANIVIEW& view) {
    const measured::MeasuredState* state = view.measured_shown();
    return state != nullptr && state->functions && state->curve.frequency.size() >= 2 ? state
                                                                                      : nullptr;
}

std::string reference_name(const measured::MeasuredState& state) {
    if (state.references.empty()) return {};
    const auto index = static_cast<std::size_t>(
        std::clamp(state.reference, 0, static_cast<int>(state.references.size()) - 1));
    return measured::reference_text(state.references[index]);
}

}  // namespace

// ---- the plot ----

FunctionPlotFrame::FunctionPlotFrame(CFunctionDlg& owner)
    : platform::StaticFrame(platform::ControlKind::static_frame,
                            platform::style_white_rectangle | platform::style_client_edge),
      owner_(owner) {}

void FunctionPlotFrame::OnMouse(unsigned id, int x, int /*y*/, unsigned modifiers) {
    switch (id) {
        case platform::msg::left_button_down:
        case platform::msg::left_button_double_click:
            set_focus();
            owner_.plot_press(x);
            break;
        case platform::msg::mouse_move:
            if ((modifiers & platform::modifier_left_button) != 0) owner_.plot_drag(x);
            break;
        case platform::msg::left_button_up:
            owner_.plot_release(x);
            break;
        default:
            break;
    }
}

void FunctionPlotFrame::OnKeyDown(unsigned key, unsigned modifiers) {
    const int lines = (modifiers & platform::modifier_shift) != 0 ? 10 : 1;
    if (key == platform::key::right || key == platform::key::up)
        owner_.step_cursor(lines);
    else if (key == platform::key::left || key == platform::key::down)
        owner_.step_cursor(-lines);
}

// ---- the dialog ----

CFunctionDlg::CFunctionDlg(ANIVIEW& view) : platform::Dialog(res::function_dialog), view_(view) {}

bool CFunctionDlg::open() {
    if (!is_created()) {
        if (!create(&view_)) return false;
    } else if (!is_visible()) {
        show(true);
    }
    refresh();
    if (plot_ != nullptr) plot_->set_focus();
    return true;
}

int CFunctionDlg::OnCreate() {
    if (platform::Dialog::OnCreate() == -1) return -1;
    const platform::DialogTemplate* dialog = dialog_template();
    if (dialog == nullptr) return -1;
    const platform::DialogControl place{
        id::plot,   platform::ControlKind::static_frame, 0, "", id::plot_x, id::plot_y, id::plot_cx,
        id::plot_cy};
    auto* made = new (std::nothrow) FunctionPlotFrame(*this);
    if (made == nullptr) return -1;
    plot_ = static_cast<FunctionPlotFrame*>(adopt(std::unique_ptr<platform::Window>(made)));
    if (!plot_->create(this, platform::dialog_control_pixel_rect(*dialog, place), id::plot, true))
        return -1;
    return 0;
}

bool CFunctionDlg::OnInitDialog() {
    platform::Dialog::OnInitDialog();
    if (view_.english_ui()) {
        set_window_text(text::fv_caption.english);
        const std::pair<int, const BilingualText*> texts[] = {
            {id::frequency_label, &text::fv_frequency_label},
            {id::show_button, &text::fv_show_button},
            {id::reference_label, &text::fv_reference_label},
            {id::peaks_button, &text::fv_peaks_button},
            {id::fitted_button, &text::fv_fitted_button},
            {id::open_button, &text::fv_open_button},
            {id::sweep_label, &text::fv_sweep_label},
            {id::sweep_to_label, &text::fv_sweep_to},
            {id::sweep_seconds_label, &text::fv_sweep_seconds},
            {id::sweep_button, &text::fv_sweep_button},
            {platform::id_cancel, &text::fv_close_button},
        };
        for (const auto& [control_id, text] : texts) set_item_text(control_id, text->english);
    }
    // The spin stands at 0 between clicks: each click is one line up or down.
    if (auto* spin = control<platform::SpinControl>(id::frequency_spin)) {
        spin->set_range(-1, 1);
        spin->set_pos(0);
    }
    references_shown_.clear();
    last_cursor_ = -1.0;
    status_.clear();
    return true;
}

std::intptr_t CFunctionDlg::window_proc(const platform::Message& m) {
    if (m.id == platform::msg::vertical_scroll && static_cast<int>(m.l) == id::frequency_spin &&
        (m.w & 0xFFFF) == platform::scroll_end) {
        if (auto* spin = control<platform::SpinControl>(id::frequency_spin)) {
            const int step = spin->pos();
            spin->set_pos(0);
            if (step != 0) step_cursor(step);
            // The keys go on stepping the cursor, as they did before the click.
            if (plot_ != nullptr) plot_->set_focus();
        }
        return 0;
    }
    return platform::Dialog::window_proc(m);
}

bool CFunctionDlg::OnControlNotify(int control_id, platform::Notify code, std::intptr_t& result) {
    result = 0;
    if (code == platform::Notify::selection_change && control_id == id::reference_combo) {
        if (const auto* combo = control<platform::ComboBoxControl>(id::reference_combo))
            choose_reference(combo->cur_sel());
        return true;
    }
    if (code != platform::Notify::clicked) return false;
    switch (control_id) {
        case id::show_button:
            show_typed_frequency();
            return true;
        case id::peaks_button:
            pick_peaks();
            return true;
        case id::fitted_button:
            show_fitted();
            return true;
        case id::open_button:
            open_functions();
            return true;
        case id::sweep_button:
            start_or_stop_sweep();
            return true;
        default:
            return false;
    }
}

void CFunctionDlg::OnCancel() {
    // Closed, not destroyed: the window comes back as it was.
    stop_sweep();
    dragging_ = pressed_ = false;
    show(false);
}

double CFunctionDlg::cursor_hz() const {
    const measured::MeasuredState* state = functions_of(view_);
    if (state == nullptr) return -1.0;
    if (state->showing == Showing::ods) return state->cursor_hz;
    if (last_cursor_ >= 0.0) return last_cursor_;
    return state->curve.frequency.front();
}

bool CFunctionDlg::move_cursor(double hz) {
    status_.clear();
    MeasuredRequest request;
    request.verb = MeasuredVerb::ods;
    request.value = hz;
    // Done, the view has shown this window anew (ANIVIEW::reload_measured).
    if (view_.send_message(view_measured_message, 0, reinterpret_cast<std::intptr_t>(&request)) ==
        1) {
        last_cursor_ = hz;
        return true;
    }
    status_ = request.message;
    refresh();
    return false;
}

void CFunctionDlg::plot_press(int x) {
    if (functions_of(view_) == nullptr || plot_ == nullptr) return;
    stop_sweep();
    pressed_ = true;
    dragging_ = false;
    press_x_ = x;
}

void CFunctionDlg::plot_drag(int x) {
    const measured::MeasuredState* state = functions_of(view_);
    if (!pressed_ || state == nullptr || plot_ == nullptr) return;
    if (!dragging_ && std::abs(x - press_x_) < drag_threshold) return;
    dragging_ = true;
    move_cursor(cursor_while_dragging(state->curve, plot_->client_rect().width(), x));
}

void CFunctionDlg::plot_release(int x) {
    const measured::MeasuredState* state = functions_of(view_);
    const bool was_drag = dragging_;
    const bool was_press = pressed_;
    pressed_ = dragging_ = false;
    if (!was_press || state == nullptr || plot_ == nullptr) return;
    const int width = plot_->client_rect().width();
    move_cursor(was_drag ? cursor_while_dragging(state->curve, width, x)
                         : cursor_after_click(state->curve, width, x));
}

void CFunctionDlg::step_cursor(int lines) {
    const measured::MeasuredState* state = functions_of(view_);
    if (state == nullptr) return;
    stop_sweep();
    // The first step from the fitted modes shows the shape where the cursor stands.
    const double from = cursor_hz();
    move_cursor(state->showing == Showing::ods ? cursor_step(state->curve, from, lines) : from);
}

void CFunctionDlg::show_typed_frequency() {
    const platform::Control* edit = control(id::frequency_edit);
    if (edit == nullptr) return;
    const std::optional<double> hz = parse_frequency(edit->text());
    if (!hz) {
        status_ = fill_text(text::fv_not_frequency, view_.english_ui(), {edit->text()});
        refresh();
        return;
    }
    stop_sweep();
    move_cursor(*hz);
}

void CFunctionDlg::choose_reference(int index) {
    const measured::MeasuredState* state = functions_of(view_);
    if (state == nullptr || index < 0) return;
    const bool at_cursor = state->showing == Showing::ods;
    const double hz = cursor_hz();
    MeasuredRequest request;
    request.verb = MeasuredVerb::reference;
    request.count = index + 1;
    if (view_.send_message(view_measured_message, 0, reinterpret_cast<std::intptr_t>(&request)) !=
        1) {
        status_ = request.message;
        refresh();
        return;
    }
    status_.clear();
    // The shape at the cursor, now of the reference chosen.
    if (at_cursor) move_cursor(hz);
}

void CFunctionDlg::pick_peaks() {
    stop_sweep();
    MeasuredRequest request;
    request.verb = MeasuredVerb::peaks;
    status_.clear();
    if (view_.send_message(view_measured_message, 0, reinterpret_cast<std::intptr_t>(&request)) ==
        1)
        return;
    status_ = request.message;
    refresh();
}

void CFunctionDlg::show_fitted() {
    stop_sweep();
    MeasuredRequest request;
    request.verb = MeasuredVerb::fitted;
    status_.clear();
    view_.send_message(view_measured_message, 0, reinterpret_cast<std::intptr_t>(&request));
}

void CFunctionDlg::open_functions() {
    stop_sweep();
    const bool en = view_.english_ui();
    platform::FileDialogRequest dialog;
    dialog.kind = platform::FileDialogKind::open;
    dialog.owner = this;
    dialog.filter = text::fv_open_filter.pick(en);
    dialog.flags = platform::file_hide_read_only;
    const std::optional<std::string> chosen = platform::run_file_dialog(dialog);
    if (!chosen) return;
    MeasuredRequest request;
    request.verb = MeasuredVerb::functions;
    request.text = *chosen;
    status_.clear();
    last_cursor_ = -1.0;
    if (view_.send_message(view_measured_message, 0, reinterpret_cast<std::intptr_t>(&request)) ==
        1)
        return;
    // A file that cannot be used is told as the other opens tell it.
    ViewMessageSink sink(view_);
    report(&sink, request.message);
    status_ = request.message;
    refresh();
}

void CFunctionDlg::start_or_stop_sweep() {
    if (sweeping_) {
        stop_sweep();
        refresh();
        return;
    }
    const measured::MeasuredState* state = functions_of(view_);
    if (state == nullptr) {
        status_ = text::fv_showing_none.pick(view_.english_ui());
        refresh();
        return;
    }
    const auto number = [this](int control_id) -> std::optional<double> {
        const platform::Control* edit = control(control_id);
        return edit != nullptr ? parse_frequency(edit->text()) : std::nullopt;
    };
    const std::optional<double> from = number(id::sweep_from_edit);
    const std::optional<double> to = number(id::sweep_to_edit);
    const std::optional<double> seconds = number(id::sweep_seconds_edit);
    const double low = state->plan.band_low, high = state->plan.band_high;
    const auto in_band = [&](const std::optional<double>& f) {
        return f && *f >= low && *f <= high;
    };
    if (!in_band(from) || !in_band(to) || !seconds || *seconds < 0.0 || *seconds > 3600.0) {
        status_ = text::fv_bad_sweep.pick(view_.english_ui());
        refresh();
        return;
    }
    sweep_from_ = *from;
    sweep_to_ = *to;
    sweep_seconds_ = *seconds;
    sweep_start_ = platform::backend().tick_count();
    sweeping_ = true;
    set_item_text(id::sweep_button, text::fv_stop_button.pick(view_.english_ui()));
    if (!move_cursor(sweep_from_)) {
        stop_sweep();
        return;
    }
    if (sweep_seconds_ <= 0.0) {
        move_cursor(sweep_to_);
        stop_sweep();
        refresh();
        return;
    }
    set_timer(sweep_timer, sweep_period_ms);
}

void CFunctionDlg::stop_sweep() {
    if (!sweeping_) return;
    sweeping_ = false;
    if (is_created()) {
        kill_timer(sweep_timer);
        set_item_text(id::sweep_button, text::fv_sweep_button.pick(view_.english_ui()));
    }
}

void CFunctionDlg::OnTimer(unsigned timer) {
    if (timer != sweep_timer || !sweeping_) return;
    const double elapsed =
        static_cast<double>(platform::backend().tick_count() - sweep_start_) / 1000.0;
    const double t = std::min(elapsed / sweep_seconds_, 1.0);
    const bool moved = move_cursor(sweep_from_ + (sweep_to_ - sweep_from_) * t);
    if (!moved || t >= 1.0) {
        stop_sweep();
        refresh();
    }
}

void CFunctionDlg::fill_references() {
    auto* combo = control<platform::ComboBoxControl>(id::reference_combo);
    if (combo == nullptr) return;
    const measured::MeasuredState* state = functions_of(view_);
    std::vector<std::string> names;
    if (state != nullptr)
        for (const measured::FunctionReference& r : state->references)
            names.push_back(measured::reference_text(r));
    std::string key;
    for (const std::string& n : names) key += n + "\n";
    if (key != references_shown_) {
        combo->reset_content();
        for (const std::string& n : names) combo->add_string(n);
        references_shown_ = key;
    }
    combo->set_cur_sel(state != nullptr && !names.empty() ? state->reference : -1);
    combo->enable(names.size() > 1);
}

void CFunctionDlg::draw_plot() {
    if (plot_ == nullptr) return;
    plot_->redraw_erased();
    const measured::MeasuredState* state = functions_of(view_);
    if (state == nullptr) return;
    const platform::Rect area = plot_->client_rect();
    if (area.width() < 16 || area.height() < 16) return;
    const double cursor = state->showing == Showing::ods || sweeping_ ? cursor_hz() : -1.0;
    const FunctionPlot picture =
        plot_functions(state->curve, cursor, state->peaks, area.width(), area.height());
    const platform::DibImage image{picture.width, picture.height, 24, {}, picture.pixels};
    plot_->graphics().stretch_dib(0, 0, picture.width, picture.height, image);
    plot_->invalidate();
}

void CFunctionDlg::set_status(const std::string& text) {
    if (const platform::Control* status = control(id::status_text);
        status && status->text() == text)
        return;
    set_item_text(id::status_text, text);
}

void CFunctionDlg::refresh() {
    if (!is_created()) return;
    const bool en = view_.english_ui();
    const measured::MeasuredState* state = functions_of(view_);
    fill_references();
    for (const int control_id : {id::frequency_edit, id::show_button, id::peaks_button,
                                 id::fitted_button, id::sweep_button})
        enable_item(control_id, state != nullptr);
    if (auto* spin = control<platform::SpinControl>(id::frequency_spin))
        spin->enable(state != nullptr);
    std::string said = status_;
    if (state == nullptr) {
        if (said.empty()) said = text::fv_showing_none.pick(en);
    } else {
        if (state->showing == Showing::ods) {
            const std::string hz = frequency_text(state->cursor_hz);
            if (const platform::Control* edit = control(id::frequency_edit);
                edit != nullptr && edit->text() != hz)
                set_item_text(id::frequency_edit, hz);
        }
        // A sweep's band starts as the whole band.
        if (const platform::Control* from = control(id::sweep_from_edit);
            from && from->text().empty())
            set_item_text(id::sweep_from_edit, frequency_text(state->plan.band_low));
        if (const platform::Control* to = control(id::sweep_to_edit); to && to->text().empty())
            set_item_text(id::sweep_to_edit, frequency_text(state->plan.band_high));
        if (said.empty()) {
            const std::string reference = reference_name(*state);
            if (sweeping_ && state->showing == Showing::ods)
                said = fill_text(text::fv_sweeping, en, {frequency_text(state->cursor_hz)});
            else if (state->showing == Showing::ods)
                said = fill_text(text::fv_showing_ods, en,
                                 {frequency_text(state->cursor_hz), reference});
            else if (state->showing == Showing::peaks)
                said = fill_text(text::fv_showing_peaks, en,
                                 {std::to_string(state->peaks.size()), reference});
            else
                said = text::fv_showing_fitted.pick(en);
        }
    }
    set_status(said);
    draw_plot();
}

}  // namespace kinor
