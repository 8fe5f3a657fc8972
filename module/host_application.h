// The host application interface: the values a host supplies to kinor and
// the values kinor writes back. A host includes this header (and dlopens
// libkinor.so); it keeps one HostValues object alive in its application
// object and hands it out from Application::find_interface under
// host_values_interface. The module looks it up afresh every time it needs
// a value, so whatever the host changes in between is seen at once.
//
// Both sides are built with the same compiler and standard library (the
// same build), so the struct's standard-library members are shared as they
// are. The interface name carries a version: a change of the struct's
// layout changes the name, and a host built against another layout is not
// found rather than misread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/application.h"

namespace platform {
class DocTemplate;
}

namespace kinor {

inline constexpr char host_values_interface[] = "kinor.host_values/1";
// Name of the one exported function, called once after loading; takes
// nothing and returns nothing.
inline constexpr char init_function_name[] = "InitkinorDLL";
using InitFunction = void (*)();

struct HostValues {
    int english_ui = 1;              // nonzero: English texts and menu 131; 0: Chinese, menu 130
    int demo_mode = 0;               // nonzero: Open Animation File keeps to the demonstration
    int efdd_enabled = 1;            // 0 disables command 32976
    int strain_modal_enabled = 1;    // 0 disables command 32919
    platform::DocTemplate* animation_template = nullptr;  // written by InitkinorDLL
    int hide_parameter_panel = 0;    // nonzero: the panel's column has width 0
    std::array<std::uint32_t, 6> colors{};  // 0x00BBGGRR; entry 1 is the background
    std::string test_name;
    std::string test_number;
    std::string project_folder;
    std::string preset_base_name;
    std::string preset_folder;
    int temperature_count = 0;                // written by the module
    std::vector<double> temperature_values;   // written by the module, replaced by each scan
    int published_x_angle = 0, published_y_angle = 0, published_z_angle = 0;  // degrees
    int saved_x_angle = 0, saved_y_angle = 0, saved_z_angle = 0;              // degrees
};

// The running host's values, or null when no application runs or it
// offers none.
inline HostValues* host_values() {
    platform::Application* app = platform::current_application();
    if (app == nullptr) return nullptr;
    return static_cast<HostValues*>(app->find_interface(host_values_interface));
}

}  // namespace kinor
