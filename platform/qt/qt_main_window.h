// The native side of an MDI main frame: a main window whose central MDI area
// holds the child frames' sub-windows, whose menu bar shows the frame's
// current menu (states asked from the command route as a menu opens) and
// whose toolbar shows the frame's toolbar resource.
#pragma once

#include <QMainWindow>
#include <QMdiSubWindow>

#include "platform/backend.h"
#include "platform/status_bar.h"

class QMdiArea;
class QLabel;
class QToolBar;
class QMenu;

namespace platform {
class Menu;
struct MenuItem;
class MdiMainFrame;
}  // namespace platform

namespace platform::qt {

// A menu item's text as a button label: without the mnemonic and the shortcut.
QString button_label(const std::string& menu_text);

class MainWindowMirror final : public QMainWindow {
  public:
    explicit MainWindowMirror(WindowId frame_window);
    WindowId frame_id() const { return frame_; }
    void forget_window() { frame_ = 0; }
    QMdiArea* mdi_area() const { return area_; }
    QToolBar* tool_bar() const { return toolbar_; }

    // Follows the platform frame: menu bar, toolbar buttons and their
    // states, the active sub-window.
    void sync();
    // A status bar text: what the view shows on the right, kept; the last
    // thing done on the left, until the next one.
    void show_status(StatusPart part, const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    MdiMainFrame* frame() const;
    void rebuild_menu_bar(Menu* menu);
    void add_menu_items(QMenu* into, const std::vector<MenuItem>& items);
    void add_recent_menu(QMenu* file_menu);
    void refresh_menu_states();
    void rebuild_toolbar();
    void refresh_toolbar_states();
    void run_command(unsigned command);

    WindowId frame_;
    QMdiArea* area_;
    QToolBar* toolbar_;
    QLabel* showing_ = nullptr;
    const Menu* shown_menu_ = nullptr;
    int shown_menu_resource_ = -1;
    int shown_toolbar_loads_ = -1;
    int shown_recent_version_ = -1;
    bool activating_ = false;
};

// A child frame's sub-window: closing it asks the platform frame to close;
// a click on it (its title bar, its frame) makes the frame the active one.
class SubWindowMirror final : public QMdiSubWindow {
  public:
    explicit SubWindowMirror(WindowId frame);
    WindowId frame_id() const { return frame_; }
    void forget_window() { frame_ = 0; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    WindowId frame_;
};

// Activation has one owner: the platform's main frame keeps which child is
// active, and the sub-windows follow it. Qt moves the focus and activates
// sub-windows of its own accord too (a sub-window shown or raised hands
// the focus to the widget it had last); taken back as activations, those
// would make two windows activate each other for ever. So a sub-window
// becomes active only through the user (a click in it, below) or the
// platform, and a focus Qt gives to a widget of an inactive sub-window is
// not the platform's focus.

// True when the widget lies in a sub-window whose frame is not the active
// child of its main frame.
bool in_inactive_sub_window(const QWidget* widget);
// The user pressed a button on the widget: the child frame whose
// sub-window holds it becomes the active one, if it is not.
void activate_sub_window_of(const QWidget* widget);

}  // namespace platform::qt
