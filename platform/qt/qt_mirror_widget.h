// The widget that mirrors one platform window: it takes the window's
// rectangle, turns Qt's paint, size, input and focus events into the
// window's messages, and shows a view's GL picture.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace platform::qt {

class MirrorWidget final : public QWidget {
  public:
    MirrorWidget(WindowId window, QWidget* parent);
    WindowId window_id() const { return window_; }
    // The window is gone: the widget forwards nothing any more.
    void forget_window() { window_ = 0; }
    // Takes the platform window's rectangle without reporting it back.
    void apply_geometry(int x, int y, int width, int height);
    // A control shown by a widget of the desktop's own (see
    // qt_native_controls.h): made once, after the window exists.
    void attach_native_control();
    QWidget* native_control() const { return native_; }
    // Shows the control's state on its native widget, if it has one.
    void sync_native();

    // Offers a key press to the frames' accelerators, then gives it to the
    // platform's focus window as key and character messages.
    static void forward_key(QKeyEvent* event, WindowId fallback);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

  private:
    void send_mouse(unsigned id, QMouseEvent* event);
    // The widget's size in device pixels.
    QSize device_size() const;
    // A place in the widget in the window's coordinates.
    QPoint window_point(QPointF position) const;

    WindowId window_;
    bool applying_geometry_ = false;
    std::vector<std::uint8_t> picture_;  // the GL surface's presented picture, reused
    QPointer<QWidget> native_;
};

}  // namespace platform::qt
