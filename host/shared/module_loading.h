// What both hosts share around the module: the application object that
// hands the host values to it, the animation toolbar the host supplies, and
// libkinor.so loaded from beside the program and initialised.
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "interface/host_application.h"
#include "platform/application.h"
#include "platform/backend.h"
#include "platform/deferred_delete.h"
#include "platform/resource_registry.h"
#include "platform/resource_types.h"

namespace kinor_hosts {

// The application object: it answers the module's request for the host values.
class HostValuesApp : public platform::Application {
  public:
    explicit HostValuesApp(const kinor::HostValues& initial) : values(initial) {}
    kinor::HostValues values;
    void* find_interface(const char* name) override;
};

// Toolbar 17000: the common view commands, then the display styles and
// colouring directions that have no menu item. Null for any other id.
const platform::ToolbarResource* find_animation_toolbar(int id);

// Loads libkinor.so from the program's folder (or from `folder` when it is
// not empty) and calls its init function. Returns the library handle (for
// dlclose), or null with the reason in error.
void* load_module(std::string& error, const std::string& folder = {});

// Ends a host's session in the one safe order: the application object, then
// the windows and the template, while the module's code is still loaded;
// then the module itself, the host's own resources and the backend.
template <class MainFrame>
void end_host_session(std::unique_ptr<HostValuesApp>& app, std::unique_ptr<MainFrame>& main,
                      void*& library, platform::ModuleRegistration& host_resources,
                      bool backend_installed) {
    app.reset();
    // Never throws: it also runs while an exception leaves the host.
    try {
        if (main) main->destroy_window();
        platform::collect_destroyed_objects();
    } catch (const std::bad_alloc&) {
        std::fputs("out of memory while closing the main window\n", stderr);
    }
    main.reset();
    if (library != nullptr) dlclose(library);
    library = nullptr;
    platform::unregister_module(host_resources);
    if (backend_installed) platform::install_backend(nullptr);
}

}  // namespace kinor_hosts
