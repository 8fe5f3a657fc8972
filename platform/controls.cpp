#include "platform/controls.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/frame_window.h"
#include "platform/view.h"

namespace platform {

PLATFORM_IMPLEMENT_ABSTRACT_CLASS(Control, Window);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(StaticControl, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(StaticFrame, StaticControl);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(EditControl, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(SpinControl, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(TrackbarControl, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(ListBoxControl, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(ComboBoxControl, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(PushButton, Control);
PLATFORM_IMPLEMENT_ABSTRACT_CLASS(CheckButton, PushButton);

// ---- every control ----

void Control::set_text(const std::string& text) {
    set_window_text(text);
    invalidate();
}

std::intptr_t Control::notify_parent(Notify code) {
    if (parent() == nullptr) return 0;
    return parent()->send_message(msg::control_notify, static_cast<std::uintptr_t>(control_id()),
                                  static_cast<std::intptr_t>(code));
}

void Control::enable(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    invalidate();
}

void Control::user_activate() {
    // The view holding the control becomes the active one, as a click into
    // it makes it; then the control takes the focus.
    for (Window* w = parent(); w != nullptr; w = w->parent()) {
        if (View* view = w->as_view()) {
            if (FrameWindow* frame = view->parent_frame())
                if (frame->active_view() != view) frame->set_active_view(view, true);
            break;
        }
    }
    if (takes_focus() && is_created()) set_focus();
}

// ---- static ----

void StaticFrame::redraw_erased() {
    drawing_.clear();
    ++erase_count_;
    invalidate();
    update_window();
}

// ---- edit ----

void EditControl::set_text(const std::string& text) {
    Control::set_text(text);
    // An edit reports every text set into it, whoever set it.
    notify_parent(Notify::changed);
}

void EditControl::user_type(const std::string& text) {
    user_activate();
    set_text(text);
}

// ---- up-down ----

int SpinControl::OnCreate() {
    // The automatic buddy is the sibling created just before this control.
    if (has_style(style_auto_buddy) && parent() != nullptr) {
        const auto& siblings = parent()->children();
        auto it = std::find(siblings.begin(), siblings.end(), this);
        if (it != siblings.begin() && it != siblings.end()) set_buddy(*(it - 1));
    }
    return Control::OnCreate();
}

Window* SpinControl::buddy() const { return buddy_ != 0 ? find_window(buddy_) : nullptr; }

void SpinControl::set_range(int lower, int upper) {
    lower_ = lower;
    upper_ = upper;
}

void SpinControl::set_pos(int position) {
    position_ = std::clamp(position, std::min(lower_, upper_), std::max(lower_, upper_));
    if (!has_style(style_set_buddy_int)) return;
    if (auto* edit = dynamic_cast<Control*>(buddy())) edit->set_text(std::to_string(position_));
}

int SpinControl::pos() const {
    if (has_style(style_set_buddy_int))
        if (auto* edit = dynamic_cast<const Control*>(buddy()))
            return std::atoi(edit->text().c_str());
    return position_;
}

void SpinControl::user_click(bool up) {
    user_activate();
    const int low = std::min(lower_, upper_);
    const int high = std::max(lower_, upper_);
    // Up moves towards `upper`, whichever way round the range is.
    const int step = (up == (upper_ >= lower_)) ? 1 : -1;
    const int current = std::clamp(pos(), low, high);
    const int next = std::clamp(current + step, low, high);
    if (next != pos()) set_pos(next);
    if (parent() == nullptr) return;
    const auto at = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(next)) << 16;
    parent()->send_message(msg::vertical_scroll, at | scroll_thumb_position,
                           static_cast<std::intptr_t>(control_id()));
    parent()->send_message(msg::vertical_scroll, at | scroll_end,
                           static_cast<std::intptr_t>(control_id()));
}

// ---- trackbar ----

void TrackbarControl::set_range(int minimum, int maximum, bool redraw) {
    minimum_ = minimum;
    maximum_ = std::max(minimum, maximum);
    position_ = std::clamp(position_, minimum_, maximum_);
    if (redraw) invalidate();
}

void TrackbarControl::set_pos(int position, bool redraw) {
    position_ = std::clamp(position, minimum_, maximum_);
    if (redraw) invalidate();
}

void TrackbarControl::set_tick(int position) {
    if (position < minimum_ || position > maximum_) return;
    if (std::find(ticks_.begin(), ticks_.end(), position) == ticks_.end())
        ticks_.push_back(position);
}

void TrackbarControl::user_release_at(int position) {
    user_activate();
    set_pos(position, true);
    if (parent() != nullptr) {
        const auto at = static_cast<std::uintptr_t>(static_cast<std::uint16_t>(position_)) << 16;
        parent()->send_message(msg::vertical_scroll, at | scroll_thumb_position,
                               static_cast<std::intptr_t>(control_id()));
        parent()->send_message(msg::vertical_scroll, at | scroll_end,
                               static_cast<std::intptr_t>(control_id()));
    }
    notify_parent(Notify::released_capture);
}

// ---- list box ----

void ListBoxControl::reset_content() {
    items_.clear();
    selected_.clear();
    cells_.clear();
    anchor_ = caret_ = top_ = 0;
    ++version_;
    invalidate();
}

int ListBoxControl::add_string(const std::string& item) {
    items_.push_back(item);
    selected_.push_back(false);
    cells_.emplace_back();
    ++version_;
    invalidate();
    return count() - 1;
}

void ListBoxControl::set_columns(std::vector<std::string> titles) {
    if (titles == columns_) return;
    columns_ = std::move(titles);
    ++version_;
    invalidate();
}

void ListBoxControl::set_cells(int index, std::vector<std::string> cells) {
    if (index < 0 || index >= count()) return;
    cells_[static_cast<std::size_t>(index)] = std::move(cells);
    ++version_;
    invalidate();
}

const std::vector<std::string>& ListBoxControl::cells(int index) const {
    return cells_.at(static_cast<std::size_t>(index));
}

void ListBoxControl::set_sel(int index, bool selected) {
    ++version_;
    if (index == -1) {
        std::fill(selected_.begin(), selected_.end(), selected);
    } else if (index >= 0 && index < count()) {
        selected_[static_cast<std::size_t>(index)] = selected;
    }
    invalidate();
}

bool ListBoxControl::is_selected(int index) const {
    return index >= 0 && index < count() && selected_[static_cast<std::size_t>(index)];
}

std::vector<int> ListBoxControl::selected_items() const {
    std::vector<int> result;
    for (int i = 0; i < count(); ++i)
        if (selected_[static_cast<std::size_t>(i)]) result.push_back(i);
    return result;
}

void ListBoxControl::set_top_index(int index) {
    if (index < 0 || index >= count()) return;
    top_ = index;
    ++version_;
    invalidate();
}

void ListBoxControl::user_click(int index) {
    user_activate();
    if (index < 0 || index >= count()) return;
    const auto item = static_cast<std::size_t>(index);
    if (has_style(style_multiple_selection)) {
        selected_[item] = !selected_[item];
    } else {
        std::fill(selected_.begin(), selected_.end(), false);
        selected_[item] = true;
    }
    anchor_ = caret_ = index;
    ++version_;
    invalidate();
    if (has_style(style_notify)) notify_parent(Notify::selection_change);
}

// ---- combo box ----

void ComboBoxControl::reset_content() {
    items_.clear();
    selection_ = -1;
    invalidate();
}

int ComboBoxControl::add_string(const std::string& item) {
    items_.push_back(item);
    return count() - 1;
}

void ComboBoxControl::set_cur_sel(int index) {
    selection_ = index >= 0 && index < count() ? index : -1;
    invalidate();
}

void ComboBoxControl::user_pick(int index) {
    user_activate();
    if (index < 0 || index >= count()) return;
    selection_ = index;
    invalidate();
    notify_parent(Notify::selection_change);
}

// ---- push button ----

void PushButton::user_click() {
    user_activate();
    notify_parent(Notify::clicked);
}

// ---- check box, radio button ----

void CheckButton::set_check(int checked) {
    const int state = checked != 0 ? 1 : 0;
    if (checked_ == state) return;
    checked_ = state;
    invalidate();
}

std::vector<CheckButton*> CheckButton::group() const {
    auto* self = const_cast<CheckButton*>(this);
    if (kind() != ControlKind::radio_button || parent() == nullptr) return {self};
    // The group runs from the last group start at or before this button to
    // the button before the next group start (or the first non-radio control).
    std::vector<CheckButton*> current;
    bool found = false;
    for (Window* sibling : parent()->children()) {
        auto* radio = dynamic_cast<CheckButton*>(sibling);
        const bool is_radio = radio != nullptr && radio->kind() == ControlKind::radio_button;
        if (!is_radio || radio->has_style(style_group_start)) {
            if (found) break;
            current.clear();
        }
        if (is_radio) current.push_back(radio);
        if (radio == self) found = true;
    }
    return current;
}

void CheckButton::user_click() {
    user_activate();
    if (has_style(style_automatic)) {
        if (kind() == ControlKind::radio_button) {
            for (CheckButton* other : group()) other->set_check(other == this ? 1 : 0);
        } else {
            set_check(checked_ == 0 ? 1 : 0);
        }
    }
    notify_parent(Notify::clicked);
}

// ---- from a template ----

std::unique_ptr<Control> make_control(const DialogControl& control) {
    const ControlKind kind = control.kind;
    const std::uint32_t style = control.style;
    std::unique_ptr<Control> made;
    switch (kind) {
        case ControlKind::push_button:
        case ControlKind::default_push_button:
            made = std::make_unique<PushButton>(kind, style);
            break;
        case ControlKind::static_frame:
            made = std::make_unique<StaticFrame>(kind, style);
            break;
        case ControlKind::static_text:
        case ControlKind::group_box:
        case ControlKind::icon:
            made = std::make_unique<StaticControl>(kind, style);
            break;
        case ControlKind::edit:
            made = std::make_unique<EditControl>(kind, style);
            break;
        case ControlKind::spin:
            made = std::make_unique<SpinControl>(kind, style);
            break;
        case ControlKind::trackbar:
            made = std::make_unique<TrackbarControl>(kind, style);
            break;
        case ControlKind::list_box:
            made = std::make_unique<ListBoxControl>(kind, style);
            break;
        case ControlKind::combo_box:
            made = std::make_unique<ComboBoxControl>(kind, style);
            break;
        case ControlKind::check_box:
        case ControlKind::radio_button:
            made = std::make_unique<CheckButton>(kind, style);
            break;
    }
    if (made && control.text != nullptr) made->set_text(control.text);
    if (made && kind == ControlKind::icon && control.text != nullptr) {
        // The template names the icon by number; the control shows its picture.
        int icon = 0;
        const char* end = control.text + std::strlen(control.text);
        if (std::from_chars(control.text, end, icon).ptr == end && icon > 0) made->set_icon(icon);
    }
    return made;
}

}  // namespace platform
