// The document/view framework: resources found through the registry, a
// template opening a document in a child frame with a static splitter, the
// main frame's routing, and closing.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "headless_fixture.h"
#include "platform/application.h"
#include "platform/controls.h"
#include "platform/doc_template.h"
#include "platform/document.h"
#include "platform/mdi.h"
#include "platform/resource_registry.h"
#include "platform/splitter.h"

namespace {

using namespace platform;

int g_live_documents = 0;
std::vector<std::string> g_log;

class TDoc : public Document {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    TDoc() { ++g_live_documents; }
    ~TDoc() override { --g_live_documents; }
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(TDoc, Document);

class TView : public View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    int initial_updates = 0;
    void OnInitialUpdate() override { ++initial_updates; }
    void on_open() { g_log.push_back("view open"); }
    static const CommandTable<TView> commands;
    PLATFORM_COMMAND_OVERRIDES(TView, View, commands)
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(TView, View);
constexpr CommandEntry<TView> tview_commands[] = {{10, 10, &TView::on_open}};
const CommandTable<TView> TView::commands{tview_commands, {}};

class TPanel : public View {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(TPanel, View);

bool g_fail_client = false;

class TChildFrame : public MdiChildFrame {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    StaticSplitter splitter;
    bool OnCreateClient(CreateContext& context) override {
        if (g_fail_client) return false;
        if (!splitter.create_static(this, 1, 2)) return false;
        if (!splitter.create_view(0, 0, &TPanel::class_info, {0, 0}, context)) return false;
        if (!splitter.create_view(0, 1, &TView::class_info, {0, 0}, context)) return false;
        splitter.set_column_info(0, 50, 0);
        return true;
    }
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(TChildFrame, MdiChildFrame);

class TMainFrame : public MdiMainFrame {
  public:
    void on_host() { g_log.push_back("main host"); }
    static const CommandTable<TMainFrame> commands;
    PLATFORM_COMMAND_OVERRIDES(TMainFrame, MdiMainFrame, commands)
};
constexpr CommandEntry<TMainFrame> main_commands[] = {{20, 20, &TMainFrame::on_host}};
const CommandTable<TMainFrame> TMainFrame::commands{main_commands, {}};

class TApp : public Application {
  public:
    void on_app() { g_log.push_back("app"); }
    static const CommandTable<TApp> commands;
    PLATFORM_COMMAND_OVERRIDES(TApp, Application, commands)
};
constexpr CommandEntry<TApp> app_commands[] = {{30, 30, &TApp::on_app}};
const CommandTable<TApp> TApp::commands{app_commands, {}};

// Resources of a pretend module.
constexpr MenuEntry menu_entries[] = {{MenuEntryKind::popup_begin, 0, "File"},
                                      {MenuEntryKind::item, 10, "Open"},
                                      {MenuEntryKind::popup_end, 0, nullptr}};
constexpr MenuResource menu_500{500, menu_entries};
constexpr AcceleratorEntry accel_entries[] = {{accel_virtkey | accel_control, 'O', 10}};
constexpr AcceleratorResource accels_500{500, accel_entries};
// A 1 x 1 and a 2 x 2 picture for icon 500.
constexpr std::uint32_t icon_pixels_1[] = {0xFF0000FF};
constexpr std::uint32_t icon_pixels_2[] = {0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
constexpr IconImage icon_images[] = {{1, icon_pixels_1}, {2, icon_pixels_2}};
constexpr IconResource icon_500{500, icon_images};
const MenuResource* find_menu(int id) { return id == 500 ? &menu_500 : nullptr; }
const AcceleratorResource* find_accels(int id) { return id == 500 ? &accels_500 : nullptr; }
const RuntimeClass* const module_classes[] = {&TDoc::class_info, &TChildFrame::class_info,
                                              &TView::class_info};

class Framework : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_log.clear();
        g_fail_client = false;
        module.module_name = "pretend";
        module.find_menu = &find_menu;
        module.find_accelerators = &find_accels;
        module.classes = module_classes;
        module.find_icon = [](int id) { return id == 500 ? &icon_500 : nullptr; };
        register_module(module);
        app = std::make_unique<TApp>();
        ASSERT_TRUE(main.create_main(Rect::from_size(0, 0, 400, 300)));
        doc_template = app->add_doc_template(std::make_unique<DocTemplate>(
            500, &TDoc::class_info, &TChildFrame::class_info, &TView::class_info));
    }
    void TearDown() override {
        app.reset();
        main.destroy_window();
        unregister_module(module);
        HeadlessTest::TearDown();
        EXPECT_EQ(g_live_documents, 0);
    }
    ModuleRegistration module;
    std::unique_ptr<TApp> app;
    TMainFrame main;
    DocTemplate* doc_template = nullptr;
};

TEST_F(Framework, RegistryFindsTheNewestModuleFirstAndForgetsUnregisteredOnes) {
    static constexpr MenuEntry other_entries[] = {{MenuEntryKind::item, 1, "x"}};
    static constexpr MenuResource other_500{500, other_entries};
    ModuleRegistration newer;
    newer.module_name = "newer";
    newer.find_menu = [](int id) { return id == 500 ? &other_500 : nullptr; };
    register_module(newer);
    register_module(newer);  // twice: still one link
    EXPECT_EQ(find_menu_resource(500), &other_500);
    EXPECT_EQ(find_accelerator_resource(500), &accels_500);  // newer has none: falls through
    unregister_module(newer);
    EXPECT_EQ(find_menu_resource(500), &menu_500);
    EXPECT_FALSE(is_module_registered("newer"));
    EXPECT_TRUE(is_module_registered("pretend"));
    EXPECT_EQ(find_runtime_class("TView"), &TView::class_info);
    EXPECT_EQ(find_runtime_class("Nothing"), nullptr);
    EXPECT_EQ(find_dialog_resource(1001), nullptr);
}

TEST_F(Framework, TemplateOpensADocumentInAChildFrameWithBothPanes) {
    ASSERT_NE(doc_template->menu(), nullptr);
    ASSERT_NE(doc_template->accelerators(), nullptr);
    Document* doc = doc_template->open_new_document();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->is_kind_of(&TDoc::class_info));
    ASSERT_EQ(main.child_frames().size(), 1u);
    auto* frame = static_cast<TChildFrame*>(main.child_frames()[0]);
    EXPECT_EQ(main.active_child(), frame);
    EXPECT_EQ(frame->window_rect(), main.mdi_client().client_rect());
    EXPECT_EQ(frame->splitter.control_id(), first_pane_id);
    Window* panel = frame->splitter.pane(0, 0);
    Window* view = frame->splitter.pane(0, 1);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(panel->control_id(), first_pane_id);
    EXPECT_EQ(view->control_id(), first_pane_id + 1);
    EXPECT_EQ(doc->views().size(), 2u);
    EXPECT_EQ(static_cast<TView*>(view)->initial_updates, 1);
    // Without a splitter that says otherwise, the first pane becomes active.
    EXPECT_EQ(frame->active_view(), panel);
    EXPECT_TRUE(panel->has_focus());
    EXPECT_EQ(main.menu_bar(), doc_template->menu());
    // Column 0 takes its ideal width, a bar follows, the view the rest.
    EXPECT_EQ(panel->window_rect(), Rect::from_size(0, 0, 50, 300));
    EXPECT_EQ(view->window_rect(), Rect::from_size(50 + StaticSplitter::bar_size, 0,
                                                   400 - 50 - StaticSplitter::bar_size, 300));
}

TEST_F(Framework, ChildFrameShowsTheIconOfItsTemplatesNumber) {
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    Window* frame = main.active_child();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->icon(), 500);
    EXPECT_EQ(backend->window_icon(frame->id()), 500);
    const WindowId id = frame->id();
    frame->destroy_window();
    EXPECT_EQ(backend->window_icon(id), 0);

