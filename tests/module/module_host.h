// A minimal host for tests: the headless backend, an application object that
// offers kinor's host values, a main frame with its MDI client area and
// toolbar 17000, and libkinor.so loaded as a host loads it (dlopen) and
// unloaded after the test.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "interface/host_application.h"
#include "platform/deferred_delete.h"
#include "platform/doc_template.h"
#include "platform/document.h"
#include "platform/headless/headless_backend.h"
#include "platform/mdi.h"
#include "platform/resource_registry.h"
#include "platform/splitter.h"

namespace test_host {

inline constexpr unsigned toolbar_buttons[] = {32820, 32821, 0, 32831, 32832};
inline constexpr platform::ToolbarResource animation_toolbar{17000, toolbar_buttons};

class HostApp : public platform::Application {
  public:
    kinor::HostValues values;
    bool offer_values = true;
    void* find_interface(const char* name) override {
        return offer_values && std::strcmp(name, kinor::host_values_interface) == 0 ? &values
                                                                                    : nullptr;
    }
};

// The host's main frame handles the two host commands the module gates.
class HostFrame : public platform::MdiMainFrame {
  public:
    void on_host_command() {}
    static const platform::CommandTable<HostFrame> commands;
    PLATFORM_COMMAND_OVERRIDES(HostFrame, platform::MdiMainFrame, commands)
};
inline constexpr platform::CommandEntry<HostFrame> host_frame_commands[] = {
    {32919, 32919, &HostFrame::on_host_command},
    {32976, 32976, &HostFrame::on_host_command},
};
inline const platform::CommandTable<HostFrame> HostFrame::commands{host_frame_commands, {}};

inline std::string library_path() { return std::string(KINOR_BINARY_DIR) + "/bin/libkinor.so"; }

inline const char* class_name(const platform::Object* object) {
    return object != nullptr ? object->runtime_class()->class_name : "(null)";
}

class ModuleHost : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = &platform::headless::install_headless_backend();
        host_registration.module_name = "test host";
        host_registration.find_toolbar = [](int id) -> const platform::ToolbarResource* {
            return id == 17000 ? &animation_toolbar : nullptr;
        };
        platform::register_module(host_registration);
        app = std::make_unique<HostApp>();
        ASSERT_TRUE(main.create_main(platform::Rect::from_size(0, 0, 800, 600)));
        library = dlopen(library_path().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        init = reinterpret_cast<kinor::InitFunction>(dlsym(library, kinor::init_function_name));
        ASSERT_NE(init, nullptr);
    }
    void TearDown() override {
        app.reset();  // closes the windows and deletes the template while the code is loaded
        main.destroy_window();
        platform::collect_destroyed_objects();
        unload();
        platform::unregister_module(host_registration);
        platform::install_backend(nullptr);
    }
    void unload() {
        if (library != nullptr) dlclose(library);
        library = nullptr;
    }

    // InitkinorDLL, then one animation window through the template.
    platform::MdiChildFrame* open_window() {
        init();
        if (app->values.animation_template == nullptr) return nullptr;
        if (app->values.animation_template->open_new_document() == nullptr) return nullptr;
        return main.active_child();
    }
    static platform::StaticSplitter* splitter_of(platform::Window* frame) {
        platform::Window* w = frame->find_child(platform::first_pane_id);
        if (w == nullptr || !w->is_kind_of(&platform::StaticSplitter::class_info)) return nullptr;
        return static_cast<platform::StaticSplitter*>(w);
    }

    platform::headless::HeadlessBackend* backend = nullptr;
    platform::ModuleRegistration host_registration;
    std::unique_ptr<HostApp> app;
    HostFrame main;
    void* library = nullptr;
    kinor::InitFunction init = nullptr;
};

}  // namespace test_host
