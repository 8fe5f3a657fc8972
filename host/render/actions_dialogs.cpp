/*
 * Plays the user's part in an open dialog. do_dialog picks the dialog and hands the action to the
 * helper named by its first word, which works a control through its user_ methods or sends the
 * dialog a key; an empty result means success, a text says why not. ScriptPlayer walks the action
 * list with one index, next_. While an action sits in a modal dialog, the dialog's loop calls back
 * into drive(), which advances that same index, so nested actions run in script order before the
 * opening action returns.
 */
#include "host/render/actions_dialogs.h"

#include "host/render/actions.h"
#include "host/render/script_numbers.h"
#include "platform/controls.h"
#include "platform/dialog.h"

namespace kinor_hosts::render {

namespace {

using Result = std::optional<std::string>;

// The dialog a user would be working in: the innermost modal one, else the
// newest visible modeless one.
platform::Dialog* target_dialog() {
    if (platform::Dialog* modal = platform::running_modal_dialog()) return modal;
    const std::vector<platform::Dialog*> open = platform::open_dialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->is_visible() && !(*it)->is_modal()) return *it;
    return nullptr;
}

// The enabled control ID of type C; an error text when there is none.
template <class C>
Result find_control(platform::Dialog& dialog, const std::string& id_text, const char* what,
                    C*& out) {
    int id = 0;
    if (!parse_whole_number(id_text, id)) return "dialog takes a control id, not '" + id_text + "'";
    out = dialog.control<C>(id);
    const std::string where = " of dialog " + std::to_string(dialog.template_id());
    if (out == nullptr) return "there is no " + std::string(what) + " " + id_text + where;
    // `out` is already set here, so callers must go by the returned text and not by the pointer.
    if (!out->is_enabled()) return "control " + id_text + where + " is disabled";
    return std::nullopt;
}

Result usage(const char* text) { return std::string("usage: dialog ") + text; }

// Serves both kinds of list; `list` selects the control class and the texts. Entries count from 0:
// with 4 entries, 0 to 3 pass and 4 is refused before the control is touched.
Result dialog_combo(platform::Dialog& d, const Action& a, bool list) {
    if (a.words.size() != 3) return usage(list ? "list ID INDEX" : "combo ID INDEX");
    int index = 0;
    if (!parse_whole_number(a.words[2], index))
        return "dialog " + a.words[0] + " takes an entry index, not '" + a.words[2] + "'";
    if (list) {
        platform::ListBoxControl* box = nullptr;
        if (Result e = find_control(d, a.words[1], "list box", box)) return e;
        if (index < 0 || index >= box->count())
            return "list box " + a.words[1] + " has no entry " + a.words[2];
        box->user_click(index);
        return std::nullopt;
    }
    platform::ComboBoxControl* combo = nullptr;
    if (Result e = find_control(d, a.words[1], "combo box", combo)) return e;
    if (index < 0 || index >= combo->count())
        return "combo box " + a.words[1] + " has no entry " + a.words[2];
    combo->user_pick(index);
    return std::nullopt;
}

Result dialog_check(platform::Dialog& d, const Action& a) {
    if (a.words.size() != 3 || (a.words[2] != "0" && a.words[2] != "1"))
        return usage("check ID 0|1");
    platform::CheckButton* box = nullptr;
    if (Result e = find_control(d, a.words[1], "check box", box)) return e;
    // CheckButton stands for check boxes and radio buttons alike, so finding one by id does not
    // settle which it is.
    if (box->kind() != platform::ControlKind::check_box)
        return "control " + a.words[1] + " is not a check box";
    // The wanted state is reached by a click, and only when the box is not in it yet: `check ID 1`
    // on a box already at 1 sends nothing.
    if (box->check() != (a.words[2] == "1" ? 1 : 0)) box->user_click();
    return std::nullopt;
}

Result dialog_radio(platform::Dialog& d, const Action& a) {
    if (a.words.size() != 2) return usage("radio ID");
    platform::CheckButton* radio = nullptr;
    if (Result e = find_control(d, a.words[1], "radio button", radio)) return e;
    if (radio->kind() != platform::ControlKind::radio_button)
        return "control " + a.words[1] + " is not a radio button";
    radio->user_click();
    return std::nullopt;
}

Result dialog_edit(platform::Dialog& d, const Action& a) {
    // dialog edit ID TEXT: the text is everything after the id, as written
    // (empty clears the box).
    if (a.words.size() < 2) return usage("edit ID TEXT");
    platform::EditControl* edit = nullptr;
    if (Result e = find_control(d, a.words[1], "edit box", edit)) return e;
    std::string text;
    // The search for the id starts after the word "edit". In "edit 1001 Mode 3" it starts at 4 and
    // finds the id at 5; the first non-blank after the id is at 10, so the text is "Mode 3" with
    // its inner blank kept.
    const std::size_t id_at = a.rest.find(a.words[1], a.rest.find("edit") + 4);
    if (id_at != std::string::npos) {
        const std::size_t start = a.rest.find_first_not_of(" \t", id_at + a.words[1].size());
        if (start != std::string::npos) text = a.rest.substr(start);
    }
    edit->user_type(text);
    return std::nullopt;
}

Result dialog_click(platform::Dialog& d, const Action& a) {
    if (a.words.size() != 2) return usage("click ID");
    platform::PushButton* button = nullptr;
    if (Result e = find_control(d, a.words[1], "button", button)) return e;
    button->user_click();
    return std::nullopt;
}

Result dialog_spin(platform::Dialog& d, const Action& a) {
    if (a.words.size() != 3 || (a.words[2] != "up" && a.words[2] != "down"))
        return usage("spin ID up|down");
    platform::SpinControl* spin = nullptr;
    if (Result e = find_control(d, a.words[1], "up-down control", spin)) return e;
    spin->user_click(a.words[2] == "up");
    return std::nullopt;
}

Result dialog_key(platform::Dialog& d, const Action& a) {
    if (a.words.size() != 2 || (a.words[1] != "Enter" && a.words[1] != "Escape"))
        return usage("key Enter|Escape");
    // The key goes to the dialog itself, not to one of its controls. The check above lets two
    // names through, so whatever is not Enter is Escape.
    d.user_key(a.words[1] == "Enter" ? platform::key::enter : platform::key::escape);
    return std::nullopt;
}

}  // namespace

