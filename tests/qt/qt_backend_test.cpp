// The Qt backend's native side: main window, menu bar with check marks and
// enabled states, toolbar labels, sub-windows, geometry in both directions
// and a view's GL picture on screen.
#include "platform/qt/qt_backend.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <array>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/deferred_delete.h"
#include "platform/gl_surface.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/qt/qt_main_window.h"
#include "platform/resource_registry.h"
#include "qt_test_app.h"

namespace {

using platform::Rect;

class QtTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qt_test::ensure_application();
        backend = &platform::qt::install_qt_backend();
    }
    void TearDown() override {
        platform::collect_destroyed_objects();
        platform::install_backend(nullptr);
    }
    platform::qt::QtBackend* backend = nullptr;
};

// A main frame whose command 100 toggles a flag that 101 shows as a check
// mark; command 102 is disabled.
class TestMainFrame : public platform::MdiMainFrame {
  public:
    bool checked = false;
    int runs = 0;
    void on_toggle() {
        ++runs;
        checked = !checked;
    }
    void on_shown() {}
    void on_update_shown(platform::CommandUpdate& u) { u.check(checked); }
    void on_update_disabled(platform::CommandUpdate& u) { u.enable(false); }
    // Ctrl+T runs command 100; no key runs 101, whatever its menu text says.
    const platform::AcceleratorTable* accelerators() const override { return &keys; }
    platform::AcceleratorTable keys = platform::AcceleratorTable::from_resource({7, key_entries});
    static constexpr platform::AcceleratorEntry key_entries[] = {
        {platform::accel_virtkey | platform::accel_control, 'T', 100}};
    static const platform::CommandTable<TestMainFrame> commands;
    PLATFORM_COMMAND_OVERRIDES(TestMainFrame, platform::MdiMainFrame, commands)
};

constexpr platform::CommandEntry<TestMainFrame> test_commands[] = {
    {100, 100, &TestMainFrame::on_toggle},
    {101, 101, &TestMainFrame::on_shown},
    {102, 102, &TestMainFrame::on_shown},
};
constexpr platform::UpdateEntry<TestMainFrame> test_updates[] = {
    {101, 101, &TestMainFrame::on_update_shown},
    {102, 102, &TestMainFrame::on_update_disabled},
};
const platform::CommandTable<TestMainFrame> TestMainFrame::commands{test_commands, test_updates};

using platform::MenuEntryKind;
constexpr platform::MenuEntry menu_entries[] = {
    {MenuEntryKind::popup_begin, 0, "File(&F)"},
    {MenuEntryKind::item, 100, "Toggle(&T)\tCtrl+T"},
    {MenuEntryKind::separator, 0, ""},
    {MenuEntryKind::popup_begin, 0, "More"},
    {MenuEntryKind::item, 101, "Shown(&S)\tCtrl+P"},
    {MenuEntryKind::item, 102, "Disabled(&D)..."},
    {MenuEntryKind::popup_end, 0, ""},
    {MenuEntryKind::popup_end, 0, ""},
    {MenuEntryKind::popup_begin, 0, "Help(&H)"},
    {MenuEntryKind::popup_end, 0, ""},
};

constexpr unsigned toolbar_buttons[] = {100, 0, 102, 103};
constexpr platform::ToolbarResource toolbar{9001, toolbar_buttons};

// Icon 9002: a red 16-pixel and a blue 32-pixel picture.
constexpr std::array<std::uint32_t, 16 * 16> red_pixels = [] {
    std::array<std::uint32_t, 16 * 16> p{};
    p.fill(0xFFFF0000);
    return p;
}();
constexpr std::array<std::uint32_t, 32 * 32> blue_pixels = [] {
    std::array<std::uint32_t, 32 * 32> p{};
    p.fill(0xFF0000FF);
    return p;
}();
constexpr platform::IconImage icon_images[] = {{16, red_pixels}, {32, blue_pixels}};
constexpr platform::IconResource icon{9002, icon_images};

