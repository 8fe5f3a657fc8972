#include "host/shared/module_loading.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/program_folder.h"

namespace kinor_hosts {

void* HostValuesApp::find_interface(const char* name) {
    return std::strcmp(name, kinor::host_values_interface) == 0 ? &values : nullptr;
}

namespace {

constexpr unsigned animation_toolbar_buttons[] = {
    32816, 33994, 33993, 0,     32804, 32819, 32805, 32806, 32807, 32808, 0,     32820,
    32821, 32822, 32823, 32824, 32825, 32826, 32827, 32828, 32829, 0,     32831, 32832,
};
constexpr platform::ToolbarResource animation_toolbar{17000, animation_toolbar_buttons};

}  // namespace

const platform::ToolbarResource* find_animation_toolbar(int id) {
    return id == animation_toolbar.id ? &animation_toolbar : nullptr;
}

void* load_module(std::string& error) {
    const std::string library = platform::program_folder() + "/libkinor.so";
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
