#include "platform/qt/qt_mirror_widget.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/frame_window.h"
#include "platform/gl_surface.h"
#include "platform/menu.h"
#include "platform/qt/qt_backend_impl.h"
#include "platform/qt/qt_controls.h"
#include "platform/qt/qt_keys.h"
#include "platform/qt/qt_main_window.h"
#include "platform/qt/qt_native_controls.h"
#include "platform/view.h"
#include "platform/window.h"

namespace platform::qt {

namespace {

Qt::CursorShape qt_cursor_shape(const Cursor& cursor) {
    switch (cursor.shape) {
        case CursorShape::wait:
            return Qt::WaitCursor;
        case CursorShape::cross:
            return Qt::CrossCursor;
        case CursorShape::size_all:
            return Qt::SizeAllCursor;
        case CursorShape::size_we:
            return Qt::SplitHCursor;
        case CursorShape::hand:
            return Qt::PointingHandCursor;
        case CursorShape::none:
            return Qt::BlankCursor;
        case CursorShape::arrow:
        case CursorShape::resource:  // module cursor resources are not images here
            return Qt::ArrowCursor;
    }
    return Qt::ArrowCursor;
}

// The outermost frame above (or at) the window: it sees key strokes first.
FrameWindow* root_frame(Window* window) {
    FrameWindow* found = nullptr;
    for (Window* w = window; w != nullptr; w = w->parent())
        if (FrameWindow* f = w->as_frame()) found = f;
    return found;
}

}  // namespace

MirrorWidget::MirrorWidget(WindowId window, QWidget* parent) : QWidget(parent), window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
}

void MirrorWidget::attach_native_control() {
    if (native_ != nullptr) return;
    if (auto* control = dynamic_cast<Control*>(find_window(window_))) {
        native_ = make_native_control(*control, *this);
        if (native_ != nullptr) {
            // Focus taken by the widget is the control's focus.
            native_->installEventFilter(this);
        }
    }
}

void MirrorWidget::sync_native() {
    // A list becomes a table once it is given columns.
    if (native_ == nullptr) {
        if (const auto* list = dynamic_cast<const ListBoxControl*>(find_window(window_));
            list != nullptr && !list->columns().empty()) {
            attach_native_control();
            if (native_ != nullptr) native_->setVisible(isVisible() || !isHidden());
        }
    }
    const auto* control = dynamic_cast<const Control*>(find_window(window_));
    if (native_ == nullptr) {
        if (control != nullptr) sync_caption_tooltip(*control, *this);
        return;
    }
    if (control != nullptr) sync_native_control(*control, *native_);
}