QAction* find_action(QWidget* root, const QString& text) {
    for (QAction* a : root->findChildren<QAction*>())
        if (a->text() == text) return a;
    return nullptr;
}

class MainWindow : public QtTest {
  protected:
    void SetUp() override {
        QtTest::SetUp();
        registration.module_name = "qt-test";
        registration.find_toolbar = [](int id) { return id == toolbar.id ? &toolbar : nullptr; };
        registration.find_icon = [](int id) { return id == icon.id ? &icon : nullptr; };
        platform::register_module(registration);
        frame.set_default_menu(platform::Menu::from_resource({7, menu_entries}));
        ASSERT_TRUE(frame.create_main(Rect::from_size(0, 0, 400, 300)));
        backend->sync_now();
        window = backend->main_window_of(frame.id());
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        frame.destroy_window();
        platform::unregister_module(registration);
        QtTest::TearDown();
    }
    platform::ModuleRegistration registration;
    TestMainFrame frame;
    QMainWindow* window = nullptr;
};

TEST_F(MainWindow, MenuBarShowsThePopupsOfTheFramesMenu) {
    QStringList titles;
    for (QAction* a : window->menuBar()->actions()) titles << a->text();
    // The last popup (Help) sits in the bar's corner, never behind its extension.
    EXPECT_EQ(titles, (QStringList{"File(&F)"}));
    const auto* help = qobject_cast<QToolButton*>(window->menuBar()->cornerWidget());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "Help(&H)");
    EXPECT_NE(help->menu(), nullptr);
    // The shortcut shown is the accelerator table's key for the command.
    EXPECT_NE(find_action(window->menuBar(), "Toggle(&T)\tCtrl+T"), nullptr);
    EXPECT_NE(find_action(window->menuBar(), "More"), nullptr);  // the sub-popup
}

TEST_F(MainWindow, OpeningAMenuAsksForCheckMarksAndEnabledStates) {
    QAction* shown = find_action(window->menuBar(), "Shown(&S)");
    QAction* disabled = find_action(window->menuBar(), "Disabled(&D)...");
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(disabled, nullptr);
    QMenu* file = window->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);

    emit file->aboutToShow();
    EXPECT_FALSE(shown->isChecked());
    EXPECT_FALSE(disabled->isEnabled());

    find_action(window->menuBar(), "Toggle(&T)\tCtrl+T")->trigger();
    EXPECT_EQ(frame.runs, 1);
    emit file->aboutToShow();
    EXPECT_TRUE(shown->isCheckable());
    EXPECT_TRUE(shown->isChecked());
}

TEST_F(MainWindow, RecentFilesFollowTheItemOfTheirCommandAndOpenTheirFile) {
    std::vector<std::string> opened;
    const auto recent_menu = [&](std::vector<std::string> paths) {
        backend->set_recent_menu({100, "Recent(&R)", "(none)", std::move(paths),
                                  [&](const std::string& path) { opened.push_back(path); }});
        backend->sync_now();
        return window->findChild<QMenu*>("recent_files_menu");
    };
    // Empty: one greyed-out entry, right after Toggle in the first menu.
    QMenu* recent = recent_menu({});
    ASSERT_NE(recent, nullptr);
    QMenu* file = window->menuBar()->actions().front()->menu();
    const QList<QAction*> items = file->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "Toggle(&T)\tCtrl+T");
    EXPECT_EQ(items[1]->menu(), recent);
    ASSERT_EQ(recent->actions().size(), 1);
    EXPECT_FALSE(recent->actions()[0]->isEnabled());
    // Numbered entries, newest first; an ampersand in a name is shown as one.
    recent = recent_menu({"/data/b & c.mdp", "/data/a.mdp"});
    ASSERT_NE(recent, nullptr);
    QStringList texts;
    for (QAction* a : recent->actions()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{"&1 /data/b && c.mdp", "&2 /data/a.mdp"}));
    // Choosing one hands its path over, even when the list is replaced meanwhile.
    backend->set_recent_menu({100, "Recent(&R)", "(none)", {"/x.mdp"}, [&](const std::string& p) {
                                  opened.push_back(p);
                                  backend->set_recent_menu({});
                              }});
    recent->actions()[1]->trigger();
    backend->sync_now();
    EXPECT_EQ(opened, std::vector<std::string>{"/data/a.mdp"});
    // Without a title there is no submenu.
    EXPECT_EQ(window->findChild<QMenu*>("recent_files_menu"), nullptr);
}

