#include "platform/dialog.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend.h"
#include "platform/resource_registry.h"

namespace platform {

PLATFORM_IMPLEMENT_ABSTRACT_CLASS(Dialog, Window);

namespace {

// Every dialog object alive, in the order their windows were last made.
std::vector<Dialog*>& dialog_objects() {
    static std::vector<Dialog*> objects;
    return objects;
}

// The dialogs whose modal loops run now, innermost last.
std::vector<Dialog*>& modal_stack() {
    static std::vector<Dialog*> stack;
    return stack;
}

ModalDriver& installed_driver() {
    static ModalDriver driver;
    return driver;
}

void forget(std::vector<Dialog*>& list, Dialog* dialog) {
    list.erase(std::remove(list.begin(), list.end(), dialog), list.end());
}

const char* caption_of(const Dialog& dialog) { return dialog.window_text().c_str(); }

}  // namespace

Dialog::Dialog(int template_id, Window* owner) : template_id_(template_id), owner_(owner) {}

Dialog::~Dialog() {
    forget(dialog_objects(), this);
    forget(modal_stack(), this);
    destroy_window();
}

const DialogTemplate* Dialog::dialog_template() const { return find_dialog_resource(template_id_); }

bool Dialog::make_window(Window* owner) {
    const DialogTemplate* dialog = dialog_template();
    if (dialog == nullptr || is_created()) return false;
    owner_ = owner;
    const Size size = dialog_template_pixel_size(*dialog);
    const bool visible = modal_ || (dialog->style & dialog_visible) != 0;
    forget(dialog_objects(), this);
    dialog_objects().push_back(this);
    if (!Window::create(nullptr, Rect::from_size(0, 0, size.width, size.height), 0, visible))
        return false;
    set_window_text(dialog->caption != nullptr ? dialog->caption : "");
    OnInitDialog();
    return is_created();
}

int Dialog::OnCreate() {
    const DialogTemplate* dialog = dialog_template();
    if (dialog == nullptr || !create_template_controls(*this, *dialog)) return -1;
    return 0;
}

int Dialog::do_modal() {
    if (is_created()) return -1;
    modal_ = true;
    ended_ = false;
    end_code_ = 0;
    modal_stack().push_back(this);
    if (!make_window(owner_)) {
        forget(modal_stack(), this);
        destroy_window();
        modal_ = false;
        return -1;
    }
    if (!ended_ && !backend().run_modal_loop(*this)) {
        // No window system brings the user's actions: the driver plays them.
        while (!ended_ && is_created()) {
            const ModalDriver driver = installed_driver();
            if (!driver) {
                std::fprintf(stderr,
                             "dialog %d \"%s\": nobody can answer it here; it ends with Cancel\n",
                             template_id_, caption_of(*this));
                end_dialog(id_cancel);
            } else if (!driver(*this) && !ended_) {
                std::fprintf(stderr,
                             "dialog %d \"%s\": no more user actions; it ends with Cancel\n",
                             template_id_, caption_of(*this));
                end_dialog(id_cancel);
            }
        }
    }
    // A window destroyed from outside the loop counts as cancelled.
    if (!ended_) end_code_ = id_cancel;
    ended_ = true;
    forget(modal_stack(), this);
    destroy_window();
    modal_ = false;
    return end_code_;
}

void Dialog::end_dialog(int code) {
    ended_ = true;
    end_code_ = code;
    if (!modal_) show(false);
}

bool Dialog::create(Window* owner) {
    modal_ = false;
    ended_ = false;
    end_code_ = 0;
    if (make_window(owner)) return true;
    destroy_window();
    return false;
}

void Dialog::set_item_text(int control_id, const std::string& text) {
    if (Control* item = control(control_id)) item->set_text(text);
}

void Dialog::enable_item(int control_id, bool enabled) {
    if (Control* item = control(control_id)) item->enable(enabled);
}

bool Dialog::update_data(bool save_and_validate) {
    DataExchange exchange(*this, save_and_validate);
    DoDataExchange(exchange);
    return !exchange.failed();
}

bool Dialog::OnInitDialog() {
    update_data(false);
    return true;
}

void Dialog::OnOK() {
    if (!update_data(true)) return;
    end_dialog(id_ok);
}

void Dialog::OnCancel() { end_dialog(id_cancel); }

void Dialog::user_key(unsigned key) { send_message(msg::key_down, key, 0); }

void Dialog::OnKeyDown(unsigned key, unsigned modifiers) {
    (void)modifiers;
    if (key == key::escape) {
        OnCancel();
    } else if (key == key::enter) {
        // Enter presses the default button, as a click would; without one it is OK.
        for (Window* child : children()) {
            auto* button = dynamic_cast<PushButton*>(child);
            if (button != nullptr && button->kind() == ControlKind::default_push_button) {
                if (button->is_enabled()) button->user_click();
                return;
            }
        }
        OnOK();
    }
}

std::intptr_t Dialog::window_proc(const Message& m) {
    if (m.id == msg::control_notify) {
        const int control_id = static_cast<int>(m.w);
        const auto code = static_cast<Notify>(m.l);
        std::intptr_t result = 0;
        if (OnControlNotify(control_id, code, result)) return result;
        if (code == Notify::clicked && control_id == id_ok) OnOK();
        if (code == Notify::clicked && control_id == id_cancel) OnCancel();
        return 0;
    }
    return Window::window_proc(m);
}

// ---- data exchange ----

void exchange_combo_index(DataExchange& exchange, int control_id, int& index) {
    auto* combo = exchange.control<ComboBoxControl>(control_id);
    if (combo == nullptr) return;
    if (exchange.save_and_validate())
        index = combo->cur_sel();
    else
        combo->set_cur_sel(index);
}

void exchange_check(DataExchange& exchange, int control_id, int& checked) {
    auto* box = exchange.control<CheckButton>(control_id);
    if (box == nullptr) return;
    if (exchange.save_and_validate())
        checked = box->check();
    else
        box->set_check(checked);
}

void exchange_radio(DataExchange& exchange, int first_id, int& index) {
    auto* first = exchange.control<CheckButton>(first_id);
    if (first == nullptr) return;
    const std::vector<CheckButton*> group = first->group();
    if (exchange.save_and_validate()) {
        index = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->check() != 0) {
                index = static_cast<int>(i);
                break;
            }
    } else {
        for (std::size_t i = 0; i < group.size(); ++i)
            group[i]->set_check(static_cast<int>(i) == index ? 1 : 0);
    }
}

// ---- the headless side of modal loops ----

ModalDriver set_modal_driver(ModalDriver driver) {
    ModalDriver previous = std::move(installed_driver());
    installed_driver() = std::move(driver);
    return previous;
}

std::vector<Dialog*> open_dialogs() {
    std::vector<Dialog*> open;
    for (Dialog* dialog : dialog_objects())
        if (dialog->is_created()) open.push_back(dialog);
    return open;
}

Dialog* running_modal_dialog() {
    const auto& stack = modal_stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if ((*it)->is_created() && !(*it)->has_ended()) return *it;
    return nullptr;
}

}  // namespace platform
