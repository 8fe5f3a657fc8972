// kinor-host: the desktop host. It keeps the host values in a settings file,
// loads libkinor.so, and shows its animation windows in a main window with
// an MDI area, the template's menus and accelerators and a toolbar. Exit
// status: 0 after a normal end, 1 when the start failed, 2 for unusable
// arguments.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "host/desktop/desktop_host.h"
#include "host/desktop/window_tree.h"
#include "host/shared/process_memory.h"
#include "interface/command_ids.h"
#include "interface/host_application.h"
#include "platform/splitter.h"
#include "platform/view.h"

namespace {

constexpr int exit_ok = 0;
constexpr int exit_start_failed = 1;
constexpr int exit_bad_arguments = 2;

// Lets Qt deliver events for `ms` milliseconds (resizes, paints, timers).
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Resizes the main window as a user dragging its corner would.
void resize_main_window(kinor_hosts::desktop::DesktopHost& host, int width, int height) {
    if (host.main_frame() == nullptr) return;
    if (QMainWindow* window = host.backend().main_window_of(host.main_frame()->id())) {
        window->resize(width, height);
        settle(300);
    }
}

// Moves the main window as a user dragging its title bar would: onto
// another screen when the place lies on one.
void move_main_window(kinor_hosts::desktop::DesktopHost& host, int x, int y) {
    if (host.main_frame() == nullptr) return;
    if (QMainWindow* window = host.backend().main_window_of(host.main_frame()->id())) {
        window->move(x, y);
        settle(300);
    }
}

// Save Bitmap (at `factor` times the window's size: File > Save Bitmap at
// 2x or 4x) with `path` chosen in its dialog; true once the file is there.
bool save_bitmap(kinor_hosts::desktop::DesktopHost& host, const std::string& path, int factor) {
    if (host.main_frame() == nullptr || host.active_frame() == nullptr) {
        std::fprintf(stderr, "kinor-host: no animation window to save as %s\n", path.c_str());
        return false;
    }
    host.backend().queue_file_dialog_answer(path);
    host.main_frame()->execute_command(factor == 2   ? kinor::cmd::save_bitmap_2x
                                       : factor == 4 ? kinor::cmd::save_bitmap_4x
                                                     : kinor::cmd::save_bitmap);
    // The picture is captured by the view's next paint.
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(QString::fromStdString(path)) && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        std::fprintf(stderr, "kinor-host: Save Bitmap wrote no %s\n", path.c_str());
        return false;
    }
    return true;
}

// Chooses entry `number` of File > Recent Files as a click in the menu would.
bool choose_recent_file(kinor_hosts::desktop::DesktopHost& host, int number) {
    QMainWindow* window = host.main_frame() != nullptr
                              ? host.backend().main_window_of(host.main_frame()->id())
                              : nullptr;
    const QMenu* recent =
        window != nullptr ? window->findChild<QMenu*>("recent_files_menu") : nullptr;
    const QList<QAction*> entries = recent != nullptr ? recent->actions() : QList<QAction*>();
    if (number > entries.size() || !entries[number - 1]->isEnabled()) {
        std::fprintf(stderr, "kinor-host: File > Recent Files has no entry %d\n", number);
        return false;
    }
    entries[number - 1]->trigger();
    settle(300);
    return true;
}

