// One animation window of the module on the headless backend, opened as
// kinor-render opens one: the host's application with its values, a main
// frame, InitkinorDLL, the window through the module's template, a model
// through Open Animation File. For the benches that time the view's own
// paths (OnDraw, Next Mode, Save Bitmap, Output AVI File).
#pragma once

#include <GL/gl.h>

#include <cstring>
#include <memory>
#include <string>

#include "host/shared/process_memory.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/deferred_delete.h"
#include "platform/doc_template.h"
#include "platform/gl_surface.h"
#include "platform/headless/headless_backend.h"
#include "platform/mdi.h"
#include "platform/resource_registry.h"
#include "platform/splitter.h"
#include "tests/support/view_arrangement.h"
#include "views/aniview/aniview.h"

extern "C" void InitkinorDLL() noexcept;

namespace view_bench {

class HostApp : public platform::Application {
  public:
    kinor::HostValues values;
    void* find_interface(const char* name) override {
        return std::strcmp(name, kinor::host_values_interface) == 0 ? &values : nullptr;
    }
};

class ViewHost {
  public:
    ViewHost() {
        kinor_hosts::keep_freed_memory_for_reuse();  // as the hosts do
        backend_ = &platform::headless::install_headless_backend();
        registration_.module_name = "view bench host";
        platform::register_module(registration_);
        app_ = std::make_unique<HostApp>();
        main_.create_main(platform::Rect::from_size(0, 0, 1600, 1200));
        app_->set_main_frame(&main_);
        app_->values.english_ui = 1;
        app_->values.colors = {0x00FFFFFF, 0x00400000, 0x0000FFFF, 0x00FF00FF, 0x0000FF00, 0};
    }
    ~ViewHost() {
        app_.reset();
        main_.destroy_window();
        platform::collect_destroyed_objects();
        platform::unregister_module(registration_);
        platform::install_backend(nullptr);
    }
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // The one window, its view width x height, with the model of `mdp_path`
    // opened; a later call opens another model in the same window (Open
    // Animation File again). Null when any step fails.
    kinor::ANIVIEW* open(const std::string& mdp_path, int width, int height) {
        if (view_ == nullptr && !open_window(width, height)) return nullptr;
        if (view_->client_rect().width() != width || view_->client_rect().height() != height)
            return nullptr;
        backend_->queue_file_dialog_answer(mdp_path);
        main_.execute_command(kinor::cmd::open_animation_file);
        backend_->pump();
        return view_->animation().node_count > 0 ? view_ : nullptr;
    }

    // A menu command, as the frame's menu or a script's `command` sends it.
    void command(unsigned id) {
        main_.execute_command(id);
        backend_->pump();
    }

    // One paint through OnDraw, finished (the rasteriser works behind the
    // calls until glFinish).
    void paint() {
        view_->invalidate();
        view_->update_window();
        finish();
    }

    void finish() {
        platform::GlSurface* surface = view_->gl_surface();
        if (surface != nullptr && surface->make_current()) {
            glFinish();
            surface->release_current();
        }
    }

    platform::headless::HeadlessBackend& backend() { return *backend_; }
    platform::MdiMainFrame& main() { return main_; }
    kinor::ANIVIEW* view() { return view_; }

  private:
    bool open_window(int width, int height) {
        InitkinorDLL();
        platform::DocTemplate* t = app_->values.animation_template;
        if (t == nullptr || t->open_new_document() == nullptr) return false;
        frame_ = main_.active_child();
        if (frame_ == nullptr) return false;
        platform::Window* w = frame_->find_child(platform::first_pane_id);
        if (w == nullptr || !w->is_kind_of(&platform::StaticSplitter::class_info)) return false;
        platform::Window* pane = static_cast<platform::StaticSplitter*>(w)->pane(0, 1);
        if (pane == nullptr || !pane->is_kind_of(&kinor::ANIVIEW::class_info)) return false;
        view_ = static_cast<kinor::ANIVIEW*>(pane);
        backend_->pump();
        const int extra_w = frame_->client_rect().width() - view_->client_rect().width();
        const int extra_h = frame_->client_rect().height() - view_->client_rect().height();
        main_.move_window(platform::Rect::from_size(0, 0, width + extra_w, height + extra_h));
        frame_->move_window(main_.mdi_client().client_rect());
        return true;
    }

    platform::headless::HeadlessBackend* backend_ = nullptr;
    platform::ModuleRegistration registration_;
    std::unique_ptr<HostApp> app_;
    platform::MdiMainFrame main_;
    platform::MdiChildFrame* frame_ = nullptr;
    kinor::ANIVIEW* view_ = nullptr;
};

}  // namespace view_bench
