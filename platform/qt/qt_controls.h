// Form controls on the desktop: each control window is drawn from its state
// with a painter, and a press or a typed key becomes the control's user_*
// action (a click on a button, an arrow of an up-down, an item of a list, a
// position on a trackbar, typing into an edit box).
#pragma once

#include <QPainter>

#include "platform/controls.h"

class QWidget;

namespace platform::qt {

// A one-line text that does not fit is cut with "…" and the widget's
// tooltip holds the whole text.
void paint_control(QPainter& painter, const Control& control, QWidget& widget);
// The tooltip of a static text as its paint would set it, for the text and
// size it has now: a text that changed or a widget that was resized has the
// right tooltip before it is painted again (or while it is not painted at all).
void sync_caption_tooltip(const Control& control, QWidget& widget);
// A left-button press at `at` on the control's widget; true when the control took it.
bool press_control(Control& control, QPoint at, QWidget& widget);
// A typed character or Backspace on an edit box; true when the control took it.
bool type_into_control(Control& control, int qt_key, const QString& text);

}  // namespace platform::qt
