// What both hosts share around the module: the application object that
// hands the host values to it, the animation toolbar the host supplies, and
// libkinor.so loaded from beside the program and initialised.
#pragma once

#include <string>

#include "module/host_application.h"
#include "platform/application.h"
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

// Loads libkinor.so from the program's folder and calls its init function.
// Returns the library handle (for dlclose), or null with the reason in error.
void* load_module(std::string& error);

}  // namespace kinor_hosts
