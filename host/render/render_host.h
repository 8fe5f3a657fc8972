// The headless host: the host values, the application object that hands
// them to the module, a main frame with its MDI client area and toolbar,
// libkinor.so loaded beside the program, and the one animation window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/render/options.h"
#include "platform/headless/headless_backend.h"
#include "platform/mdi.h"
#include "platform/resource_registry.h"

namespace kinor_hosts {
class HostValuesApp;
}

namespace kinor_hosts::render {

class RenderMainFrame;

class RenderHost {
  public:
    explicit RenderHost(const Options& options);
    ~RenderHost();
    RenderHost(const RenderHost&) = delete;
    RenderHost& operator=(const RenderHost&) = delete;

    // Loads the module, calls InitkinorDLL and opens the animation window at
    // the requested view size. False with the reason when any step failed.
    bool start(std::string& error);

    platform::headless::HeadlessBackend& backend() { return *backend_; }
    platform::MdiMainFrame& main_frame();
    kinor::HostValues& values();
    // The animation window's frame and its animation view (pane (0, 1)).
    platform::MdiChildFrame* frame() const;
    platform::View* animation_view() const;

    // Where the actions' printed lines go (standard output unless a
    // printer was set; the Python module keeps them).
    void print(const std::string& text);
    void set_printer(std::function<void(const std::string&)> printer) {
        printer_ = std::move(printer);
    }

    // Gives the animation view a client area of width x height.
    bool resize_view(int width, int height, std::string& error);

  private:
    Options options_;
    platform::headless::HeadlessBackend* backend_ = nullptr;
    platform::ModuleRegistration host_resources_;
    std::unique_ptr<kinor_hosts::HostValuesApp> app_;
    std::unique_ptr<RenderMainFrame> main_;
    void* library_ = nullptr;
    std::function<void(const std::string&)> printer_;
    platform::WindowId frame_id_ = 0;
};

}  // namespace kinor_hosts::render
