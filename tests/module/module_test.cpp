// The module as a host sees it: loading registers its resources and classes,
// InitkinorDLL makes the template in the host's language, a window from the
// template has the frame, the splitter and both panes; unloading
// unregisters.
#include <string>

#include "platform/menu.h"
#include "tests/module/module_host.h"
#include "tests/support/command_output.h"

namespace {

using test_host::class_name;

class Module : public test_host::ModuleHost {};

TEST_F(Module, LoadingRegistersTheModuleAndUnloadingForgetsIt) {
    EXPECT_TRUE(platform::is_module_registered("kinor"));
    for (const char* name : {"CModalDoc", "CANIFRM", "CLockSplitter", "ANIVIEW", "CParaView"})
        EXPECT_NE(platform::find_runtime_class(name), nullptr) << name;
    EXPECT_NE(platform::find_menu_resource(130), nullptr);
    EXPECT_NE(platform::find_accelerator_resource(131), nullptr);
    EXPECT_NE(platform::find_dialog_resource(1001), nullptr);
    app.reset();
    unload();
    EXPECT_FALSE(platform::is_module_registered("kinor"));
    EXPECT_EQ(platform::find_menu_resource(130), nullptr);
}

TEST_F(Module, TemplateTakesTheMenuOfTheHostLanguage) {
    struct Case {
        int english_ui;
        int resource;
        const char* first_popup;
        const char* help_item;
    };
    const Case cases[] = {
        {1, 131, "File(&F)", "Help Topics(&H)"},
        {7, 131, "File(&F)", "Help Topics(&H)"},  // any nonzero value is English
        {0, 130, "文件(&F)", "帮助主题(&H)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english_ui);
        app.reset();  // one application at a time
        app = std::make_unique<test_host::HostApp>();
        app->set_main_frame(&main);
        app->values.english_ui = c.english_ui;
        init();
        platform::DocTemplate* t = app->values.animation_template;
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(app->doc_templates().size(), 1u);
        EXPECT_EQ(app->doc_templates()[0].get(), t);
        EXPECT_EQ(t->resource_id(), c.resource);
        ASSERT_NE(t->menu(), nullptr);
        EXPECT_EQ(t->menu()->popups().at(0).text, c.first_popup);
        ASSERT_NE(t->menu()->find(57667), nullptr);
        EXPECT_EQ(t->menu()->find(57667)->text, c.help_item);
        ASSERT_NE(t->accelerators(), nullptr);
        EXPECT_EQ(t->accelerators()->translate({'O', platform::modifier_control, true}), 32816u);
        EXPECT_STREQ(t->document_class()->class_name, "CModalDoc");
        EXPECT_STREQ(t->frame_class()->class_name, "CANIFRM");
        EXPECT_STREQ(t->view_class()->class_name, "ANIVIEW");
    }
}

TEST_F(Module, WithoutHostValuesInitDoesNothing) {
    app->offer_values = false;
    init();
    EXPECT_TRUE(app->doc_templates().empty());
    EXPECT_EQ(app->values.animation_template, nullptr);
}

TEST_F(Module, WindowHasFrameSplitterAndBothPanesWithTheViewActiveAndFocused) {
    platform::MdiChildFrame* frame = open_window();
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(class_name(frame), "CANIFRM");
    ASSERT_EQ(app->values.animation_template->documents().size(), 1u);
    EXPECT_STREQ(class_name(app->values.animation_template->documents()[0].get()), "CModalDoc");
    platform::StaticSplitter* splitter = splitter_of(frame);
    ASSERT_NE(splitter, nullptr);
    EXPECT_STREQ(class_name(splitter), "CLockSplitter");
    EXPECT_EQ(splitter->row_count(), 1);
    EXPECT_EQ(splitter->column_count(), 2);
    EXPECT_STREQ(class_name(splitter->pane(0, 0)), "CParaView");
    EXPECT_STREQ(class_name(splitter->pane(0, 1)), "ANIVIEW");
    EXPECT_EQ(frame->active_view(), splitter->pane(0, 1));
    EXPECT_TRUE(splitter->pane(0, 1)->has_focus());
    EXPECT_EQ(main.menu_bar(), app->values.animation_template->menu());
}

TEST_F(Module, ExportsOnlyInitkinorDLL) {
    const std::string command = "nm -D --defined-only " + test_host::library_path();
    int status = -1;
    const std::string listing = kinor_test::command_output(command, &status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(listing.find(" T InitkinorDLL\n"), std::string::npos) << listing;
    // None of the module's own C++ symbols leaks out (they all live in
    // namespace kinor, mangled as "5kinor").
    EXPECT_EQ(listing.find("5kinor"), std::string::npos) << listing;
}

}  // namespace