    // A template whose number has no icon gives a frame without one.
    DocTemplate* bare = app->add_doc_template(std::make_unique<DocTemplate>(
        501, &TDoc::class_info, &TChildFrame::class_info, &TView::class_info));
    ASSERT_NE(bare->open_new_document(), nullptr);
    EXPECT_EQ(main.active_child()->icon(), 0);
    EXPECT_EQ(backend->window_icon(main.active_child()->id()), 0);
}

TEST_F(Framework, IconControlOfATemplateShowsTheIconItNames) {
    struct Case {
        const char* text;
        int icon;
    };
    for (const Case c : {Case{"500", 500}, Case{"7", 7}, Case{"", 0}, Case{"135x", 0}}) {
        SCOPED_TRACE(c.text);
        const DialogControl item{unaddressed_control_id, ControlKind::icon, 0, c.text, 0, 0, 9, 9};
        std::unique_ptr<Control> control = make_control(item);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->icon(), c.icon);
        ASSERT_TRUE(control->create(nullptr, Rect::from_size(0, 0, 9, 9)));
        EXPECT_EQ(backend->window_icon(control->id()), c.icon);
        control->set_icon(500);  // changed after creation: recorded too
        EXPECT_EQ(backend->window_icon(control->id()), 500);
        control->destroy_window();
    }
}

