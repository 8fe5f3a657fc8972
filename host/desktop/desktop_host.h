// The desktop host: the host values from the settings file, the application
// object that hands them to the module, the main frame with its MDI area,
// menu bar and toolbar 17000, and libkinor.so loaded beside the program.
#pragma once

#include <QSettings>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/display_state.h"
#include "host/desktop/host_options.h"
#include "interface/host_application.h"
#include "platform/mdi.h"
#include "platform/qt/qt_backend.h"
#include "platform/resource_registry.h"

namespace kinor_hosts {
class HostValuesApp;
}

namespace kinor_hosts::desktop {

class HostMainFrame;

class DesktopHost {
  public:
    explicit DesktopHost(const Options& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Installs the Qt backend, reads the settings, shows the main window,
    // loads the module and opens the first animation window. False with the
    // reason when a step failed.
    bool start(std::string& error);
    // Opens another animation window through the module's template.
    bool open_animation_window();
    // Closes every window, writes the settings back and ends the event loop.
    void quit();

    platform::qt::QtBackend& backend() { return *backend_; }
    platform::MdiMainFrame* main_frame() const;
    kinor::HostValues& values();
    // The active animation window's child frame, or null.
    platform::MdiChildFrame* active_frame() const;

    // Opens the model file as Open Animation File with it chosen in its
    // dialog (in a new animation window when none is active).
    void open_model(const std::string& path);
    // The active window's modes compared with those of `path`, as Verify >
    // Compare With... with that file chosen.
    void compare_with(const std::string& path);
    // A model whose structure was read: first among the recent files.
    void note_opened_file(const std::string& path);
    const std::vector<std::string>& recent_files() const { return recent_files_; }

  private:
    // Model files dropped on the window open as File > Open would.
    void accept_dropped_models();
    // Asks the new animation view for texts and marks at the screen's pixel
    // ratio (whole, 1 to 4), so that they keep their size in device pixels.
    void use_screen_picture_scale();
    int picture_scale_ = 1;        // the scale the module was last asked for
    bool screen_watched_ = false;  // screen changes of the main window call it again
    Options options_;
    platform::qt::QtBackend* backend_ = nullptr;
    std::unique_ptr<QSettings> settings_;
    platform::ModuleRegistration host_resources_;
    std::unique_ptr<kinor_hosts::HostValuesApp> app_;
    std::unique_ptr<HostMainFrame> main_;
    void* library_ = nullptr;
    bool quitting_ = false;
    std::vector<std::string> recent_files_;
    // The display state of the last run, given to the first model opened.
    DisplayState saved_display_;
    bool display_restored_ = false;

    // Opens a recent file, or takes it off the list with a message when gone.
    void open_recent_file(const std::string& path);
    // The File menu's Recent Files follow the list; the settings keep it.
    void show_recent_files();
    // The active animation view's display state into the settings; kept as
    // it was when no model was opened in this run.
    void save_display();
};

}  // namespace kinor_hosts::desktop