TEST_F(MainWindow, ToolbarFollowsTheLoadedResourceWithLabels) {
    backend->set_command_labels(
        [](unsigned c) { return c == 102 ? std::string() : std::string("fallback"); });
    ASSERT_TRUE(frame.toolbar().load(9001));
    backend->sync_now();
    QToolBar* bar = window->findChild<QToolBar*>("toolbar");
    ASSERT_NE(bar, nullptr);
    QStringList labels;
    for (QAction* a : bar->actions()) labels << (a->isSeparator() ? "|" : a->text());
    // Menu text without mnemonic, shortcut and dots; else the host's label;
    // never the number.
    EXPECT_EQ(labels, (QStringList{"Toggle", "|", "Disabled", "fallback"}));
    EXPECT_FALSE(bar->actions()[2]->isEnabled());
    bar->actions()[0]->trigger();
    EXPECT_EQ(frame.runs, 1);
}

TEST(ButtonLabel, DropsMnemonicsShortcutsAndDots) {
    using platform::qt::button_label;
    EXPECT_EQ(button_label("Next Mode(&N)\tCtrl+N"), "Next Mode");
    EXPECT_EQ(button_label("Increase Speed(A)\tCtrl+A"), "Increase Speed");
    EXPECT_EQ(button_label("Open Animation File(&O)...\tCtrl+O"), "Open Animation File");
    EXPECT_EQ(button_label("&ODS"), "ODS");
    EXPECT_EQ(button_label("Save && Quit"), "Save & Quit");
    EXPECT_EQ(button_label("下一阶(&N)\tCtrl+N"), QString::fromUtf8("下一阶"));
}

TEST_F(MainWindow, ChildFrameIsASubWindowThatClosesThePlatformFrame) {
    auto* child = new platform::MdiChildFrame;
    frame.mdi_client().adopt(std::unique_ptr<platform::Window>(child));
    ASSERT_TRUE(child->load_child_frame(0, frame, nullptr));
    child->ActivateFrame();
    const platform::WindowId id = child->id();
    backend->sync_now();
    auto* area = qobject_cast<QMdiArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    QMdiSubWindow* sub = area->subWindowList().front();
    EXPECT_EQ(sub->widget(), backend->widget_of(id));
    EXPECT_EQ(frame.active_child(), child);

    QPointer<QMdiSubWindow> watched = sub;
    sub->close();  // the user closes it
    platform::collect_destroyed_objects();
    EXPECT_EQ(platform::find_window(id), nullptr);
    // Deleted later, as deletions from inside an event are.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(area->subWindowList().isEmpty());
}

// Model files dropped on the main window go to the host's opener, in the
// order dropped; a drag that carries none is refused and opens nothing.
TEST_F(MainWindow, DroppedModelFilesGoToTheOpenerAndOtherDragsAreRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto file = [&dir](const char* name) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QString beam = file("beam.mdp"), plate = file("PLATE.UNV"), test = file("test.uff");
    const QString notes = file("notes.txt");
    const QString folder = dir.filePath("folder.mdp");
    ASSERT_TRUE(QDir().mkdir(folder));
    std::vector<std::vector<std::string>> opened;
    backend->set_file_drop({{".mdp", ".unv", ".uff"},
                            [&opened](const std::vector<std::string>& p) { opened.push_back(p); }});
    struct Case {
        const char* name;
        QList<QUrl> urls;
        std::vector<std::string> opened;  // empty: refused
    };
    const auto local = [](const QString& path) { return QUrl::fromLocalFile(path); };
    const Case cases[] = {
        {"one model", {local(beam)}, {beam.toStdString()}},
        {"each kind, any case, in order",
         {local(test), local(plate), local(beam)},
         {test.toStdString(), plate.toStdString(), beam.toStdString()}},
        {"other files left out", {local(notes), local(beam)}, {beam.toStdString()}},
        {"no model file", {local(notes)}, {}},
        {"a folder named like a model", {local(folder)}, {}},
        {"a missing file", {local(dir.filePath("gone.mdp"))}, {}},
        {"not a local file", {QUrl("https://example.org/beam.mdp")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        QMimeData data;
        data.setUrls(c.urls);
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        EXPECT_EQ(enter.isAccepted(), !c.opened.empty());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);
        if (c.opened.empty()) {
            EXPECT_TRUE(opened.empty());
        } else {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened.front(), c.opened);
        }
    }
}

