#include "platform/mdi.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/doc_template.h"

namespace platform {

PLATFORM_IMPLEMENT_RUNTIME_CLASS(MdiChildFrame, FrameWindow);
PLATFORM_IMPLEMENT_RUNTIME_CLASS(MdiMainFrame, FrameWindow);

// ---- child frame ----

bool MdiChildFrame::load_child_frame(int resource_id, MdiMainFrame& main, CreateContext* context) {
    main_ = &main;
    return load_frame(resource_id, &main.mdi_client(), main.mdi_client().client_rect(), context);
}

MdiMainFrame* MdiChildFrame::mdi_frame() const { return main_; }

const AcceleratorTable* MdiChildFrame::accelerators() const {
    return template_ != nullptr ? template_->accelerators() : nullptr;
}

void MdiChildFrame::ActivateFrame() {
    show(true);
    if (main_ != nullptr)
        main_->mdi_activate(this);
    else
        OnMDIActivate(true);
}

void MdiChildFrame::OnMDIActivate(bool active) {
    if (!active) return;
    if (View* view = active_view()) view->set_focus();
    const std::vector<Window*> children = this->children();
    for (Window* child : children) child->send_message(msg::child_activate);
}

void MdiChildFrame::OnDestroy() {
    if (main_ != nullptr) main_->child_destroyed(this);
}

// ---- main frame ----

bool MdiMainFrame::create_main(const Rect& rect) {
    if (!create(nullptr, rect, 0, true)) return false;
    if (!client_.create(this, client_rect(), 0, true)) {
        destroy_window();
        return false;
    }
    if (Application* app = current_application()) app->set_main_frame(this);
    return true;
}

void MdiMainFrame::OnSize(int width, int height) {
    if (client_.is_created()) client_.move_window(Rect::from_size(0, 0, width, height));
}

void MdiMainFrame::recalc_layout(bool notify) {
    (void)notify;
    ++layout_count_;
    client_.move_window(client_rect());
}

MdiChildFrame* MdiMainFrame::active_child() const {
    Window* w = find_window(active_child_);
    return w != nullptr ? static_cast<MdiChildFrame*>(w->as_frame()) : nullptr;
}

void MdiMainFrame::mdi_activate(MdiChildFrame* child) {
    MdiChildFrame* previous = active_child();
    active_child_ = child != nullptr ? child->id() : 0;
    if (previous != nullptr && previous != child) previous->OnMDIActivate(false);
    if (child != nullptr) child->OnMDIActivate(true);
}

void MdiMainFrame::child_destroyed(MdiChildFrame* child) {
    if (child->id() != active_child_) return;
    active_child_ = 0;
    // The most recently made remaining child becomes active.
    for (MdiChildFrame* other : child_frames())
        if (other != child) active_child_ = other->id();
    if (MdiChildFrame* next = active_child()) next->OnMDIActivate(true);
}

std::vector<MdiChildFrame*> MdiMainFrame::child_frames() const {
    std::vector<MdiChildFrame*> frames;
    for (Window* w : client_.children())
        if (FrameWindow* f = w->as_frame())
            if (f->is_kind_of(&MdiChildFrame::class_info))
                frames.push_back(static_cast<MdiChildFrame*>(f));
    return frames;
}

Menu* MdiMainFrame::menu_bar() {
    if (MdiChildFrame* child = active_child())
        if (DocTemplate* t = child->doc_template())
            if (Menu* menu = t->menu()) return menu;
    return has_default_menu_ ? &default_menu_ : nullptr;
}

void MdiMainFrame::update_menu_bar() {
    Menu* menu = menu_bar();
    if (menu == nullptr) return;
    for (const MenuItem* item : menu->items()) {
        const CommandUpdate state = query_command(item->command);
        menu->enable(item->command, state.enabled());
        if (state.check_set()) menu->check(item->command, state.checked());
    }
}

View* MdiMainFrame::active_document_view() const {
    MdiChildFrame* child = active_child();
    return child != nullptr ? child->active_view() : nullptr;
}

bool MdiMainFrame::route_command(unsigned id) {
    if (MdiChildFrame* child = active_child())
        if (child->route_command(id)) return true;
    if (on_command(id)) return true;
    Application* app = current_application();
    return app != nullptr && app->on_command(id);
}

void MdiMainFrame::route_update(CommandUpdate& update) {
    if (MdiChildFrame* child = active_child()) {
        child->route_update(update);
        if (update.enable_set()) return;
    }
    if (on_update_command(update) && update.enable_set()) return;
    if (Application* app = current_application()) app->on_update_command(update);
}

bool MdiMainFrame::route_has_handler(unsigned id) {
    if (MdiChildFrame* child = active_child())
        if (child->route_has_handler(id)) return true;
    if (has_command_handler(id)) return true;
    Application* app = current_application();
    return app != nullptr && app->has_command_handler(id);
}

bool MdiMainFrame::translate_accelerator(const KeyStroke& stroke) {
    if (MdiChildFrame* child = active_child()) {
        const AcceleratorTable* table = child->accelerators();
        if (table != nullptr)
            if (const std::optional<unsigned> command = table->translate(stroke)) {
                execute_command(*command);
                return true;
            }
    }
    return FrameWindow::translate_accelerator(stroke);
}

}  // namespace platform