// Saves a picture of the active animation window as it is on screen.
bool save_screenshot(kinor_hosts::desktop::DesktopHost& host, const std::string& path) {
    platform::MdiChildFrame* frame = host.active_frame();
    QWidget* widget = frame != nullptr ? host.backend().widget_of(frame->id()) : nullptr;
    if (widget == nullptr) {
        std::fprintf(stderr, "kinor-host: no animation window to save as %s\n", path.c_str());
        return false;
    }
    if (!widget->grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "kinor-host: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Saves what the screen shows where the active animation window is: the
// pixels the window system has, not the widget drawn again.
bool save_screen_grab(kinor_hosts::desktop::DesktopHost& host, const std::string& path) {
    platform::MdiChildFrame* frame = host.active_frame();
    QWidget* widget = frame != nullptr ? host.backend().widget_of(frame->id()) : nullptr;
    QScreen* screen = widget != nullptr ? widget->screen() : nullptr;
    if (screen == nullptr) {
        std::fprintf(stderr, "kinor-host: no animation window on a screen to save as %s\n",
                     path.c_str());
        return false;
    }
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0)) - screen->geometry().topLeft();
    const QPixmap grab =
        screen->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height());
    if (grab.isNull() || !grab.save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "kinor-host: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Saves a picture of the whole main window: menu bar, toolbar, status bar.
bool save_window_screenshot(kinor_hosts::desktop::DesktopHost& host, const std::string& path) {
    QWidget* window = host.main_frame() != nullptr
                          ? host.backend().main_window_of(host.main_frame()->id())
                          : nullptr;
    if (window == nullptr || !window->grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(stderr, "kinor-host: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// The active animation window shows mode `mode`, as a host asks its view.
bool show_mode(kinor_hosts::desktop::DesktopHost& host, int mode) {
    platform::View* view =
        host.main_frame() != nullptr ? host.main_frame()->active_document_view() : nullptr;
    if (view == nullptr ||
        view->send_message(kinor::view_request_message,
                           static_cast<std::uintptr_t>(kinor::ViewRequest::current_mode),
                           mode) == 0) {
        std::fprintf(stderr, "kinor-host: no animation window shows mode %d\n", mode);
        return false;
    }
    settle(300);
    return true;
}

// The commands of the command line are for the animation view, as a menu
// pick is with the view active: the window system may have given the focus
// to the panel (its mode table) by then, where the view's commands do nothing.
void make_animation_view_active(kinor_hosts::desktop::DesktopHost& host) {
    platform::MdiChildFrame* frame = host.active_frame();
    platform::Window* splitter =
        frame != nullptr ? frame->find_child(platform::first_pane_id) : nullptr;
    if (splitter == nullptr || !splitter->is_kind_of(&platform::StaticSplitter::class_info)) return;
    platform::Window* pane = static_cast<platform::StaticSplitter*>(splitter)->pane(0, 1);
    if (platform::View* view = pane != nullptr ? pane->as_view() : nullptr)
        frame->set_active_view(view, true);
}

// Paints what is waiting now, so that a window tree printed next tells what
// the screen shows (a text cut to its place gets its tooltip as it is drawn).
void paint_pending(kinor_hosts::desktop::DesktopHost& host) {
    host.backend().sync_now();
    if (host.main_frame() == nullptr) return;
    if (QMainWindow* window = host.backend().main_window_of(host.main_frame()->id()))
        window->repaint();
}

// The program left alone: its own event loop runs (it sleeps while nothing
// happens), with the window tree before and after for a comparison.
void wait_without_input(kinor_hosts::desktop::DesktopHost& host,
                        const kinor_hosts::desktop::Options& options) {
    if (options.print_tree && host.main_frame() != nullptr) {
        paint_pending(host);
        std::fputs(kinor_hosts::desktop::window_tree(*host.main_frame(), host.backend()).c_str(),
                   stdout);
    }
    std::fputs("wait: begin\n", stdout);
    std::fflush(stdout);
    QEventLoop loop;
    QTimer::singleShot(options.wait_ms, &loop, &QEventLoop::quit);
    loop.exec();
    std::fputs("wait: end\n", stdout);
    std::fflush(stdout);
}

int run(int argc, char** argv) {
    std::string error;
    const std::optional<kinor_hosts::desktop::Options> options =
        kinor_hosts::desktop::parse_options(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "kinor-host: %s\n%s", error.c_str(),
                     kinor_hosts::desktop::usage_text());
        return exit_bad_arguments;
    }
    if (options->show_help) {
        std::fputs(kinor_hosts::desktop::usage_text(), stdout);
        return exit_ok;
    }
    if (options->show_version) {
        std::fputs(kinor_hosts::desktop::version_text().c_str(), stdout);
        return exit_ok;
    }

    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);  // the main frame decides when to end
    kinor_hosts::desktop::DesktopHost host(*options);
    if (!host.start(error)) {
        std::fprintf(stderr, "kinor-host: %s\n", error.c_str());
        return exit_start_failed;
    }
    int status = exit_ok;
    if (options->quit_after_ms >= 0) {
        QTimer::singleShot(options->quit_after_ms, &app, [&] {
            if (!options->commands.empty()) make_animation_view_active(host);
            for (const unsigned command : options->commands) {
                if (host.main_frame() != nullptr) host.main_frame()->execute_command(command);
                settle(200);
            }
            if (options->open_recent > 0 && !choose_recent_file(host, options->open_recent))
                status = exit_start_failed;
            if (options->mode > 0 && !show_mode(host, options->mode)) status = exit_start_failed;
            if (options->wait_ms >= 0) wait_without_input(host, *options);
            if (options->resize_width > 0)
                resize_main_window(host, options->resize_width, options->resize_height);
            if (options->move) move_main_window(host, options->move_x, options->move_y);
            if (!options->save_bitmap_path.empty() &&
                !save_bitmap(host, options->save_bitmap_path, options->bitmap_factor))
                status = exit_start_failed;
            host.backend().sync_now();
            if (options->print_tree && host.main_frame() != nullptr) {
                paint_pending(host);
                std::fputs(
                    kinor_hosts::desktop::menu_and_toolbar(*host.main_frame(), host.backend())
                        .c_str(),
                    stdout);
                std::fputs(
                    kinor_hosts::desktop::window_tree(*host.main_frame(), host.backend()).c_str(),
                    stdout);
            }
            if (!options->screenshot_path.empty() &&
                !save_screenshot(host, options->screenshot_path))
                status = exit_start_failed;
            if (!options->screen_grab_path.empty() &&
                !save_screen_grab(host, options->screen_grab_path))
                status = exit_start_failed;
            if (!options->window_screenshot_path.empty() &&
                !save_window_screenshot(host, options->window_screenshot_path))
                status = exit_start_failed;
            std::fflush(stdout);
            host.quit();
        });
    }
    const int loop_status = app.exec();
    return status != exit_ok ? status : loop_status;
}

}  // namespace

int main(int argc, char** argv) {
    kinor_hosts::keep_freed_memory_for_reuse();
    kinor_hosts::fit_threads_to_address_space();
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Memory the module or the GL driver could not get on the way.
        std::fprintf(stderr, "kinor-host: out of memory\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kinor-host: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "kinor-host: unexpected failure\n");
    }
    return exit_start_failed;
}
