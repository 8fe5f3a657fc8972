#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/deferred_delete.h"
#include "platform/dialog.h"
#include "platform/mdi.h"
#include "platform/qt/qt_backend_impl.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_dialog_window.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_mirror_widget.h"
#include "platform/qt/qt_resource_icons.h"
#if KINOR_QT_PRINT
#include "platform/qt/qt_print.h"
#endif
#include "platform/window.h"

namespace platform::qt {

namespace {

class PostedMessageEvent final : public QEvent {
  public:
    PostedMessageEvent(WindowId w, const Message& m)
        : QEvent(posted_message_event_type()), window(w), message(m) {}
    WindowId window;
    Message message;
};

class DeferredPaintEvent final : public QEvent {
  public:
    explicit DeferredPaintEvent(WindowId w) : QEvent(deferred_paint_event_type()), window(w) {}
    WindowId window;
};

}  // namespace

QEvent::Type posted_message_event_type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type deferred_paint_event_type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QtBackend::Impl& current_impl() {
    auto* qt = dynamic_cast<QtBackend*>(&backend());
    if (qt == nullptr) {
        std::fputs("platform: a Qt widget is in use while another backend is installed\n", stderr);
        std::abort();
    }
    return qt->impl();
}

// ---- dispatcher ----

bool Dispatcher::event(QEvent* event) {
    if (event->type() == posted_message_event_type()) {
        const auto* posted = static_cast<PostedMessageEvent*>(event);
        impl_.deliver(posted->window, posted->message);
        return true;
    }
    if (event->type() == deferred_paint_event_type()) {
        impl_.deliver_paint(static_cast<DeferredPaintEvent*>(event)->window);
        return true;
    }
    return QObject::event(event);
}

void Dispatcher::timerEvent(QTimerEvent* event) {
    const auto it = impl_.timers_by_qt_id.find(event->timerId());
    if (it == impl_.timers_by_qt_id.end()) return;
    const auto [window, id] = it->second;
    impl_.deliver(window, {msg::timer, id, 0});
}

// ---- state ----

QtBackend::Impl::Impl() : clipboard(std::make_unique<QtClipboard>()) { clock.start(); }

QtBackend::Impl::~Impl() {
    for (auto& [id, mirror] : mirrors) {
        if (mirror.main != nullptr)
            delete mirror.main.data();
        else if (mirror.sub_window != nullptr)
            delete mirror.sub_window.data();
        else if (mirror.widget != nullptr)
            delete mirror.widget.data();
    }
}

void QtBackend::Impl::deliver(WindowId window, const Message& message) {
    if (Window* w = find_window(window)) w->send_message(message.id, message.w, message.l);
    after_delivery();
}

void QtBackend::Impl::deliver_paint(WindowId window) {
    if (Window* w = find_window(window)) w->deliver_paint();
    after_delivery();
}

void QtBackend::Impl::after_delivery() {
    collect_destroyed_objects();
    schedule_sync();
}

void QtBackend::Impl::schedule_sync() {
    if (sync_pending) return;
    sync_pending = true;
    QTimer::singleShot(0, &dispatcher, [this] { sync(); });
}

void QtBackend::Impl::sync() {
    sync_pending = false;
    std::vector<QPointer<MainWindowMirror>> mains;
    for (auto& [id, mirror] : mirrors)
        if (mirror.main != nullptr) mains.push_back(mirror.main);
    for (const auto& main : mains)
        if (main != nullptr) main->sync();
    // Native control widgets show their controls' states.
    for (auto& [id, mirror] : mirrors)
        if (auto* widget = dynamic_cast<MirrorWidget*>(mirror.widget.data())) widget->sync_native();
    // The platform's focus window has the keyboard focus on screen.
    if (Window* focus = focus_window()) {
        const auto it = mirrors.find(focus->id());
        if (it != mirrors.end() && it->second.widget != nullptr && it->second.widget->isVisible() &&
            !it->second.widget->hasFocus() && !in_inactive_sub_window(it->second.widget))
            it->second.widget->setFocus(Qt::OtherFocusReason);
    }
}

// ---- backend ----

QtBackend::QtBackend() : impl_(std::make_unique<Impl>()) {}
QtBackend::~QtBackend() = default;

QtBackend& install_qt_backend() {
    if (QApplication::instance() == nullptr) {
        std::fputs("platform: the Qt backend needs a QApplication made first\n", stderr);
        std::abort();
    }
    auto backend = std::make_unique<QtBackend>();
    QtBackend& ref = *backend;
    install_backend(std::move(backend));
#if KINOR_QT_PRINT
    install_qt_print_service();
#endif
    return ref;
}

std::uint32_t QtBackend::tick_count() { return static_cast<std::uint32_t>(impl_->clock.elapsed()); }

void QtBackend::post_message(WindowId window, const Message& message) {
    QCoreApplication::postEvent(&impl_->dispatcher, new PostedMessageEvent(window, message),
                                Qt::NormalEventPriority);
}

void QtBackend::request_paint(WindowId window) {
    const auto it = impl_->mirrors.find(window);
    QWidget* widget = it != impl_->mirrors.end() ? it->second.widget.data() : nullptr;
    if (widget != nullptr && widget->isVisible()) {
        widget->update();
        return;
    }
    // Nothing on screen asks for this paint: deliver it after the posted messages.
    QCoreApplication::postEvent(&impl_->dispatcher, new DeferredPaintEvent(window),
                                Qt::LowEventPriority);
}

void QtBackend::set_timer(WindowId window, unsigned id, unsigned period_ms) {
    kill_timer(window, id);
    // A period of 0 would fire continuously; like a desktop, take 1 ms.
    const int period = static_cast<int>(std::clamp(period_ms, 1u, 0x7FFFFFFFu));
    const int qt_id = impl_->dispatcher.startTimer(period, Qt::PreciseTimer);
    if (qt_id == 0) return;
    impl_->timers[{window, id}] = qt_id;
    impl_->timers_by_qt_id[qt_id] = {window, id};
}

void QtBackend::kill_timer(WindowId window, unsigned id) {
    const auto it = impl_->timers.find({window, id});
    if (it == impl_->timers.end()) return;
    impl_->dispatcher.killTimer(it->second);
    impl_->timers_by_qt_id.erase(it->second);
    impl_->timers.erase(it);
}

void QtBackend::window_created(Window& window) {
    Mirror mirror;
    Window* parent = window.parent();
    const auto parent_it =
        parent != nullptr ? impl_->mirrors.find(parent->id()) : impl_->mirrors.end();
    QWidget* container = parent_it != impl_->mirrors.end() ? parent_it->second.container : nullptr;
    const Rect r = window.window_rect();

    if (parent == nullptr && window.is_kind_of(&MdiMainFrame::class_info)) {
        auto* main = new MainWindowMirror(window.id());
        main->resize(std::max(1, r.width()), std::max(1, r.height()));
        mirror.main = main;
        mirror.widget = main;
        mirror.container = main->mdi_area()->viewport();
        if (window.is_visible()) main->show();
    } else if (parent != nullptr && window.is_kind_of(&MdiChildFrame::class_info) &&
               parent->parent() != nullptr) {
        // A child frame of an MDI client: a sub-window of the main window's MDI area.
        const auto main_it = impl_->mirrors.find(parent->parent()->id());
        MainWindowMirror* main =
            main_it != impl_->mirrors.end() ? main_it->second.main.data() : nullptr;
        if (main != nullptr) {
            auto* sub = new SubWindowMirror(window.id());
            auto* widget = new MirrorWidget(window.id(), nullptr);
            widget->resize(std::max(1, r.width()), std::max(1, r.height()));
            sub->setWidget(widget);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            main->mdi_area()->addSubWindow(sub);
            mirror.sub_window = sub;
            mirror.widget = widget;
            mirror.container = widget;
            if (window.is_visible()) sub->showMaximized();
        }
    }
    if (mirror.widget == nullptr) {
        if (parent_it != impl_->mirrors.end() && parent_it->second.main != nullptr) {
            // The MDI client of a main frame (its only child window): the MDI
            // area's viewport stands for it.
            mirror.container = parent_it->second.container;
        } else {
            auto* widget = new MirrorWidget(window.id(), container);
            widget->apply_geometry(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
            mirror.widget = widget;
            mirror.container = widget;
            if (auto* dialog = dynamic_cast<Dialog*>(&window);
                dialog != nullptr && parent == nullptr)
                prepare_dialog_window(*dialog, *widget);
            widget->attach_native_control();
            if (window.is_visible() && dynamic_cast<Dialog*>(&window) != nullptr) {
                // Shown once its controls and texts exist (they come after
                // the window), fitted and centred then.
                const WindowId id = window.id();
                QTimer::singleShot(0, &impl_->dispatcher, [id] {
                    auto* dialog = dynamic_cast<Dialog*>(find_window(id));
                    QWidget* shown =
                        dialog != nullptr ? current_impl().mirrors[id].widget.data() : nullptr;
                    if (shown == nullptr || !dialog->is_visible() || shown->isVisible()) return;
                    place_dialog_window(*dialog, *shown);
                    shown->show();
                    focus_first_control(*dialog);
                    current_impl().after_delivery();
                });
            } else if (window.is_visible()) {
                widget->show();
            }
        }
    }
    impl_->mirrors[window.id()] = mirror;
    if (window.icon() != 0) window_icon_changed(window);
    impl_->schedule_sync();
}

void QtBackend::window_moved(Window& window) {
    const auto it = impl_->mirrors.find(window.id());
    if (it == impl_->mirrors.end()) return;
    const Rect r = window.window_rect();
    Mirror& mirror = it->second;
    // Main windows and sub-windows are placed by Qt and the user; the
    // platform window follows them, not the other way round.
    if (mirror.main != nullptr || mirror.sub_window != nullptr) return;
    if (auto* widget = dynamic_cast<MirrorWidget*>(mirror.widget.data())) {
        if (widget->isWindow()) {
            // A top-level window (a dialog) stays where it was placed on screen.
            widget->resize(std::max(1, r.width()), std::max(1, r.height()));
            return;
        }
        widget->apply_geometry(r.left, r.top, std::max(0, r.width()), std::max(0, r.height()));
    }
}

void QtBackend::window_text_changed(Window& window) {
    const auto it = impl_->mirrors.find(window.id());
    if (it == impl_->mirrors.end()) return;
    const QString text = QString::fromUtf8(window.window_text().c_str());
    Mirror& mirror = it->second;
    if (mirror.sub_window != nullptr)
        mirror.sub_window->setWindowTitle(text);
    else if (mirror.widget != nullptr)
        mirror.widget->setWindowTitle(text);
    if (mirror.widget != nullptr) mirror.widget->update();
}

void QtBackend::window_icon_changed(Window& window) {
    const auto it = impl_->mirrors.find(window.id());
    if (it == impl_->mirrors.end()) return;
    const QIcon icon = qt_icon(window.icon());
    Mirror& mirror = it->second;
    if (mirror.sub_window != nullptr)
        mirror.sub_window->setWindowIcon(icon);
    else if (mirror.widget != nullptr)
        mirror.widget->setWindowIcon(icon);
    // An icon control draws the picture itself.
    if (mirror.widget != nullptr) mirror.widget->update();
}

void QtBackend::window_shown(Window& window) {
    const auto it = impl_->mirrors.find(window.id());
    if (it == impl_->mirrors.end()) return;
    Mirror& mirror = it->second;
    if (mirror.sub_window != nullptr) {
        if (window.is_visible())
            mirror.sub_window->showMaximized();
        else
            mirror.sub_window->hide();
    } else if (mirror.widget != nullptr) {
        if (auto* dialog = dynamic_cast<Dialog*>(&window);
            dialog != nullptr && window.is_visible() && !mirror.widget->isVisible())
            place_dialog_window(*dialog, *mirror.widget);
        mirror.widget->setVisible(window.is_visible());
    }
}

void QtBackend::window_destroyed(WindowId window) {
    for (auto it = impl_->timers.begin(); it != impl_->timers.end();) {
        if (it->first.first == window) {
            impl_->dispatcher.killTimer(it->second);
            impl_->timers_by_qt_id.erase(it->second);
            it = impl_->timers.erase(it);
        } else {
            ++it;
        }
    }
    const auto it = impl_->mirrors.find(window);
    if (it == impl_->mirrors.end()) return;
    Mirror mirror = it->second;
    impl_->mirrors.erase(it);
    // Deleted later: the widget may be inside one of its own event handlers.
    if (mirror.main != nullptr) {
        mirror.main->forget_window();
        mirror.main->hide();
        mirror.main->deleteLater();
    } else if (mirror.sub_window != nullptr) {
        if (auto* sub = dynamic_cast<SubWindowMirror*>(mirror.sub_window.data()))
            sub->forget_window();
        if (auto* widget = dynamic_cast<MirrorWidget*>(mirror.widget.data()))
            widget->forget_window();
        mirror.sub_window->hide();
        mirror.sub_window->deleteLater();
    } else if (auto* widget = dynamic_cast<MirrorWidget*>(mirror.widget.data())) {
        widget->forget_window();
        widget->hide();
        widget->deleteLater();
    }
    impl_->schedule_sync();
}

bool QtBackend::run_modal_loop(Dialog& dialog) {
    const WindowId id = dialog.id();
    if (QWidget* widget = widget_of(id)) {
        // Modality only takes hold when a window is shown: shown again.
        const bool shown = widget->isVisible();
        if (shown) widget->hide();
        widget->setWindowModality(Qt::ApplicationModal);
        widget->setWindowTitle(QString::fromUtf8(dialog.window_text().c_str()));
        place_dialog_window(dialog, *widget);
        widget->show();
        widget->activateWindow();
        focus_first_control(dialog);
        impl_->sync();
        if (impl_->dialog_answerer) impl_->dialog_answerer(dialog);
    }
    // Closing the widget sends msg::close, which cancels the dialog.
    while (find_window(id) == &dialog && !dialog.has_ended())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return true;
}

void QtBackend::show_status(WindowId from, StatusPart part, const std::string& text) {
    // The status bar of the main window the window lives in.
    for (Window* w = find_window(from); w != nullptr; w = w->parent()) {
        const auto it = impl_->mirrors.find(w->id());
        if (it == impl_->mirrors.end() || it->second.widget == nullptr) continue;
        if (auto* main = dynamic_cast<MainWindowMirror*>(it->second.widget->window())) {
            main->show_status(part, QString::fromUtf8(text.c_str()));
            return;
        }
    }
}

QWidget* QtBackend::widget_of(WindowId window) const {
    const auto it = impl_->mirrors.find(window);
    return it != impl_->mirrors.end() ? it->second.widget.data() : nullptr;
}

QMainWindow* QtBackend::main_window_of(WindowId window) const {
    const auto it = impl_->mirrors.find(window);
    return it != impl_->mirrors.end() ? it->second.main.data() : nullptr;
}

void QtBackend::sync_now() { impl_->sync(); }

const Cursor& QtBackend::cursor() const { return impl_->cursor; }

void QtBackend::set_command_labels(CommandLabels labels) { impl_->labels = std::move(labels); }

std::string QtBackend::command_label(unsigned command) const {
    return impl_->command_label(command);
}

void QtBackend::set_command_icons(CommandLabels icons) { impl_->icons = std::move(icons); }

void QtBackend::set_dialog_answerer(std::function<void(Dialog&)> answerer) {
    impl_->dialog_answerer = std::move(answerer);
}

void QtBackend::set_recent_menu(RecentMenu menu) {
    // The menu bars are rebuilt by the next sync, not here: this may be
    // called from an entry of the submenu being replaced.
    impl_->recent = std::move(menu);
    ++impl_->recent_version;
    impl_->schedule_sync();
}
const QtBackend::RecentMenu& QtBackend::recent_menu() const { return impl_->recent; }

}  // namespace platform::qt
