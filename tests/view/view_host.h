// A host for the view's tests: the headless backend, an application that
// offers the host values, a main frame with its MDI client and toolbar
// 17000, and one animation window opened through the module's template.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "interface/host_application.h"
#include "platform/deferred_delete.h"
#include "platform/doc_template.h"
#include "platform/headless/headless_backend.h"
#include "platform/mdi.h"
#include "platform/resource_registry.h"
#include "platform/splitter.h"
#include "views/aniview/aniview.h"

extern "C" void InitkinorDLL() noexcept;

namespace view_test {

namespace fs = std::filesystem;

inline constexpr unsigned toolbar_buttons[] = {32820, 32821, 0, 32831, 32832};
inline constexpr platform::ToolbarResource animation_toolbar{17000, toolbar_buttons};

inline const fs::path examples = fs::path(KINOR_SOURCE_DIR) / "examples";

class HostApp : public platform::Application {
  public:
    kinor::HostValues values;
    void* find_interface(const char* name) override {
        return std::strcmp(name, kinor::host_values_interface) == 0 ? &values : nullptr;
    }
};

class ViewHost : public ::testing::Test {
  protected:
    void SetUp() override {
        backend = &platform::headless::install_headless_backend();
        registration.module_name = "view test host";
        registration.find_toolbar = [](int id) -> const platform::ToolbarResource* {
            return id == 17000 ? &animation_toolbar : nullptr;
        };
        platform::register_module(registration);
        app = std::make_unique<HostApp>();
        ASSERT_TRUE(main.create_main(platform::Rect::from_size(0, 0, 1000, 600)));
        app->set_main_frame(&main);
        app->values.english_ui = 1;
    }
    void TearDown() override {
        app.reset();
        main.destroy_window();
        platform::collect_destroyed_objects();
        platform::unregister_module(registration);
        platform::install_backend(nullptr);
    }

    // The host's test: folder, test name and number.
    void host_test(const fs::path& folder, const std::string& name,
                   const std::string& number = "") {
        app->values.project_folder = folder.string();
        app->values.test_name = name;
        app->values.test_number = number;
    }

    // InitkinorDLL and one animation window; the view of pane (0, 1).
    kinor::ANIVIEW* open_window() {
        InitkinorDLL();
        platform::DocTemplate* t = app->values.animation_template;
        if (t == nullptr || t->open_new_document() == nullptr) return nullptr;
        frame = main.active_child();
        if (frame == nullptr) return nullptr;
        platform::Window* w = frame->find_child(platform::first_pane_id);
        if (w == nullptr || !w->is_kind_of(&platform::StaticSplitter::class_info)) return nullptr;
        platform::Window* pane = static_cast<platform::StaticSplitter*>(w)->pane(0, 1);
        if (pane == nullptr || !pane->is_kind_of(&kinor::ANIVIEW::class_info)) return nullptr;
        backend->pump();
        return static_cast<kinor::ANIVIEW*>(pane);
    }

    bool has_swing_timer(const kinor::ANIVIEW& view) const {
        return backend->has_timer(view.id(), 1);
    }

    platform::headless::HeadlessBackend* backend = nullptr;
    platform::ModuleRegistration registration;
    std::unique_ptr<HostApp> app;
    platform::MdiMainFrame main;
    platform::MdiChildFrame* frame = nullptr;
};

}  // namespace view_test