TEST(IconImages, BestImageIsTheSmallestAtLeastAsLarge) {
    static constexpr std::uint32_t p16[16 * 16] = {}, p32[32 * 32] = {}, short_table[3] = {};
    static constexpr IconImage images[] = {{16, p16}, {32, p32}, {64, short_table}};
    const IconResource icon{1, images};
    struct Case {
        int size, chosen;
    };
    for (const Case c : {Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{32, 32}, Case{48, 32}}) {
        const IconImage* image = icon_image_for(icon, c.size);
        ASSERT_NE(image, nullptr) << c.size;
        EXPECT_EQ(image->size, c.chosen) << c.size;  // the 64 entry lacks its pixels
    }
    EXPECT_EQ(icon_image_for(IconResource{2, {}}, 16), nullptr);
}

TEST_F(Framework, MainFrameRoutesChildViewThenChildFrameThenItselfThenTheApplication) {
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    auto* frame = static_cast<TChildFrame*>(main.active_child());
    frame->set_active_view(static_cast<View*>(frame->splitter.pane(0, 1)));
    EXPECT_TRUE(main.execute_command(10));
    EXPECT_TRUE(main.execute_command(20));
    EXPECT_TRUE(main.execute_command(30));
    EXPECT_FALSE(main.execute_command(40));
    EXPECT_EQ(g_log, (std::vector<std::string>{"view open", "main host", "app"}));
    // With the panel active nobody handles 10 any more.
    frame->set_active_view(static_cast<View*>(frame->splitter.pane(0, 0)));
    EXPECT_FALSE(main.query_command(10).enabled());
    EXPECT_TRUE(main.query_command(30).enabled());
}

TEST_F(Framework, AcceleratorOfTheActiveChildRunsItsCommand) {
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    auto* frame = static_cast<TChildFrame*>(main.active_child());
    frame->set_active_view(static_cast<View*>(frame->splitter.pane(0, 1)));
    EXPECT_TRUE(main.translate_accelerator({'O', modifier_control, true}));
    EXPECT_FALSE(main.translate_accelerator({'O', modifier_none, true}));
    EXPECT_EQ(g_log, (std::vector<std::string>{"view open"}));
}

TEST_F(Framework, UpdatingTheMenuBarDisablesUnhandledItems) {
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    main.update_menu_bar();
    EXPECT_FALSE(main.menu_bar()->find(10)->enabled);  // the panel is active
    auto* frame = static_cast<TChildFrame*>(main.active_child());
    frame->set_active_view(static_cast<View*>(frame->splitter.pane(0, 1)));
    main.update_menu_bar();
    EXPECT_TRUE(main.menu_bar()->find(10)->enabled);
}

TEST_F(Framework, FailedClientCreationLeavesNothingBehind) {
    g_fail_client = true;
    EXPECT_EQ(doc_template->open_new_document(), nullptr);
    EXPECT_TRUE(doc_template->documents().empty());
    EXPECT_TRUE(main.child_frames().empty());
    EXPECT_EQ(main.active_child(), nullptr);
    collect_destroyed_objects();
    EXPECT_EQ(g_live_documents, 0);
}

