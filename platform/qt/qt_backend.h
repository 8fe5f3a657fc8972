// The Qt 6 Widgets backend: every platform window is mirrored by a native
// widget (an MDI main frame by a main window with an MDI area, menu bar and
// toolbar; its child frames by MDI sub-windows; every other window by a plain
// widget at the window's rectangle). Qt's event loop delivers posted
// messages, paints, timers, input and focus to the platform windows; a view
// with a GL surface shows the surface's presented picture. A QApplication
// must exist before the backend is installed.
//
// For tests and unattended runs, message boxes can be answered by a function
// instead of a person, and file dialogs from a queue of scripted answers;
// every other dialog that would wait for a person can be cancelled unseen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"

class QWidget;
class QMainWindow;

namespace platform::qt {

struct ShownMessageBox {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::none;
    MessageButtons buttons = MessageButtons::ok;
    MessageResult answer = MessageResult::ok;
};

class QtBackend final : public Backend {
  public:
    QtBackend();
    ~QtBackend() override;
    const char* name() const override { return "qt"; }

    std::uint32_t tick_count() override;
    void post_message(WindowId window, const Message& message) override;
    void request_paint(WindowId window) override;
    void set_timer(WindowId window, unsigned id, unsigned period_ms) override;
    void kill_timer(WindowId window, unsigned id) override;
    void window_created(Window& window) override;
    void window_moved(Window& window) override;
    void window_text_changed(Window& window) override;
    void window_icon_changed(Window& window) override;
    void window_shown(Window& window) override;
    void window_destroyed(WindowId window) override;

    // A modal dialog: its widget is made application-modal and Qt's events
    // are processed until the dialog ends or its window is gone.
    bool run_modal_loop(Dialog& dialog) override;
    MessageResult message_box(const MessageBoxRequest& request) override;
    std::optional<std::string> file_dialog(const FileDialogRequest& request) override;
    // A list of the compressors offered and a quality; nullopt when cancelled
    // or when nothing is offered.
    std::optional<CompressorChoice> compressor_dialog(
        const CompressorDialogRequest& request) override;
    // A window-modal progress dialog shown after half a second of work;
    // never shown (and never cancelled) while choice dialogs are not shown.
    ProgressId progress_begin(const ProgressRequest& request) override;
    bool progress_update(ProgressId id, int done) override;
    void progress_end(ProgressId id, bool cancelled) override;
    // Qt's colour dialog; nullopt when cancelled.
    std::optional<std::uint32_t> color_dialog(const ColorDialogRequest& request) override;
    void show_status(WindowId from, StatusPart part, const std::string& text) override;
    Clipboard& clipboard() override;
    bool show_help(const HelpRequest& request) override;
    void set_cursor(const Cursor& cursor) override;
    Size average_char_size(const char* face, int points) override;

    // ---- unattended use ----
    // When set, every message box goes to this function instead of the
    // screen; nullopt from it shows the box after all.
    using MessageBoxAnswerer =
        std::function<std::optional<MessageResult>(const MessageBoxRequest&)>;
    void set_message_box_answerer(MessageBoxAnswerer answerer);
    // false: a file dialog without a queued answer is cancelled, not shown.
    void set_file_dialogs_shown(bool shown);
    // false: the print dialog and preview, the compression options dialog
    // and the colour dialog are cancelled, not shown.
    void set_choice_dialogs_shown(bool shown);
    // When set, each modal dialog goes to this function once it is up
    // (unattended runs answer it as a user's key would); the dialog's loop
    // ends at once when the function ended the dialog.
    void set_dialog_answerer(std::function<void(Dialog&)> answerer);
    // When set, help pages go to this function (with their file:// address
    // and topic) instead of the desktop's browser.
    void set_help_opener(std::function<bool(const std::string& address)> opener);
    bool choice_dialogs_shown() const;
    // Files dropped on a main window (or on one of its sub-windows, which
    // becomes the active one first): the local files whose names end in one
    // of `extensions` (".mdp", compared without case) go to `open`, in the
    // order dropped. A drag carrying none of them is refused.
    struct FileDrop {
        std::vector<std::string> extensions;
        std::function<void(const std::vector<std::string>& paths)> open;
    };
    void set_file_drop(FileDrop drop);
    const FileDrop& file_drop() const;
    // Every message box shown or answered so far, in order.
    const std::vector<ShownMessageBox>& message_boxes() const;
    // The next file dialog gets this answer (a path, or nullopt to cancel)
    // without being shown.
    void queue_file_dialog_answer(std::optional<std::string> answer);
    // Forgets the answers no dialog took (a command that showed none).
    void clear_file_dialog_answers();
    // A submenu of recent files in the first menu of every menu bar shown,
    // after the item of `after_command` (at the menu's end when it has none):
    // one entry per path, the newest first, `empty_text` greyed out when
    // there are none. Choosing an entry calls `open` with its path.
    struct RecentMenu {
        unsigned after_command = 0;
        std::string title;
        std::string empty_text;
        std::vector<std::string> paths;
        std::function<void(const std::string& path)> open;
    };
    void set_recent_menu(RecentMenu menu);
    const RecentMenu& recent_menu() const;
    // The folder of the file last chosen in a shown open dialog; an open
    // dialog whose initial name names no existing folder starts there.
    void set_open_folder(std::string folder);
    const std::string& open_folder() const;
    // Texts of toolbar buttons whose command has no menu item.
    using CommandLabels = std::function<std::string(unsigned command)>;
    void set_command_labels(CommandLabels labels);
    std::string command_label(unsigned command) const;
    // Paths (Qt resource paths included) of the SVG icons of toolbar buttons;
    // "currentColor" in them is drawn in the theme's text colour. A toolbar
    // with an icon for every button shows icons only, names as tooltips.
    void set_command_icons(CommandLabels icons);

    // ---- the native side ----
    // The widget that mirrors the window (for a main frame its main window;
    // for a child frame the widget inside its sub-window), or null.
    QWidget* widget_of(WindowId window) const;
    QMainWindow* main_window_of(WindowId window) const;
    // Brings menu bars, toolbars, the active sub-window and the keyboard
    // focus in line with the platform's state now (it also happens by itself
    // soon after every change).
    void sync_now();
    // The cursor last set; applied to the widget under the pointer.
    const Cursor& cursor() const;

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

// Installs a new Qt backend and returns it (owned by the platform), with the
// desktop printer as the print service when Qt's print support is built in.
// Stops the program with a message when no QApplication exists.
QtBackend& install_qt_backend();

}  // namespace platform::qt
