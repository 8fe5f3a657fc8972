// A dialog: a top-level window laid out by a dialog template, with the
// template's controls, data exchange between members and controls, and
// OK/Cancel handling. It runs modally (do_modal, a nested loop that returns
// the code given to end_dialog) or modeless (create / destroy_window).
//
// Where a window system brings the user's events (a desktop backend) the
// backend runs the nested loop. Where none does (headless), a modal driver
// supplied by the program plays the user: the loop calls it until the dialog
// has ended. Without a driver a modal dialog ends at once with Cancel, and
// says so on standard error, so that nothing ever waits for a user who is not
// there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/form_view.h"
#include "platform/resource_types.h"
#include "platform/window.h"

namespace platform {

// End codes of a modal dialog (and the ids of its OK and Cancel buttons).
inline constexpr int id_ok = 1;
inline constexpr int id_cancel = 2;

class Dialog : public Window {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    // `owner`: the window the dialog belongs to (null: none); it is not the
    // dialog's parent, a dialog is a top-level window.
    explicit Dialog(int template_id, Window* owner = nullptr);
    ~Dialog() override;

    int template_id() const { return template_id_; }
    // The template from the resource registry, or null when there is none.
    const DialogTemplate* dialog_template() const;
    Window* owner() const { return owner_; }

    // ---- modal ----
    // Creates the window, runs OnInitDialog, runs the nested loop until
    // end_dialog, destroys the window and returns the end code. -1 when the
    // window could not be made (no template, or OnCreate refused).
    int do_modal();
    // Ends the modal loop with `code` (a modeless dialog is hidden).
    void end_dialog(int code);
    bool is_modal() const { return modal_; }
    // True from end_dialog until the next do_modal.
    bool has_ended() const { return ended_; }
    int end_code() const { return end_code_; }

    // ---- modeless ----
    // Creates the window with its controls and runs OnInitDialog; visible
    // when the template says so. False when there is no template or the
    // window refused to be made. Destroy it with destroy_window().
    bool create(Window* owner = nullptr);

    // ---- controls ----
    // The control with this id, of type C; null when there is none or it is
    // of another kind.
    template <class C = Control>
    C* control(int control_id) const {
        return dynamic_cast<C*>(find_child(control_id));
    }
    void set_item_text(int control_id, const std::string& text);
    void enable_item(int control_id, bool enabled);
    // Runs DoDataExchange; false when a check failed.
    bool update_data(bool save_and_validate);

    // A user action that a window system would bring: Enter clicks the
    // default push button (when it is enabled), Escape cancels.
    void user_key(unsigned key);
    // The user closed the window with its system menu: the same as Cancel.
    void user_close() { OnCancel(); }

    std::intptr_t window_proc(const Message& m) override;

  protected:
    // After the controls exist: loads the members into the controls. Return
    // true to let the framework set the focus.
    virtual bool OnInitDialog();
    // Saves the controls into the members; when that succeeds, ends with OK.
    virtual void OnOK();
    // Ends with Cancel; the members keep their values.
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange& exchange) { (void)exchange; }
    // A control reported something; true when the dialog handled it. A
    // click on button 1 or 2 that no override handles runs OnOK / OnCancel.
    virtual bool OnControlNotify(int control_id, Notify code, std::intptr_t& result) {
        (void)control_id;
        (void)code;
        (void)result;
        return false;
    }

    int OnCreate() override;
    void OnClose() override { OnCancel(); }
    void OnKeyDown(unsigned key, unsigned modifiers) override;

  private:
    bool make_window(Window* owner);

    int template_id_;
    Window* owner_;
    bool modal_ = false;
    bool ended_ = false;
    int end_code_ = 0;
};

// ---- data exchange with a dialog's (or form's) controls ----
// Combo box: its selected index (-1 without a selection).
void exchange_combo_index(DataExchange& exchange, int control_id, int& index);
// Check box: 0 unchecked, 1 checked.
void exchange_check(DataExchange& exchange, int control_id, int& checked);
// Radio group starting at `first_id`: the index of the checked button in
// the group (-1 when none is checked); loading -1 unchecks them all.
void exchange_radio(DataExchange& exchange, int first_id, int& index);

// ---- the headless side of modal loops ----
// Plays the user while a modal dialog runs: each call does one user action
// (or lets time pass); false when it has nothing more to do, and the dialog
// then ends with Cancel.
using ModalDriver = std::function<bool(Dialog& dialog)>;
// Installs the driver every modal loop without a window system uses; an
// empty function removes it. Returns the previous one.
ModalDriver set_modal_driver(ModalDriver driver);

// The dialogs whose windows exist now, in the order they were made.
std::vector<Dialog*> open_dialogs();
// The innermost dialog whose modal loop runs now, or null.
Dialog* running_modal_dialog();

}  // namespace platform