// A file dropped on an animation window that is not the active one makes it
// the active one before the file opens (the host opens it there).
TEST_F(MainWindow, FileDroppedOnAnInactiveSubWindowActivatesItFirst) {
    std::array<platform::MdiChildFrame*, 2> children{};
    for (auto*& child : children) {
        child = new platform::MdiChildFrame;
        frame.mdi_client().adopt(std::unique_ptr<platform::Window>(child));
        ASSERT_TRUE(child->load_child_frame(0, frame, nullptr));
        child->ActivateFrame();
    }
    backend->sync_now();
    auto* area = qobject_cast<QMdiArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    area->tileSubWindows();
    qt_test::run_events_for(50);
    ASSERT_EQ(frame.active_child(), children[1]);
    QMdiSubWindow* first = nullptr;
    for (QMdiSubWindow* sub : area->subWindowList())
        if (sub->widget() == backend->widget_of(children[0]->id())) first = sub;
    ASSERT_NE(first, nullptr);
    QTemporaryDir dir;
    const QString beam = dir.filePath("beam.mdp");
    QFile f(beam);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    platform::MdiChildFrame* active_when_opened = nullptr;
    int opens = 0;
    backend->set_file_drop({{".mdp"}, [&](const std::vector<std::string>&) {
                                ++opens;
                                active_when_opened = frame.active_child();
                            }});
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(beam)});
    const QPoint at = first->widget()->mapTo(window, first->widget()->rect().center());
    // As a drag does: it enters, then drops.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    ASSERT_EQ(opens, 1) << "dropped at " << at.x() << "," << at.y() << " in " << window->width()
                        << "x" << window->height();
    EXPECT_EQ(active_when_opened, children[0]);
    EXPECT_EQ(frame.active_child(), children[0]);
}

TEST_F(MainWindow, ChildFrameShowsTheIconOfItsResourceNumber) {
    auto* child = new platform::MdiChildFrame;
    frame.mdi_client().adopt(std::unique_ptr<platform::Window>(child));
    ASSERT_TRUE(child->load_child_frame(icon.id, frame, nullptr));
    child->ActivateFrame();
    backend->sync_now();
    auto* area = qobject_cast<QMdiArea*>(window->centralWidget());
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->subWindowList().size(), 1);
    const QIcon shown = area->subWindowList().front()->windowIcon();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(shown.pixmap(16, 16).toImage().pixel(8, 8), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixmap(32, 32).toImage().pixel(8, 8), qRgb(0, 0, 255));
    child->destroy_window();
}

TEST_F(MainWindow, IconControlDrawsItsPictureNotItsNumber) {
    const platform::DialogControl item{
        platform::unaddressed_control_id, platform::ControlKind::icon, 0, "9002", 0, 0, 9, 9};
    std::unique_ptr<platform::Control> control = platform::make_control(item);
    ASSERT_TRUE(control->create(nullptr, Rect::from_size(0, 0, 32, 32)));
    control->show(true);
    backend->sync_now();
    QWidget* widget = backend->widget_of(control->id());
    ASSERT_NE(widget, nullptr);
    const QImage picture = widget->grab().toImage();
    // The 32-pixel picture fills the control: blue everywhere.
    int blue = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) blue += picture.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
    EXPECT_EQ(blue, 32 * 32);
    control->destroy_window();
}