bool MirrorWidget::eventFilter(QObject* watched, QEvent* event) {
    // A click on a control of an inactive animation window activates that window first.
    if (watched == native_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        activate_sub_window_of(this);
    if (watched == native_ && event->type() == QEvent::FocusIn && !in_inactive_sub_window(this)) {
        if (Window* window = find_window(window_); window != nullptr && focus_window() != window) {
            window->set_focus();
            current_impl().after_delivery();
        }
    }
    if (watched == native_ && event->type() == QEvent::KeyPress) {
        // Enter and Escape belong to the dialog (its default button, Cancel);
        // so do keys the widget itself has no use for, like the frame's
        // accelerators.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
            key->key() == Qt::Key_Escape || key->key() == Qt::Key_F1) {
            forward_key(key, window_);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MirrorWidget::apply_geometry(int x, int y, int width, int height) {
    applying_geometry_ = true;
    setGeometry(x, y, width, height);
    applying_geometry_ = false;
    if (const auto* control = dynamic_cast<const Control*>(find_window(window_)))
        sync_caption_tooltip(*control, *this);
}

void MirrorWidget::paintEvent(QPaintEvent* event) {
    (void)event;
    const WindowId id = window_;
    if (Window* window = find_window(id); window != nullptr && window->needs_paint()) {
        // A pending paint runs now; an expose alone shows the last picture
        // (and starts nothing: a paint that delivered nothing schedules no
        // sync, so exposes cannot keep the program awake).
        window->deliver_paint();
        current_impl().after_delivery();
    }
    Window* window = find_window(id);
    if (native_ != nullptr) {
        sync_native();
        return;  // the native widget draws the control
    }
    QPainter painter(this);
    if (const auto* control = dynamic_cast<const Control*>(window)) {
        paint_control(painter, *control, *this);
        return;
    }
    View* view = window != nullptr ? window->as_view() : nullptr;
    GlSurface* surface = view != nullptr ? view->gl_surface() : nullptr;
    // The view draws at the screen's own pixels: on a screen of scale 2 a
    // line is one device pixel wide, not a block of 2 x 2.
    const QSize device = device_size();
    if (surface != nullptr &&
        (surface->width() != device.width() || surface->height() != device.height())) {
        // The surface lags behind the widget (a size that reached Qt before
        // the platform window, or given in the window's own units): the view
        // sets it up again at the widget's size in device pixels and paints,
        // so the picture shown is never cropped or scaled.
        view->send_message(msg::size, 0, pack_point(device.width(), device.height()));
        view->invalidate();
        view->deliver_paint();
        current_impl().after_delivery();
        surface = view->gl_surface();
    }
    if (surface != nullptr && surface->read_front_rgba(picture_) && surface->width() > 0 &&
        surface->height() > 0 &&
        picture_.size() >= static_cast<std::size_t>(surface->width()) * surface->height() * 4) {
        // The surface's rows run bottom first: draw them flipped. The alpha
        // the GL blending left in the buffer is not a window transparency:
        // the picture shown is opaque, as the saved and copied ones are. Qt
        // takes an RGBX image's fourth byte as it stands on some paths (a
        // grab into a pixmap with alpha, a translucent window), so it is
        // made opaque here.
        for (std::size_t alpha = 3; alpha < picture_.size(); alpha += 4) picture_[alpha] = 0xFF;
        QImage image(picture_.data(), surface->width(), surface->height(),
                     qsizetype{surface->width()} * 4, QImage::Format_RGBX8888);
        const qreal ratio = devicePixelRatioF();
        image.setDevicePixelRatio(ratio);
        painter.translate(0, surface->height() / ratio);
        painter.scale(1, -1);
        painter.drawImage(0, 0, image);
    } else {
        painter.fillRect(rect(), palette().window());
    }
}

bool MirrorWidget::event(QEvent* event) {
    // Moved to a screen of another pixel ratio: the picture is shown anew.
    if (event->type() == QEvent::ScreenChangeInternal) update();
    return QWidget::event(event);
}

void MirrorWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (native_ != nullptr) native_->setGeometry(rect());
    if (applying_geometry_) return;
    Window* window = find_window(window_);
    if (window == nullptr) return;
    const Rect r = window->window_rect();
    if (r.width() == width() && r.height() == height()) return;
    // Qt resized the widget (the user, or the sub-window's layout): the
    // platform window follows.
    window->move_window(Rect::from_size(r.left, r.top, width(), height()));
    current_impl().after_delivery();
}

QSize MirrorWidget::device_size() const {
    const qreal ratio = devicePixelRatioF();
    return {qRound(width() * ratio), qRound(height() * ratio)};
}

QPoint MirrorWidget::window_point(QPointF position) const {
    // A GL view lives in device pixels (see paintEvent); other windows in the widget's.
    const Window* window = find_window(window_);
    const View* view = window != nullptr ? const_cast<Window*>(window)->as_view() : nullptr;
    if (view != nullptr && view->gl_surface() != nullptr) position *= devicePixelRatioF();
    return position.toPoint();
}

void MirrorWidget::send_mouse(unsigned id, QMouseEvent* event) {
    Window* window = find_window(window_);
    if (window == nullptr) return;
    const QPoint p = window_point(event->position());
    window->send_message(id, modifiers_of(event->modifiers(), event->buttons()),
                         pack_point(p.x(), p.y()));
    current_impl().after_delivery();
    setCursor(qt_cursor_shape(current_impl().cursor));
}

void MirrorWidget::mousePressEvent(QMouseEvent* event) {
    activate_sub_window_of(this);
    if (auto* control = dynamic_cast<Control*>(find_window(window_));
        control != nullptr && event->button() == Qt::LeftButton) {
        if (press_control(*control, event->position().toPoint(), *this)) {
            current_impl().after_delivery();
            return;
        }
    }
    if (event->button() == Qt::LeftButton)
        send_mouse(msg::left_button_down, event);
    else if (event->button() == Qt::RightButton)
        send_mouse(msg::right_button_down, event);
}

void MirrorWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send_mouse(msg::left_button_up, event);
    else if (event->button() == Qt::RightButton)
        send_mouse(msg::right_button_up, event);
}

void MirrorWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        send_mouse(msg::left_button_double_click, event);
    else
        mousePressEvent(event);
}

