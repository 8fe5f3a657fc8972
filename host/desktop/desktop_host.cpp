#include "host/desktop/desktop_host.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "host/desktop/host_settings.h"
#include "host/desktop/host_text.h"
#include "host/desktop/qt_translations.h"
#include "host/desktop/recent_files.h"
#include "host/desktop/toolbar_buttons.h"
#include "host/shared/module_loading.h"
#include "interface/command_ids.h"
#include "platform/application.h"
#include "platform/deferred_delete.h"
#include "platform/dialog.h"
#include "platform/doc_template.h"
#include "platform/view.h"

namespace kinor_hosts::desktop {

// Command numbers of the host's own items (those of the template menu the
// host handles, and its menu without an animation window).
namespace host_cmd {
constexpr unsigned animation = kinor::cmd::new_animation_window;  // another animation window
// With no window: a new one, then its dialog.
constexpr unsigned open_animation_file = kinor::cmd::open_animation_file;
constexpr unsigned strain_modal = kinor::cmd::strain_modal;
constexpr unsigned efdd = kinor::cmd::efdd;
constexpr unsigned cascade = kinor::cmd::window_cascade;
constexpr unsigned tile = kinor::cmd::window_tile;
constexpr unsigned about = kinor::cmd::app_about;
constexpr unsigned exit = kinor::cmd::app_exit;
constexpr unsigned toolbar = kinor::cmd::view_toolbar;
}  // namespace host_cmd

// Where the main window's place and size are kept in the settings file.
constexpr const char* window_geometry_key = "window/geometry";

class HostMainFrame : public platform::MdiMainFrame {
  public:
    DesktopHost* host = nullptr;

    void on_animation() { host->open_animation_window(); }
    void on_open_animation_file() {
        // Only reached with no animation window active (the view takes it otherwise).
        if (host->open_animation_window() && active_child() != nullptr)
            execute_command(host_cmd::open_animation_file);
    }
    void on_accepted() {}  // host items the module gates; nothing to do here
    void on_cascade() {
        // A maximised sub-window cascaded keeps only its title bar: every
        // window first goes back to a normal size of its own, then they
        // are cascaded at three quarters of the area, each fully usable.
        QMdiArea* mdi = area();
        if (mdi == nullptr) return;
        const QSize size = mdi->viewport()->size() * 3 / 4;
        for (QMdiSubWindow* sub : mdi->subWindowList()) {
            sub->showNormal();
            sub->resize(size.expandedTo(QSize(320, 240)));
        }
        mdi->cascadeSubWindows();
        for (QMdiSubWindow* sub : mdi->subWindowList())
            sub->resize(size.expandedTo(QSize(320, 240)));
    }
    void on_tile() { area()->tileSubWindows(); }
    void on_about() {
        const bool english = host->values().english_ui != 0;
        platform::message_box(
            this, kinor::fill_text(host_text::about_text, english, {KINOR_VERSION}),
            host_text::about_caption.pick(english), platform::MessageIcon::information);
    }
    void on_exit() { host->quit(); }
    void on_toolbar() {
        QMainWindow* w = host->backend().main_window_of(id());
        if (w == nullptr) return;
        for (QObject* child : w->children())
            if (auto* bar = qobject_cast<QWidget*>(child); bar && bar->objectName() == "toolbar")
                bar->setVisible(!bar->isVisible());
    }
    // View > Toolbar carries a check mark while the toolbar is shown.
    void on_update_toolbar(platform::CommandUpdate& update) {
        update.enable(true);
        QMainWindow* w = host->backend().main_window_of(id());
        const auto* bar = w != nullptr ? w->findChild<QWidget*>("toolbar") : nullptr;
        update.check(bar != nullptr && !bar->isHidden());
    }
    static const platform::CommandTable<HostMainFrame> commands;
    PLATFORM_COMMAND_OVERRIDES(HostMainFrame, platform::MdiMainFrame, commands)

  protected:
    void OnClose() override { host->quit(); }