TEST_F(Framework, ClosingTheFrameClosesItsDocument) {
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    EXPECT_EQ(g_live_documents, 2);
    MdiChildFrame* second = main.active_child();
    second->send_message(msg::close);
    EXPECT_EQ(doc_template->documents().size(), 1u);
    EXPECT_EQ(main.child_frames().size(), 1u);
    EXPECT_NE(main.active_child(), nullptr);  // the other child became active
    EXPECT_NE(main.active_child(), second);
    backend->pump();  // the loop deletes the closed frame and document
    EXPECT_EQ(g_live_documents, 1);
}

TEST_F(Framework, SplitterBarCanBeDraggedAndHiddenColumnsTakeNoSpace) {
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    auto* frame = static_cast<TChildFrame*>(main.active_child());
    StaticSplitter& s = frame->splitter;
    s.send_message(msg::left_button_down, 0, pack_point(52, 10));  // on the bar
    s.send_message(msg::mouse_move, 0, pack_point(122, 10));
    s.send_message(msg::left_button_up, 0, pack_point(122, 10));
    EXPECT_EQ(s.column_info(0).current, 120);
    EXPECT_EQ(s.pane(0, 1)->window_rect().left, 120 + StaticSplitter::bar_size);
    EXPECT_EQ(backend->cursor().shape, CursorShape::size_we);
    s.set_column_info(0, 0, 0);
    s.recalc_layout();
    EXPECT_EQ(s.pane(0, 0)->window_rect().width(), 0);
    s.set_column_info(0, 30, 40);  // ideal below minimum: hidden
    s.recalc_layout();
    EXPECT_EQ(s.pane(0, 0)->window_rect().width(), 0);
    s.set_column_info(0, 1000, 0);  // wider than the frame: the view gets nothing
    s.recalc_layout();
    EXPECT_EQ(s.pane(0, 0)->window_rect().width(), 400 - StaticSplitter::bar_size);
    EXPECT_EQ(s.pane(0, 1)->window_rect().width(), 0);
}

TEST_F(Framework, ApplicationIsCurrentAndOwnsTheTemplates) {
    EXPECT_EQ(current_application(), app.get());
    EXPECT_EQ(app->main_frame(), &main);
    EXPECT_EQ(app->add_doc_template(nullptr), nullptr);
    ASSERT_NE(doc_template->open_new_document(), nullptr);
    app.reset();  // closes the document and its frame
    EXPECT_EQ(current_application(), nullptr);
    EXPECT_EQ(g_live_documents, 0);
    EXPECT_TRUE(main.child_frames().empty());
}

// The factory of a run-time class: a made object, or null when the
// constructor failed in a way the caller can report; what is not a
// standard exception is a fault and ends the program.
std::function<void()> g_before_construct;

class TFragile : public Object {
  public:
    PLATFORM_DECLARE_RUNTIME_CLASS()
    TFragile() {
        if (g_before_construct) g_before_construct();
    }
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(TFragile, Object);

TEST(RuntimeClassFactory, GivesTheObjectOrNullWhenItsConstructorFailed) {
    struct Case {
        const char* name;
        std::function<void()> constructor_step;
        bool made;
    };
    const Case cases[] = {
        {"constructs", {}, true},
        {"out of memory", [] { throw std::bad_alloc(); }, false},
        {"a failure it reports", [] { throw std::runtime_error("no surface"); }, false},
        {"a system error",
         [] { throw std::system_error(std::make_error_code(std::errc::too_many_files_open)); },
         false},
    };
    for (const Case& c : cases) {
        g_before_construct = c.constructor_step;
        Object* made = TFragile::class_info.create();
        EXPECT_EQ(made != nullptr, c.made) << c.name;
        if (made != nullptr) {
            EXPECT_TRUE(made->is_kind_of(&TFragile::class_info)) << c.name;
            delete made;
        }
    }
    g_before_construct = nullptr;
}

TEST(RuntimeClassFactoryDeathTest, SomethingThrownThatIsNoExceptionIsAFault) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            g_before_construct = [] { throw 42; };
            delete TFragile::class_info.create();
        },
        "terminate called");
}

}  // namespace