TEST_F(QtTest, WidgetsFollowPlatformGeometryAndTopLevelResizesComeBack) {
    platform::Window top;
    ASSERT_TRUE(top.create(nullptr, Rect::from_size(0, 0, 200, 100)));
    platform::Window child;
    ASSERT_TRUE(child.create(&top, Rect::from_size(10, 20, 30, 40)));
    QWidget* child_widget = backend->widget_of(child.id());
    ASSERT_NE(child_widget, nullptr);
    EXPECT_EQ(child_widget->geometry(), QRect(10, 20, 30, 40));
    child.move_window(Rect::from_size(5, 6, 70, 80));
    EXPECT_EQ(child_widget->geometry(), QRect(5, 6, 70, 80));
    EXPECT_EQ(child.window_rect(), Rect::from_size(5, 6, 70, 80));  // no echo changed it

    backend->widget_of(top.id())->resize(320, 240);  // as the user would
    EXPECT_TRUE(qt_test::run_events_until([&] { return top.window_rect().width() == 320; }));
    EXPECT_EQ(top.window_rect().height(), 240);
    child.destroy_window();
    top.destroy_window();
}

TEST_F(QtTest, WidgetsAreHiddenAndShownWithTheirWindows) {
    platform::Window top;
    ASSERT_TRUE(top.create(nullptr, Rect::from_size(0, 0, 200, 100)));
    platform::Window child;
    ASSERT_TRUE(child.create(&top, Rect::from_size(10, 20, 30, 40)));
    QWidget* child_widget = backend->widget_of(child.id());
    ASSERT_NE(child_widget, nullptr);
    ASSERT_FALSE(child_widget->isHidden());
    child.show(false);  // as a panel hides a control it does not need
    EXPECT_TRUE(child_widget->isHidden());
    child.show(true);
    EXPECT_FALSE(child_widget->isHidden());
    child.destroy_window();
    top.destroy_window();
}

// A view that clears its GL surface to one colour and presents it.
class ColourView : public platform::View {
  public:
    float red = 1.0f, green = 0.0f, blue = 0.0f;
    bool green_bottom_half = false;  // GL rows count from the bottom
    int draws = 0;
    void OnDraw(platform::DrawContext& context) override {
        (void)context;
        ++draws;
        platform::GlSurface* surface = gl_surface();
        if (surface == nullptr || !surface->make_current()) return;
        glClearColor(red, green, blue, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        if (green_bottom_half) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(0, 0, surface->width(), surface->height() / 2);
            glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }
        glFinish();
        surface->swap_buffers();
    }
};

TEST_F(QtTest, ViewShowsThePresentedGlPicture) {
    ColourView view;
    ASSERT_TRUE(view.create(nullptr, Rect::from_size(0, 0, 48, 32)));
    std::string error;
    auto surface = platform::create_gl_surface(48, 32, &error);
    ASSERT_NE(surface, nullptr) << error;
    auto format = surface->choose_pixel_format({});
    ASSERT_TRUE(format.has_value());
    ASSERT_TRUE(surface->set_pixel_format(*format));
    ASSERT_TRUE(surface->create_context());
    view.attach_gl_surface(std::move(surface));
    view.invalidate();
    QWidget* widget = backend->widget_of(view.id());
    ASSERT_NE(widget, nullptr);
    QImage picture = widget->grab().toImage();
    EXPECT_GE(view.draws, 1);
    // A clear colour comes back exactly: no filtering happens on the way.
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(44, 28), QColor(255, 0, 0));

    view.red = 0.0f;
    view.blue = 1.0f;
    view.green_bottom_half = true;
    view.invalidate();
    picture = widget->grab().toImage();
    EXPECT_EQ(picture.pixelColor(20, 4), QColor(0, 0, 255));   // top of the widget
    EXPECT_EQ(picture.pixelColor(20, 28), QColor(0, 255, 0));  // bottom
    view.destroy_window();
}

}  // namespace
