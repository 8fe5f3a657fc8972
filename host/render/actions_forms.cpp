/*
 * Plays the user's hands on the animation window by turning script words into window messages and
 * control calls. Keys and characters go to the focused window inside the animation frame or else
 * to the view, mouse actions go to the view in client pixels, and panel actions reach the form in
 * the splitter's first pane. Nothing is kept here between calls, so a press and a release given as
 * two actions are joined only by what the view makes of them.
 */
#include "host/render/actions_forms.h"

#include <cstdio>
#include <map>

#include "host/render/script_numbers.h"
#include "interface/command_ids.h"
#include "platform/controls.h"
#include "platform/form_view.h"
#include "platform/frame_window.h"
#include "platform/splitter.h"

namespace kinor_hosts::render {
namespace {

using Result = std::optional<std::string>;

// Where typed characters and pressed keys go: the window with the keyboard
// focus, as long as it belongs to the animation window; the view otherwise.
platform::Window* keyboard_target(RenderHost& host) {
    platform::Window* focus = platform::focus_window();
    platform::MdiChildFrame* frame = host.frame();
    // Climbs from the focused window to its ancestors. Without a focus the loop ends at once, and
    // without a frame no window can match, so both cases fall back to the view, which may be null
    // as well.
    for (platform::Window* w = focus; w != nullptr; w = w->parent())
        if (w == frame) return focus;
    return host.animation_view();
}

// Goes from the frame through its splitter to the form in pane (0, 0), and gives null as soon as
// one step is missing or of another type. The caller has to test for that before it touches a
// control.
platform::FormView* panel(RenderHost& host) {
    platform::MdiChildFrame* frame = host.frame();
    if (frame == nullptr) return nullptr;
    auto* splitter =
        dynamic_cast<platform::StaticSplitter*>(frame->find_child(platform::first_pane_id));
    if (splitter == nullptr) return nullptr;
    return dynamic_cast<platform::FormView*>(splitter->pane(0, 0));
}

// Takes the first direct child of the wanted type, in the form's own order. This is why the list
// and combo actions need no control id, and why they can't reach a second control of the same
// type.
template <class C>
C* first_control(platform::FormView& form) {
    for (platform::Window* child : form.children())
        if (auto* control = dynamic_cast<C*>(child)) return control;
    return nullptr;
}

// The modifiers tell which buttons and keys are down along with the event, so callers name the
// left button on a press and leave it out on the release. The view's answer is not looked at:
// nullopt means that the message was sent, not that it had an effect.
Result mouse(RenderHost& host, unsigned message, int x, int y, unsigned modifiers) {
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    view->send_message(message, modifiers, platform::pack_point(x, y));
    return std::nullopt;
}

Result panel_edit(platform::FormView& form, const Action& a) {
    // panel edit ID TEXT: the text is everything after the id, as written.
    if (a.words.size() < 2) return std::string("usage: panel edit ID TEXT");
    int id = 0;
    if (!parse_whole_number(a.words[1], id))
        return "panel edit takes a control id, not '" + a.words[1] + "'";
    auto* edit = form.control<platform::EditControl>(id);
    if (edit == nullptr) return "the panel has no edit box " + a.words[1];
    // The search for the id starts behind the word edit, and the text is cut from the raw line so
    // that blanks inside it survive. For "edit 12 12.5" the search starts at 4 and finds the id at
    // 5; the text from 7 on is " 12.5", which becomes "12.5" below.
    const std::size_t at = a.rest.find(a.words[1], a.rest.find("edit") + 4);
    std::string text = a.rest.substr(at + a.words[1].size());
    const std::size_t first = text.find_first_not_of(" \t");
    // With nothing but blanks after the id the position is npos, and substr would throw on it; an
    // empty text is typed instead. Blanks at the end of the text are kept.
    text = first == std::string::npos ? std::string() : text.substr(first);
    edit->user_type(text);
    return std::nullopt;
}

}  // namespace

Result do_char(RenderHost& host, const Action& a) {
    if (a.words.size() != 1) return std::string("usage: char C (or char Enter)");
    unsigned code = 0;
    if (a.words[0] == "Enter") {
        // 13 is the carriage return, the character that the Enter key produces.
        code = 13;
    } else if (a.words[0].size() == 1) {
        // Going through unsigned char keeps bytes above 127 in the range 128 to 255; a negative
        // char would turn into a huge code. A character of several UTF-8 bytes has a longer word
        // and is refused below.
        code = static_cast<unsigned char>(a.words[0][0]);
    } else {
        return "char takes one character or Enter, not '" + a.words[0] + "'";
    }
    platform::Window* target = keyboard_target(host);
    if (target == nullptr) return std::string("there is no animation view");
    target->send_message(platform::msg::character, code);
    return std::nullopt;
}

Result do_key(RenderHost& host, const Action& a) {
    static const std::map<std::string, unsigned> keys{
        {"Escape", platform::key::escape}, {"Left", platform::key::left},
        {"Right", platform::key::right},   {"Up", platform::key::up},
        {"Down", platform::key::down},     {"F1", platform::key::f1},
        {"F2", platform::key::f2},         {"F5", platform::key::f5},
    };
    if (a.words.size() != 1) return std::string("usage: key NAME");
    auto it = keys.find(a.words[0]);
    if (it == keys.end())
        return "key takes Escape, Left, Right, Up, Down, F1, F2 or F5, not '" + a.words[0] + "'";
    platform::MdiChildFrame* frame = host.frame();
    platform::Window* target = keyboard_target(host);
    // The frame is needed even when a target was found, because its accelerators get the first
    // look at the key.
    if (frame == nullptr || target == nullptr) return std::string("there is no animation window");
    // A key stroke meets the frame's accelerators before the focused window.
    if (frame->translate_accelerator({it->second, platform::modifier_none, true}))
        return std::nullopt;
    // Reached only when no accelerator took the key. F1 then becomes a help message and a help
    // command, and no key-down is sent for it.
    if (it->second == platform::key::f1) {
        // F1 asks for help: the focused window passes it on to the frame's help.
        target->send_message(platform::msg::help);
        // Runs whatever the target made of the message, since its answer is not checked.
        host.main_frame().execute_command(kinor::cmd::help_context);
        return std::nullopt;
    }
    target->send_message(platform::msg::key_down, it->second, 0);
    return std::nullopt;
}

// Presses at the centre of the view, moves in a single jump and releases at the new point. In a
// client area of 400 by 300, "drag 50 -20" presses at (200, 150) and moves to and releases at
// (250, 130). The end point is not held inside the client area.
Result do_drag(RenderHost& host, const Action& a) {
    int dx = 0, dy = 0;
    if (a.words.size() != 2 || !parse_whole_number(a.words[0], dx) ||
        !parse_whole_number(a.words[1], dy))
        return std::string("usage: drag DX DY (pixels)");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    const int x = view->client_rect().width() / 2;
    const int y = view->client_rect().height() / 2;
    if (Result e =
            mouse(host, platform::msg::left_button_down, x, y, platform::modifier_left_button))
        return e;
    if (Result e =
            mouse(host, platform::msg::mouse_move, x + dx, y + dy, platform::modifier_left_button))
        return e;
    return mouse(host, platform::msg::left_button_up, x + dx, y + dy, platform::modifier_none);
}

// Serves three actions and tells them apart by the action's name; a name other than press or move
// ends as a release. A move sent from here reports no button as down, unlike the one in do_drag.
Result do_pointer(RenderHost& host, const Action& a) {
    int x = 0, y = 0;
    if (a.words.size() != 2 || !parse_whole_number(a.words[0], x) ||
        !parse_whole_number(a.words[1], y))
        return "usage: " + a.name + " X Y (client pixels)";
    if (a.name == "press")
        return mouse(host, platform::msg::left_button_down, x, y, platform::modifier_left_button);
    if (a.name == "move")
        return mouse(host, platform::msg::mouse_move, x, y, platform::modifier_none);
    return mouse(host, platform::msg::left_button_up, x, y, platform::modifier_none);
}

Result do_pick(RenderHost& host, const Action& a) {
    int x = 0, y = 0;
    if (a.words.size() != 2 || !parse_whole_number(a.words[0], x) ||
        !parse_whole_number(a.words[1], y))
        return std::string("usage: pick X Y (client pixels)");
    // Ctrl is reported on both the press and the release, while the left button counts as down
    // only on the press.
    constexpr unsigned ctrl_left = platform::modifier_control | platform::modifier_left_button;
    if (Result e = mouse(host, platform::msg::left_button_down, x, y, ctrl_left)) return e;
    if (Result e = mouse(host, platform::msg::left_button_up, x, y, platform::modifier_control))
        return e;
    // Read after both messages, so that it includes what the click put into the status bar.
    host.print("pick: " + host.backend().status_last_done() + "\n");
    return std::nullopt;
}

Result do_wheel(RenderHost& host, const Action& a) {
    int notches = 0, x = 0, y = 0;
    constexpr int notch = 120;
    // Keeps the product with notch well inside an int: at most 120000 either way.
    constexpr int most_notches = 1000;
    if (a.words.size() != 3 || !parse_whole_number(a.words[0], notches) ||
        !parse_whole_number(a.words[1], x) || !parse_whole_number(a.words[2], y) ||
        notches < -most_notches || notches > most_notches)
        return std::string("usage: wheel NOTCHES X Y (-1000 to 1000 notches, client pixels)");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    // The signed turn is widened to pointer size and travels as plain bits in the unsigned
    // parameter. Three notches towards the user are sent as -360, which the receiver gets back by
    // reading the value as signed.
    view->send_message(platform::msg::mouse_wheel,
                       static_cast<std::uintptr_t>(static_cast<std::intptr_t>(notches * notch)),
                       platform::pack_point(x, y));
    return std::nullopt;
}

Result do_dblclick(RenderHost& host, const Action& a) {
    if (!a.words.empty()) return std::string("usage: dblclick");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    const int x = view->client_rect().width() / 2;
    const int y = view->client_rect().height() / 2;
    // What a window system delivers for a double-click: press, release,
    // double-click, release.
    mouse(host, platform::msg::left_button_down, x, y, platform::modifier_left_button);
    mouse(host, platform::msg::left_button_up, x, y, platform::modifier_none);
    mouse(host, platform::msg::left_button_double_click, x, y, platform::modifier_left_button);
    // The results of the three calls before are dropped. Each call looks the view up anew, so this
    // last one also reports a view that went away during the clicks.
    return mouse(host, platform::msg::left_button_up, x, y, platform::modifier_none);
}

Result do_rclick(RenderHost& host, const Action& a) {
    if (!a.words.empty()) return std::string("usage: rclick");
    platform::View* view = host.animation_view();
    if (view == nullptr) return std::string("there is no animation view");
    const int x = view->client_rect().width() / 2;
    const int y = view->client_rect().height() / 2;
    mouse(host, platform::msg::right_button_down, x, y, platform::modifier_right_button);
    return mouse(host, platform::msg::right_button_up, x, y, platform::modifier_none);
}

// The first word chooses the kind of control. A list or combo box is found by its type and takes
// an index, while the other verbs name their control by its id.
Result do_panel(RenderHost& host, const Action& a) {
    constexpr const char* usage =
        "usage: panel edit ID TEXT | spin ID up|down | slider ID POS | list INDEX | combo INDEX | "
        "click ID";
    if (a.words.empty()) return std::string(usage);
    platform::FormView* form = panel(host);
    if (form == nullptr) return std::string("the animation window has no parameter panel");
    const std::string& what = a.words[0];
    // Leaves before the number checks, since the text of an edit is free and may run over many
    // words.
    if (what == "edit") return panel_edit(*form, a);

    int number = 0;
    if (what == "list" || what == "combo") {
        if (a.words.size() != 2 || !parse_whole_number(a.words[1], number))
            return std::string(usage);
        if (what == "list") {
            auto* list = first_control<platform::ListBoxControl>(*form);
            if (list == nullptr) return std::string("the panel has no list");
            // The index counts from 0: a list with 4 items takes 0 to 3. The combo box below
            // follows the same rule.
            if (number < 0 || number >= list->count()) return "the list has no item " + a.words[1];
            list->user_click(number);
        } else {
            auto* combo = first_control<platform::ComboBoxControl>(*form);
            if (combo == nullptr) return std::string("the panel has no combo box");
            if (number < 0 || number >= combo->count())
                return "the combo box has no entry " + a.words[1];
            combo->user_pick(number);
        }
        return std::nullopt;
    }

    // From here on the second word must be a control id. An unknown verb gets the usage text with
    // or without a number behind it.
    if (a.words.size() < 2 || !parse_whole_number(a.words[1], number)) return std::string(usage);
    if (what == "spin") {
        auto* spin = form->control<platform::SpinControl>(number);
        if (spin == nullptr) return "the panel has no spin button " + a.words[1];
        if (a.words.size() != 3 || (a.words[2] != "up" && a.words[2] != "down"))
            return std::string("usage: panel spin ID up|down");
        spin->user_click(a.words[2] == "up");
        return std::nullopt;
    }
    if (what == "slider") {
        auto* slider = form->control<platform::TrackbarControl>(number);
        int position = 0;
        if (slider == nullptr) return "the panel has no slider " + a.words[1];
        if (a.words.size() != 3 || !parse_whole_number(a.words[2], position))
            return std::string("usage: panel slider ID POS");
        // The position is passed on as given; it is not compared with the slider's range here.
        slider->user_release_at(position);
        return std::nullopt;
    }
    if (what == "click") {
        auto* button = form->control<platform::PushButton>(number);
        if (button == nullptr || a.words.size() != 2)
            return "the panel has no button " + a.words[1];
        button->user_click();
        return std::nullopt;
    }
    return std::string(usage);
}

}  // namespace kinor_hosts::render