  private:
    QMdiArea* area() {
        auto* w = host->backend().main_window_of(id());
        return w != nullptr ? qobject_cast<QMdiArea*>(w->centralWidget()) : nullptr;
    }
};

namespace {

// The host's application object: the host values for the module, and the
// files the module opened for the recent files.
class DesktopApp final : public kinor_hosts::HostValuesApp {
  public:
    DesktopApp(const kinor::HostValues& initial, DesktopHost& host)
        : HostValuesApp(initial), host_(host) {}
    void add_recent_file(const std::string& path) override { host_.note_opened_file(path); }

  private:
    DesktopHost& host_;
};

using Entry = platform::CommandEntry<HostMainFrame>;
constexpr Entry host_commands[] = {
    {host_cmd::animation, host_cmd::animation, &HostMainFrame::on_animation},
    {host_cmd::open_animation_file, host_cmd::open_animation_file,
     &HostMainFrame::on_open_animation_file},
    {host_cmd::strain_modal, host_cmd::strain_modal, &HostMainFrame::on_accepted},
    {host_cmd::efdd, host_cmd::efdd, &HostMainFrame::on_accepted},
    {host_cmd::cascade, host_cmd::cascade, &HostMainFrame::on_cascade},
    {host_cmd::tile, host_cmd::tile, &HostMainFrame::on_tile},
    {host_cmd::about, host_cmd::about, &HostMainFrame::on_about},
    {host_cmd::exit, host_cmd::exit, &HostMainFrame::on_exit},
    {host_cmd::toolbar, host_cmd::toolbar, &HostMainFrame::on_toolbar},
};

// The host's menu while no animation window is open.
using platform::MenuEntry;
using platform::MenuEntryKind;
// One list for both languages, so that the two menus cannot drift apart.
constexpr std::array<MenuEntry, 16> host_menu_entries(bool english) {
    using namespace host_text;
    return {{
        {MenuEntryKind::popup_begin, 0, menu_file.pick(english)},
        {MenuEntryKind::item, host_cmd::open_animation_file,
         menu_open_animation_file.pick(english)},
        {MenuEntryKind::item, host_cmd::animation, menu_animation.pick(english)},
        {MenuEntryKind::separator, 0, ""},
        {MenuEntryKind::item, host_cmd::exit, menu_exit.pick(english)},
        {MenuEntryKind::popup_end, 0, ""},
        {MenuEntryKind::popup_begin, 0, menu_view.pick(english)},
        {MenuEntryKind::item, host_cmd::toolbar, menu_toolbar.pick(english)},
        {MenuEntryKind::popup_end, 0, ""},
        {MenuEntryKind::popup_begin, 0, menu_window.pick(english)},
        {MenuEntryKind::item, host_cmd::cascade, menu_cascade.pick(english)},
        {MenuEntryKind::item, host_cmd::tile, menu_tile.pick(english)},
        {MenuEntryKind::popup_end, 0, ""},
        {MenuEntryKind::popup_begin, 0, menu_help.pick(english)},
        {MenuEntryKind::item, host_cmd::about, menu_about.pick(english)},
        {MenuEntryKind::popup_end, 0, ""},
    }};
}
constexpr auto english_menu_entries = host_menu_entries(true);
constexpr auto chinese_menu_entries = host_menu_entries(false);
constexpr platform::MenuResource english_menu{1, english_menu_entries};
constexpr platform::MenuResource chinese_menu{2, chinese_menu_entries};

constexpr platform::UpdateEntry<HostMainFrame> host_updates[] = {
    {host_cmd::toolbar, host_cmd::toolbar, &HostMainFrame::on_update_toolbar},
};

}  // namespace

const platform::CommandTable<HostMainFrame> HostMainFrame::commands{host_commands, host_updates};

namespace {

// The first window's size (no place kept from an earlier run): wide enough
// for every menu of the menu bar, none hidden behind its extension button,
// and never larger than the screen's free area, whatever its scale.
void size_first_window(QMainWindow& window) {
    QSize wanted(1100, 760);
    if (QMenuBar* bar = window.menuBar()) {
        int corner = 0;
        if (const QWidget* help = bar->cornerWidget(Qt::TopRightCorner))
            corner = help->sizeHint().width();
        wanted.setWidth(std::max(wanted.width(), bar->sizeHint().width() + corner + 16));
    }
    if (const QScreen* screen = window.screen()) {
        const QRect free = screen->availableGeometry();
        // The window manager's frame takes a little more.
        wanted = wanted.boundedTo(free.size() - QSize(16, 48));
        window.resize(wanted);
        window.move(free.topLeft() + QPoint((free.width() - wanted.width()) / 2,
                                            (free.height() - wanted.height()) / 2));
    } else {
        window.resize(wanted);
    }
}

}  // namespace

namespace {

// Unattended (tests, batch runs): message boxes answered and printed, no
// file or choice dialogs shown, help requests printed instead of opened.
void answer_unattended(platform::qt::QtBackend& backend) {
    backend.set_message_box_answerer([](const platform::MessageBoxRequest& box) {
        std::printf("message: %s: %s\n", box.caption.c_str(), box.text.c_str());
        std::fflush(stdout);
        const bool yes = box.buttons == platform::MessageButtons::yes_no ||
                         box.buttons == platform::MessageButtons::yes_no_cancel;
        return std::optional(yes ? platform::MessageResult::yes : platform::MessageResult::ok);
    });
    backend.set_file_dialogs_shown(false);
    backend.set_help_opener([](const std::string& address) {
        std::printf("help: %s\n", address.c_str());
        std::fflush(stdout);
        return true;
    });
    backend.set_choice_dialogs_shown(false);
}

// What could not be used of the settings file, one line each.
void report_settings_problems(const QSettings& settings, const std::vector<std::string>& problems) {
    for (const std::string& p : problems)
        std::fprintf(stderr, "kinor-host: settings %s: %s\n",
                     settings.fileName().toStdString().c_str(), p.c_str());
}

// The window comes back where and as large as the user left it; false when
// no place was kept (or the kept one is unusable, which is said).
bool restore_window_geometry(QMainWindow& window, const QSettings& settings) {
    const QByteArray geometry = settings.value(window_geometry_key).toByteArray();
    const bool placed = !geometry.isEmpty() && window.restoreGeometry(geometry);
    if (!geometry.isEmpty() && !placed)
        std::fprintf(stderr, "kinor-host: settings %s: unusable %s\n",
                     settings.fileName().toStdString().c_str(), window_geometry_key);
    return placed;
}

}  // namespace

DesktopHost::DesktopHost(const Options& options) : options_(options) {}

DesktopHost::~DesktopHost() {
    kinor_hosts::end_host_session(app_, main_, library_, host_resources_, backend_ != nullptr);
}

platform::MdiMainFrame* DesktopHost::main_frame() const { return main_.get(); }
kinor::HostValues& DesktopHost::values() { return app_->values; }

platform::MdiChildFrame* DesktopHost::active_frame() const {
    return main_ ? main_->active_child() : nullptr;
}

// Model files dropped on the window open as File > Open would: the first
// in the animation window it was dropped on (or the active one), each
// further one in an animation window of its own.
void DesktopHost::accept_dropped_models() {
    backend_->set_file_drop(
        {{".mdp", ".unv", ".uff"}, [this](const std::vector<std::string>& paths) {
             for (std::size_t i = 0; i < paths.size(); ++i) {
                 if (i > 0 && !open_animation_window()) return;
                 open_model(paths[i]);
             }
         }});
}

bool DesktopHost::start(std::string& error) {
    backend_ = &platform::qt::install_qt_backend();
    if (options_.unattended) answer_unattended(*backend_);
    // As a user pressing Enter: the dialog's default button (OK).
    if (options_.accept_dialogs)
        backend_->set_dialog_answerer([](platform::Dialog& dialog) {
            dialog.send_message(platform::msg::key_down, platform::key::enter);
        });

    settings_ = open_settings(options_.settings_path);
    std::vector<std::string> problems;
    const kinor::HostValues initial = load_host_values(*settings_, problems);
    saved_display_ = load_display_state(*settings_, problems);
    report_settings_problems(*settings_, problems);

    host_resources_.module_name = "kinor-host";
    host_resources_.find_toolbar = &kinor_hosts::find_animation_toolbar;
    host_resources_.find_menu = [](int id) -> const platform::MenuResource* {
        return id == english_menu.id   ? &english_menu
               : id == chinese_menu.id ? &chinese_menu
                                       : nullptr;
    };
    platform::register_module(host_resources_);

    if (!install_qt_translations(initial.english_ui != 0) && initial.english_ui == 0)
        std::fprintf(stderr,
                     "kinor-host: Qt's Chinese translations (qtbase_zh_CN.qm) are not installed; "
                     "Qt's own dialogs stay English\n");
    app_ = std::make_unique<DesktopApp>(initial, *this);
    recent_files_ = load_recent_files(*settings_);
    backend_->set_open_folder(load_open_folder(*settings_));
    // Files gone since the last run leave the list, and the user is told.
    const std::vector<std::string> gone = drop_missing_files(recent_files_);
    for (const std::string& path : gone)
        std::fprintf(stderr, "kinor-host: %s\n",
                     recent_file_gone_text(path, initial.english_ui != 0).c_str());
    if (!gone.empty()) save_recent_files(*settings_, recent_files_, backend_->open_folder());
    show_recent_files();
    accept_dropped_models();
    backend_->set_command_labels([this](unsigned command) {
        return toolbar_button_label(command, values().english_ui != 0);
    });
    backend_->set_command_icons(&toolbar_button_icon);
    main_ = std::make_unique<HostMainFrame>();
    main_->host = this;
    main_->set_default_menu(
        platform::Menu::from_resource(initial.english_ui != 0 ? english_menu : chinese_menu));
    if (!main_->create_main(platform::Rect::from_size(0, 0, 1100, 760))) {
        error = "cannot create the main window";
        return false;
    }
    bool placed = false;
    if (QMainWindow* w = backend_->main_window_of(main_->id())) {
        w->setWindowTitle(host_text::window_title.pick(initial.english_ui != 0));
        placed = restore_window_geometry(*w, *settings_);
    }

    library_ = kinor_hosts::load_module(error);
    if (library_ == nullptr) return false;
    if (app_->values.animation_template == nullptr) {
        error = "the module made no animation template";
        return false;
    }
    if (!open_animation_window()) {
        error = "cannot open the animation window";
        return false;
    }
    // Sized once the module's menus are in the bar.
    if (QMainWindow* w = backend_->main_window_of(main_->id()); w != nullptr && !placed)
        size_first_window(*w);
    if (!options_.model_path.empty()) open_model(options_.model_path);
    if (!options_.compare_path.empty()) compare_with(options_.compare_path);
    backend_->sync_now();
    return true;
}

void DesktopHost::open_model(const std::string& path) {
    if (!main_) return;
    // As Open Animation File with that file chosen in its dialog; the
    // answer goes unused when the command shows no dialog (demonstration
    // mode), and must not answer a later one.
    backend_->queue_file_dialog_answer(path);
    main_->execute_command(host_cmd::open_animation_file);
    backend_->clear_file_dialog_answers();
}

void DesktopHost::compare_with(const std::string& path) {
    if (!main_) return;
    // As Verify > Compare With... with that file chosen in its dialog.
    backend_->queue_file_dialog_answer(path);
    main_->execute_command(kinor::cmd::compare_with);
    backend_->clear_file_dialog_answers();
}

void DesktopHost::note_opened_file(const std::string& path) {
    add_recent_file(recent_files_, path);
    if (settings_) save_recent_files(*settings_, recent_files_, backend_->open_folder());
    show_recent_files();
    // The first model of the run takes the display state of the last one,
    // through the view's own commands (a style it cannot draw stays unset).
    if (!display_restored_ && main_) {
        display_restored_ = true;
        for (unsigned command : display_state_commands(saved_display_))
            main_->execute_command(command);
    }
}

void DesktopHost::save_display() {
    if (!settings_ || !main_ || !display_restored_) return;
    platform::View* view = main_->active_document_view();
    if (view == nullptr) return;
    const auto value = [view](kinor::ViewValue kind) {
        return view->send_message(kinor::view_value_message, static_cast<std::uintptr_t>(kind), 0);
    };
    DisplayState state;
    if (const std::intptr_t style = value(kinor::ViewValue::display_style); style >= 0)
        state.style = static_cast<int>(style);
    if (const std::intptr_t direction = value(kinor::ViewValue::color_direction); direction >= 0)
        state.color_direction = static_cast<int>(direction);
    save_display_state(*settings_, state);
}

void DesktopHost::open_recent_file(const std::string& path) {
    if (keep_chosen_file(recent_files_, path)) {
        open_model(path);
        return;
    }
    if (settings_) save_recent_files(*settings_, recent_files_, backend_->open_folder());
    show_recent_files();
    platform::message_box(main_.get(), recent_file_gone_text(path, values().english_ui != 0),
                          host_text::message_caption.pick(values().english_ui != 0),
                          platform::MessageIcon::warning);
}

void DesktopHost::show_recent_files() {
    const bool english = values().english_ui != 0;
    backend_->set_recent_menu({host_cmd::open_animation_file, recent_menu_title(english),
                               recent_menu_empty(english), recent_files_,
                               [this](const std::string& path) { open_recent_file(path); }});
}

bool DesktopHost::open_animation_window() {
    platform::DocTemplate* doc_template = app_->values.animation_template;
    if (doc_template == nullptr) return false;
    const bool opened = doc_template->open_new_document() != nullptr;
    platform::collect_destroyed_objects();
    if (!opened) return false;
    use_screen_picture_scale();
    backend_->sync_now();
    return true;
}

void DesktopHost::use_screen_picture_scale() {
    // The view draws in device pixels; its texts and marks follow the pixel
    // ratio of the main window's screen so that they keep their size on a
    // high-DPI screen (the scale is the module's, for every window).
    QMainWindow* window = main_ != nullptr ? backend_->main_window_of(main_->id()) : nullptr;
    if (window == nullptr) return;
    if (QWindow* handle = window->windowHandle(); handle != nullptr && !screen_watched_) {
        screen_watched_ = true;
        QObject::connect(handle, &QWindow::screenChanged, window,
                         [this](QScreen*) { use_screen_picture_scale(); });
    }
    const int scale =
        std::clamp(qRound(window->devicePixelRatioF()), 1, kinor::largest_picture_scale);
    platform::View* view = main_->active_document_view();
    if (view == nullptr || scale == picture_scale_) return;
    if (view->send_message(kinor::view_request_message,
                           static_cast<std::uintptr_t>(kinor::ViewRequest::picture_scale),
                           scale) == 1)
        picture_scale_ = scale;
}

void DesktopHost::quit() {
    if (quitting_) return;
    quitting_ = true;
    save_display();  // while the animation view is still open
    // Closing the windows first lets the panel write its angles back.
    if (app_) app_->close_all_documents();
    platform::collect_destroyed_objects();
    if (app_ && settings_) save_host_values(*settings_, app_->values);
    if (settings_) save_recent_files(*settings_, recent_files_, backend_->open_folder());
    if (settings_ && main_)
        if (QMainWindow* w = backend_->main_window_of(main_->id()))
            settings_->setValue(window_geometry_key, w->saveGeometry());
    if (main_) main_->destroy_window();
    platform::collect_destroyed_objects();
    QCoreApplication::quit();
}

}  // namespace kinor_hosts::desktop
