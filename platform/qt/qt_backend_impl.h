// Inside the Qt backend: the state behind QtBackend and the object that
// receives its posted messages, deferred paints and timer ticks.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/qt/qt_backend.h"

class QMdiSubWindow;

namespace platform::qt {

class MainWindowMirror;
class QtClipboard;

// Receives the backend's own events: posted messages (normal priority) and
// paints of windows that have no widget on screen (low priority, so after
// every posted message, as on a desktop).
class Dispatcher final : public QObject {
  public:
    explicit Dispatcher(QtBackend::Impl& impl) : impl_(impl) {}
    bool event(QEvent* event) override;

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    QtBackend::Impl& impl_;
};

struct Mirror {
    QPointer<QWidget> widget;            // the window's own widget
    QPointer<QMdiSubWindow> sub_window;  // child frames: the sub-window holding the widget
    QPointer<MainWindowMirror> main;     // main frames: the main window
    QWidget* container = nullptr;        // where the window's children go
};

struct QtBackend::Impl {
    Impl();
    ~Impl();

    // Delivers one message to the window if it still lives, then frees what
    // the delivery destroyed and schedules a sync of the native side.
    void deliver(WindowId window, const Message& message);
    void deliver_paint(WindowId window);
    void after_delivery();
    void schedule_sync();
    void sync();

    QElapsedTimer clock;
    Dispatcher dispatcher{*this};
    std::unordered_map<WindowId, Mirror> mirrors;
    std::map<std::pair<WindowId, unsigned>, int> timers;  // (window, id) -> Qt timer id
    std::unordered_map<int, std::pair<WindowId, unsigned>> timers_by_qt_id;
    bool sync_pending = false;

    MessageBoxAnswerer answerer;
    std::vector<ShownMessageBox> message_boxes;
    std::deque<std::optional<std::string>> file_answers;
    bool file_dialogs_shown = true;
    bool choice_dialogs_shown = true;
    CommandLabels labels;
    CommandLabels icons;
    RecentMenu recent;
    int recent_version = 0;  // counts set_recent_menu calls; the menu bars follow it
    std::string open_folder;
    std::function<bool(const std::string&)> help_opener;
    std::function<void(Dialog&)> dialog_answerer;
    FileDrop file_drop;
    std::string command_label(unsigned command) const { return labels ? labels(command) : ""; }
    std::string command_icon(unsigned command) const { return icons ? icons(command) : ""; }
    Cursor cursor{};
    std::unique_ptr<QtClipboard> clipboard;
};

// The event types the dispatcher handles.
QEvent::Type posted_message_event_type();
QEvent::Type deferred_paint_event_type();

// The installed Qt backend's state (the backend must be the installed one).
QtBackend::Impl& current_impl();

}  // namespace platform::qt
