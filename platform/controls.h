// The controls a form is made of: edit, up-down (spin) with its buddy,
// trackbar, list box, combo box, static text, owner-drawn white rectangle
// and push button. Each is a child window that keeps its state as data and
// tells its parent what the user did: msg::control_notify with a Notify
// code, and for spins and trackbars msg::vertical_scroll as well.
//
// The user_* functions are the user's actions as a window system reports
// them (a desktop backend calls them from its widgets' signals; headless
// tests and scripts call them directly): each changes the state as the user
// saw it and sends the notifications.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/drawing.h"
#include "platform/resource_types.h"
#include "platform/window.h"

namespace platform {

// Notifications of msg::control_notify.
enum class Notify : unsigned {
    clicked = 1,           // push button
    changed = 2,           // edit: the text changed (also when the program set it)
    selection_change = 3,  // list box, combo box: the user changed the selection
    set_focus = 4,
    kill_focus = 5,
    released_capture = 6,  // trackbar: the pointer released the slider
};

// Codes of msg::vertical_scroll (low 16 bits of w).
enum ScrollCode : unsigned {
    scroll_thumb_position = 4,  // position in the high 16 bits of w
    scroll_end = 8,
};

class Control : public Window {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    Control(ControlKind kind = ControlKind::static_text, std::uint32_t style = 0)
        : kind_(kind), style_(style) {}
    ControlKind kind() const { return kind_; }
    std::uint32_t style() const { return style_; }
    bool has_style(std::uint32_t bits) const { return (style_ & bits) == bits; }

    // The control's caption or contents (the window text).
    const std::string& text() const { return window_text(); }
    virtual void set_text(const std::string& text);

    // What happens before any user action on a control: its view becomes the
    // frame's active view and the control takes the focus (when it takes one).
    void user_activate();

    // A disabled control is drawn greyed and takes no user action (a host
    // driving controls checks is_enabled first).
    void enable(bool enabled);
    bool is_enabled() const { return enabled_; }

  protected:
    std::intptr_t notify_parent(Notify code);
    void OnSetFocus() override { notify_parent(Notify::set_focus); }
    void OnKillFocus() override { notify_parent(Notify::kill_focus); }
    virtual bool takes_focus() const { return true; }

  private:
    ControlKind kind_;
    std::uint32_t style_;
    bool enabled_ = true;
};

class StaticControl : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;

  protected:
    bool takes_focus() const override { return false; }
};

// A rectangle (white for style_white_rectangle) that its owner draws on.
class StaticFrame : public StaticControl {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using StaticControl::StaticControl;
    const Drawing& drawing() const { return drawing_; }
    // Repaints the control now with erase: the drawing is back to the bare rectangle.
    void redraw_erased();
    // A context drawing on the control; what it draws stays until the next erase.
    GraphicsContext graphics() { return GraphicsContext(drawing_); }
    int erase_count() const { return erase_count_; }

  private:
    Drawing drawing_;
    int erase_count_ = 0;
};

class EditControl : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;
    // Setting the text notifies Notify::changed, as typing does.
    void set_text(const std::string& text) override;
    // The user selected the whole text and typed `text` over it.
    void user_type(const std::string& text);
};

class SpinControl : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;
    void set_range(int lower, int upper);
    int lower() const { return lower_; }
    int upper() const { return upper_; }
    // Clamped to the range; with style_set_buddy_int written into the buddy
    // as a decimal number.
    void set_pos(int position);
    // The position; with a buddy, the number its text holds (as far as it is one).
    int pos() const;
    Window* buddy() const;
    void set_buddy(Window* buddy) { buddy_ = buddy != nullptr ? buddy->id() : 0; }
    // The user clicked the upper (up) or lower arrow: one step within the
    // range, no wrap; the parent hears msg::vertical_scroll.
    void user_click(bool up);

  protected:
    int OnCreate() override;
    bool takes_focus() const override { return false; }

  private:
    int lower_ = 100;  // a new up-down runs from 100 down to 0
    int upper_ = 0;
    int position_ = 0;
    WindowId buddy_ = 0;
};

class TrackbarControl : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;
    void set_range(int minimum, int maximum, bool redraw);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    void set_pos(int position, bool redraw);
    int pos() const { return position_; }
    void set_tick(int position);
    const std::vector<int>& ticks() const { return ticks_; }
    // The user dragged the slider to `position` and let go.
    void user_release_at(int position);

  private:
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    std::vector<int> ticks_;
};

class ListBoxControl : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;
    void reset_content();
    int add_string(const std::string& item);
    int count() const { return static_cast<int>(items_.size()); }
    const std::string& item(int index) const { return items_.at(static_cast<std::size_t>(index)); }
    const std::vector<std::string>& items() const { return items_; }
    // index -1: every item.
    void set_sel(int index, bool selected);
    bool is_selected(int index) const;
    std::vector<int> selected_items() const;
    int anchor_index() const { return anchor_; }
    int caret_index() const { return caret_; }
    void set_top_index(int index);
    int top_index() const { return top_; }
    // The user clicked item `index`: with multiple selection it toggles, and
    // it becomes the anchor and the caret.
    void user_click(int index);

    // A list shown as a table: the columns' titles, and each item's cells
    // (an item without cells shows its text in the first column). A
    // desktop shows such a list as a sortable table; the selection, the
    // anchor and the notifications stay those of the items.
    void set_columns(std::vector<std::string> titles);
    const std::vector<std::string>& columns() const { return columns_; }
    void set_cells(int index, std::vector<std::string> cells);
    const std::vector<std::string>& cells(int index) const;
    // Counts every change of the items, the cells or the selection, so that
    // a widget showing the list knows when to show it anew.
    int version() const { return version_; }

  private:
    std::vector<std::string> items_;
    std::vector<std::string> columns_;
    std::vector<std::vector<std::string>> cells_;
    int version_ = 0;
    std::vector<bool> selected_;
    int anchor_ = 0;
    int caret_ = 0;
    int top_ = 0;
};

class ComboBoxControl : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;
    void reset_content();
    int add_string(const std::string& item);
    int count() const { return static_cast<int>(items_.size()); }
    const std::vector<std::string>& items() const { return items_; }
    // -1 clears the selection; no notification.
    void set_cur_sel(int index);
    int cur_sel() const { return selection_; }
    // The user opened the list and picked entry `index`.
    void user_pick(int index);

  private:
    std::vector<std::string> items_;
    int selection_ = -1;
};

class PushButton : public Control {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using Control::Control;
    virtual void user_click();
};

// A check box or radio button: a button with a check state. An automatic
// one changes its own state when clicked: a check box toggles, a radio
// button becomes the checked one of its group (the buttons from the one
// marked style_group_start up to the next group start).
class CheckButton : public PushButton {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    using PushButton::PushButton;
    // 0 unchecked, 1 checked.
    void set_check(int checked);
    int check() const { return checked_; }
    void user_click() override;
    // The radio buttons of this button's group among its siblings, in order
    // (just this button when it is a check box or has no parent).
    std::vector<CheckButton*> group() const;

  private:
    int checked_ = 0;
};

// A new control object of the template's kind (not yet created as a window).
std::unique_ptr<Control> make_control(const DialogControl& control);

}  // namespace platform
