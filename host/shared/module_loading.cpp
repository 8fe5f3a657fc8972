#include "host/shared/module_loading.h"

#include <dlfcn.h>

#include <cstring>

#include "interface/command_ids.h"
#include "platform/program_folder.h"

namespace kinor_hosts {

void* HostValuesApp::find_interface(const char* name) {
    return std::strcmp(name, kinor::host_values_interface) == 0 ? &values : nullptr;
}

namespace {

namespace cmd = kinor::cmd;
constexpr unsigned separator = 0;
constexpr unsigned display_style(int style) {
    return cmd::display_style_first + static_cast<unsigned>(style);
}

constexpr unsigned animation_toolbar_buttons[] = {
    cmd::open_animation_file,
    cmd::save_bitmap,
    cmd::copy_graph,
    separator,
    cmd::next_mode,
    cmd::previous_mode,
    cmd::increase_amplitude,
    cmd::decrease_amplitude,
    cmd::increase_speed,
    cmd::decrease_speed,
    separator,
    display_style(0),
    display_style(1),
    display_style(2),
    display_style(3),
    display_style(4),
    display_style(5),
    display_style(6),
    display_style(7),
    display_style(8),
    display_style(9),
    separator,
    cmd::color_two_direction,
    cmd::color_one_direction,
    separator,
    cmd::view_front,
    cmd::view_top,
    cmd::view_isometric,
    cmd::fit_all,
};
constexpr platform::ToolbarResource animation_toolbar{kinor::res::animation_toolbar,
                                                      animation_toolbar_buttons};

}  // namespace

const platform::ToolbarResource* find_animation_toolbar(int id) {
    return id == animation_toolbar.id ? &animation_toolbar : nullptr;
}

void* load_module(std::string& error, const std::string& folder) {
    const std::string library =
        (folder.empty() ? platform::program_folder() : folder) + "/libkinor.so";
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = "cannot load " + library + ": " + (why != nullptr ? why : "unknown reason");
        return nullptr;
    }
    auto init = reinterpret_cast<kinor::InitFunction>(dlsym(handle, kinor::init_function_name));
    if (init == nullptr) {
        error = library + " has no " + kinor::init_function_name;
        dlclose(handle);
        return nullptr;
    }
    init();
    return handle;
}

}  // namespace kinor_hosts