void MirrorWidget::mouseMoveEvent(QMouseEvent* event) { send_mouse(msg::mouse_move, event); }

void MirrorWidget::wheelEvent(QWheelEvent* event) {
    Window* window = find_window(window_);
    const int delta = event->angleDelta().y();
    if (window == nullptr || delta == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    const QPoint p = window_point(event->position());
    window->send_message(msg::mouse_wheel,
                         static_cast<std::uintptr_t>(static_cast<std::intptr_t>(delta)),
                         pack_point(p.x(), p.y()));
    current_impl().after_delivery();
    event->accept();
}

void MirrorWidget::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    setCursor(qt_cursor_shape(current_impl().cursor));
}

void MirrorWidget::forward_key(QKeyEvent* event, WindowId fallback) {
    Window* target = focus_window();
    if (target == nullptr) target = find_window(fallback);
    if (target == nullptr) return;
    const unsigned modifiers = modifiers_of(event->modifiers(), Qt::NoButton);
    const std::optional<unsigned> vk = virtual_key_of(event->key());
    const WindowId target_id = target->id();
    if (vk) {
        if (FrameWindow* frame = root_frame(target))
            if (frame->translate_accelerator({*vk, modifiers, true})) {
                current_impl().after_delivery();
                return;
            }
    }
    if (vk && (*vk == key::enter || *vk == key::escape)) {
        // In a dialog, Enter presses its default button and Escape cancels,
        // whichever control has the focus (or none yet).
        for (Window* w = target; w != nullptr; w = w->parent()) {
            if (auto* dialog = dynamic_cast<Dialog*>(w)) {
                dialog->user_key(*vk);
                current_impl().after_delivery();
                return;
            }
        }
    }
    if (auto* control = dynamic_cast<Control*>(target);
        control != nullptr && (modifiers & (modifier_control | modifier_alt)) == 0 &&
        type_into_control(*control, event->key(), event->text())) {
        current_impl().after_delivery();
        const auto it = current_impl().mirrors.find(target_id);
        if (it != current_impl().mirrors.end() && it->second.widget != nullptr)
            it->second.widget->update();
        return;
    }
    if (vk && *vk == key::f1) {
        target->send_message(msg::help);
        current_impl().after_delivery();
        return;
    }
    if (vk) target->send_message(msg::key_down, *vk, static_cast<std::intptr_t>(modifiers));
    // The key's character, unless the key handler destroyed the window.
    const QString text = event->text();
    if (!text.isEmpty() && find_window(target_id) != nullptr) {
        const char32_t code = text.toUcs4().value(0);
        if (code != 0) target->send_message(msg::character, code);
    }
    current_impl().after_delivery();
}

void MirrorWidget::keyPressEvent(QKeyEvent* event) { forward_key(event, window_); }

void MirrorWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (in_inactive_sub_window(this)) return;  // Qt's own doing, not the user's
    if (Window* window = find_window(window_)) {
        window->set_focus();
        current_impl().after_delivery();
    }
}

void MirrorWidget::closeEvent(QCloseEvent* event) {
    // The platform window decides: its OnClose destroys it (and this widget).
    event->ignore();
    if (Window* window = find_window(window_)) {
        window->send_message(msg::close);
        current_impl().after_delivery();
    }
}

}  // namespace platform::qt
