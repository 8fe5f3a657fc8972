// The animation view's GL surface: made with the window, set up again from
// scratch on every size change, and kept from erasing the background the
// paint covers anyway. The set-up itself is surface_setup.h.
#include <new>
#include <string>

#include "platform/gl_surface.h"
#include "platform/message_box.h"
#include "resources/message_caption.h"
#include "resources/text_surface.h"
#include "views/aniview/aniview.h"
#include "views/aniview/surface_setup.h"
#include "views/dialogs/function_dlg.h"

namespace kinor {

bool ANIVIEW::PreCreateWindow(platform::CreateStruct& create) {
    // GL drawing into a child window must not spill over its neighbours.
    create.style |= platform::style_clip_children | platform::style_clip_siblings;
    return platform::View::PreCreateWindow(create);
}

void ANIVIEW::OnSize(int width, int height) {
    platform::View::OnSize(width, height);
    setup_surface(width, height);
    // A new size needs a new swing: the next paint reloads and restarts.
    request_restart();
}

void ANIVIEW::setup_surface(int width, int height) {
    const auto report = [this](const char* text) {
        platform::message_box(this, text, text::message_caption, platform::MessageIcon::error);
    };
    try {
        if (gl_surface() == nullptr) {
            std::string why;
            std::unique_ptr<platform::GlSurface> surface =
                platform::create_gl_surface(width, height, &why);
            if (!surface) {
                // Without a surface there is no context either.
                report(text::rendering_context_not_created.english);
                return;
            }
            attach_gl_surface(std::move(surface));
        }
        const SurfaceSetup setup =
            kinor::setup_surface(*gl_surface(), model, width, height, report, english_ui());
        has_palette = setup.palette.has_value();
        // Every paint makes the context current again.
        gl_surface()->release_current();
    } catch (const std::bad_alloc&) {
        // Out of memory: the view keeps whatever surface it had.
    }
}

std::intptr_t ANIVIEW::OnEraseBkgnd(std::uintptr_t /*w*/, std::intptr_t /*l*/) {
    // The paint covers the whole view; erasing first would only flicker.
    if (gl_surface() != nullptr && gl_surface()->has_context()) return 1;
    return 0;
}

void ANIVIEW::OnInitialUpdate() {
    platform::View::OnInitialUpdate();
    // The window has no background brush of its own: OnEraseBkgnd decides.
    dragging = false;
    // One delayed repaint once the frame has settled (OnTimer).
    set_timer(first_repaint_timer_id, static_cast<unsigned>(first_repaint_delay_ms));
}

void ANIVIEW::OnDestroy() {
    // The plane dialog is a top-level window editing this view's planes:
    // it must not outlive the view's window.
    close_plane_dialog_now();
    // So is the function view.
    if (function_dialog) function_dialog->destroy_window();
    // The context goes with the surface right after this handler.
    if (gl_surface() != nullptr) gl_surface()->release_current();
    platform::View::OnDestroy();
}

}  // namespace kinor
