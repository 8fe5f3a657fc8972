#include "views/frame/scaled_bitmap.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "model/animation_model.h"
#include "model/module_state.h"
#include "platform/gl_surface.h"
#include "platform/message.h"
#include "platform/message_box.h"
#include "platform/view.h"
#include "resources/message_caption.h"
#include "resources/text_capture.h"

namespace kinor {

namespace {

// No side of the larger picture beyond this (the usual limit of a GL
// viewport and render buffer).
constexpr int largest_picture_side = 16384;

bool view_is_animating(platform::View& view) {
    std::string mode;
    if (view.send_message(view_report_message, static_cast<std::uintptr_t>(ViewReport::view_mode),
                          reinterpret_cast<std::intptr_t>(&mode)) != 1)
        return false;
    return mode == std::to_string(view_animation);
}

void set_picture_scale(platform::View& view, int scale) {
    view.send_message(view_request_message, static_cast<std::uintptr_t>(ViewRequest::picture_scale),
                      scale);
}

void resize_view_surface(platform::View& view, int width, int height) {
    view.send_message(platform::msg::size, 0, platform::pack_point(width, height));
}

bool english_ui() {
    const HostValues* host = host_values();
    return host == nullptr || host->english_ui != 0;
}

}  // namespace

void save_bitmap_at_factor(platform::View& view, int factor) {
    platform::GlSurface* surface = view.gl_surface();
    // While it animates Save Bitmap says why it saves nothing; without a
    // surface there is nothing to draw larger.
    if (surface == nullptr || view_is_animating(view)) {
        view.send_message(platform::msg::command, cmd::save_bitmap);
        return;
    }
    // Only a file chosen in Save Bitmap's dialog asks for the picture.
    std::string& save_path = module_state().capture.bitmap_save_path;
    save_path.clear();
    view.send_message(platform::msg::command, cmd::save_bitmap);
    if (save_path.empty()) return;

    const int shown_scale = std::clamp(module_state().picture_scale, 1, largest_picture_scale);
    const int scale = std::clamp(factor, 1, largest_picture_scale);
    const int shown_width = surface->width(), shown_height = surface->height();
    const int width = shown_width * scale / shown_scale;
    const int height = shown_height * scale / shown_scale;
    const bool fits = width >= 1 && height >= 1 && width <= largest_picture_side &&
                      height <= largest_picture_side;
    if (fits) {
        // The texts first: the scale's set-up keeps the window's size, the
        // size's set-up then draws them at the new one.
        set_picture_scale(view, scale);
        resize_view_surface(view, width, height);
    }
    surface = view.gl_surface();
    if (!fits || surface == nullptr || !surface->has_context() || surface->width() != width ||
        surface->height() != height) {
        set_picture_scale(view, shown_scale);
        resize_view_surface(view, shown_width, shown_height);
        char text[256];
        std::snprintf(text, sizeof text, text::scaled_bitmap_not_drawn.pick(english_ui()), width,
                      height, shown_width, shown_height);
        platform::message_box(&view, text, text::message_caption, platform::MessageIcon::warning);
        view.invalidate();
        return;
    }
    // The paint serves the request from the larger picture.
    view.invalidate();
    view.deliver_paint();
    set_picture_scale(view, shown_scale);
    resize_view_surface(view, shown_width, shown_height);
    view.invalidate();
}

}  // namespace kinor