std::optional<std::string> do_dialog(RenderHost& host, const Action& a) {
    (void)host;
    if (a.words.empty()) return usage("combo|check|radio|edit|click|list|spin|key ...");
    // Looked up afresh for each action, since the one before may have closed the dialog or opened
    // another.
    platform::Dialog* dialog = target_dialog();
    if (dialog == nullptr) return std::string("no dialog is open");
    const std::string& what = a.words[0];
    if (what == "combo") return dialog_combo(*dialog, a, false);
    if (what == "list") return dialog_combo(*dialog, a, true);
    if (what == "check") return dialog_check(*dialog, a);
    if (what == "radio") return dialog_radio(*dialog, a);
    if (what == "edit") return dialog_edit(*dialog, a);
    if (what == "click") return dialog_click(*dialog, a);
    if (what == "spin") return dialog_spin(*dialog, a);
    if (what == "key") return dialog_key(*dialog, a);
    return "unknown dialog action '" + what + "'";
}

// ---- the player ----

ScriptPlayer::ScriptPlayer(RenderHost& host, const std::vector<Action>& actions)
    : host_(host), actions_(actions) {
    // The callback holds `this`, so the player must stay where it is until the destructor removes
    // the callback. The host and the action list are kept by reference and must outlive the
    // player.
    platform::set_modal_driver([this](platform::Dialog& dialog) { return drive(dialog); });
}

ScriptPlayer::~ScriptPlayer() { platform::set_modal_driver({}); }

void ScriptPlayer::run_next() {
    // The index moves on before the action runs. If action 0 opens a modal dialog, next_ is
    // already 1 when drive() is called from inside run_action, so the dialog gets action 1 and not
    // action 0 again.
    const Action& action = actions_[next_++];
    // A nested action fails while the opening one is still running, so its failure is stored
    // first; the test on failure_ keeps it if the opening action then fails too.
    if (Result failure = run_action(host_, action))
        if (!failure_) failure_ = Failure{&action, *failure};
}

std::optional<ScriptPlayer::Failure> ScriptPlayer::run() {
    while (!failure_ && next_ < actions_.size()) run_next();
    return failure_;
}

// Returns true when it did something this turn, false when the script has run out.
bool ScriptPlayer::drive(platform::Dialog& dialog) {
    if (failure_) {
        // An action failed inside the dialog: close it quietly, the failure is reported.
        dialog.end_dialog(platform::id_cancel);
        return true;
    }
    if (next_ >= actions_.size()) return false;
    run_next();
    return true;
}

}  // namespace kinor_hosts::render
