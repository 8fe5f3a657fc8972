#include "host/render/render_host.h"

#include <dlfcn.h>

#include <cstdio>

#include "host/shared/module_loading.h"
#include "host/shared/window_limits.h"
#include "interface/command_ids.h"
#include "platform/deferred_delete.h"
#include "platform/doc_template.h"
#include "platform/headless/page_recorder.h"
#include "platform/splitter.h"

namespace kinor_hosts::render {

// The main frame: the host's own menu commands that kinor-render accepts
// and ignores (the module gates two of them).
class RenderMainFrame : public platform::MdiMainFrame {
  public:
    void on_host_command() {}
    static const platform::CommandTable<RenderMainFrame> commands;
    PLATFORM_COMMAND_OVERRIDES(RenderMainFrame, platform::MdiMainFrame, commands)
};

namespace {

constexpr platform::CommandEntry<RenderMainFrame> host_commands[] = {
    {kinor::cmd::strain_modal, kinor::cmd::strain_modal, &RenderMainFrame::on_host_command},
    {kinor::cmd::efdd, kinor::cmd::efdd, &RenderMainFrame::on_host_command},
    {kinor::cmd::window_tile, kinor::cmd::window_tile, &RenderMainFrame::on_host_command},
};

// Cursor 167, which the host supplies: the hand the animation view shows
// while the model is dragged round.
constexpr platform::CursorResource drag_cursor{167, "hand", 8, 8};

const platform::CursorResource* find_host_cursor(int id) {
    return id == drag_cursor.id ? &drag_cursor : nullptr;
}

}  // namespace

const platform::CommandTable<RenderMainFrame> RenderMainFrame::commands{host_commands, {}};

RenderHost::RenderHost(const Options& options) : options_(options) {}

RenderHost::~RenderHost() {
    kinor_hosts::end_host_session(app_, main_, library_, host_resources_, backend_ != nullptr);
}

platform::MdiMainFrame& RenderHost::main_frame() { return *main_; }
kinor::HostValues& RenderHost::values() { return app_->values; }

platform::MdiChildFrame* RenderHost::frame() const {
    platform::Window* w = platform::find_window(frame_id_);
    return w != nullptr ? static_cast<platform::MdiChildFrame*>(w->as_frame()) : nullptr;
}

platform::View* RenderHost::animation_view() const {
    platform::MdiChildFrame* f = frame();
    if (f == nullptr) return nullptr;
    platform::Window* splitter = f->find_child(platform::first_pane_id);
    if (splitter == nullptr || !splitter->is_kind_of(&platform::StaticSplitter::class_info))
        return nullptr;
    platform::Window* pane = static_cast<platform::StaticSplitter*>(splitter)->pane(0, 1);
    return pane != nullptr ? pane->as_view() : nullptr;
}

bool RenderHost::start(std::string& error) {
    backend_ = &platform::headless::install_headless_backend();
    platform::headless::install_page_recorder();
    host_resources_.module_name = "kinor-render";
    host_resources_.find_toolbar = &kinor_hosts::find_animation_toolbar;
    host_resources_.find_cursor = &find_host_cursor;
    platform::register_module(host_resources_);

    app_ = std::make_unique<kinor_hosts::HostValuesApp>(options_.host);
    main_ = std::make_unique<RenderMainFrame>();
    // Room for the view's size beside the panel; resize_view makes it exact.
    if (!main_->create_main(
            platform::Rect::from_size(0, 0, options_.width + 200, options_.height))) {
        error = "cannot create the main frame";
        return false;
    }

    library_ = kinor_hosts::load_module(error, options_.module_folder);
    if (library_ == nullptr) return false;
    platform::DocTemplate* doc_template = app_->values.animation_template;
    if (doc_template == nullptr) {
        error = "the module made no animation template";
        return false;
    }
    if (doc_template->open_new_document() == nullptr || main_->active_child() == nullptr) {
        error = "cannot open the animation window";
        return false;
    }
    frame_id_ = main_->active_child()->id();
    if (animation_view() == nullptr) {
        error = "the animation window has no animation view";
        return false;
    }
    if (options_.scale > 1)
        animation_view()->send_message(
            kinor::view_request_message,
            static_cast<std::uintptr_t>(kinor::ViewRequest::picture_scale), options_.scale);
    if (!resize_view(options_.width * options_.scale, options_.height * options_.scale, error))
        return false;
    if (options_.host_open)
        animation_view()->send_message(kinor::view_request_message,
                                       static_cast<std::uintptr_t>(kinor::ViewRequest::host_open),
                                       1);
    // The window is on screen: its first paint and whatever it posted.
    backend_->pump();
    return true;
}

void RenderHost::print(const std::string& text) {
    if (printer_) {
        printer_(text);
        return;
    }
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

bool RenderHost::resize_view(int width, int height, std::string& error) {
    platform::View* view = animation_view();
    platform::MdiChildFrame* f = frame();
    if (view == nullptr || f == nullptr) {
        error = "there is no animation window";
        return false;
    }
    if (width < 1 || height < 1 || width > largest_window_side || height > largest_window_side) {
        error = "the view size must be 1 to " + std::to_string(largest_window_side) +
                " pixels each way";
        return false;
    }
    // What the frame spends beside the view (the panel and the bar) stays.
    const int extra_w = f->client_rect().width() - view->client_rect().width();
    const int extra_h = f->client_rect().height() - view->client_rect().height();
    main_->move_window(platform::Rect::from_size(0, 0, width + extra_w, height + extra_h));
    // A maximised child follows the client area, as on a desktop.
    f->move_window(main_->mdi_client().client_rect());
    if (view->client_rect().width() != width || view->client_rect().height() != height) {
        error =
            "the view could not be given " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    return true;
}

}  // namespace kinor_hosts::render
