#include "platform/qt/qt_keys.h"

#include "platform/message.h"

namespace platform::qt {

std::optional<unsigned> virtual_key_of(int qt_key) {
    // Letters, digits and the space bar have the same codes in both.
    if ((qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z) ||
        (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9) || qt_key == Qt::Key_Space)
        return static_cast<unsigned>(qt_key);
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return key::f1 + static_cast<unsigned>(qt_key - Qt::Key_F1);
    switch (qt_key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::enter;
        case Qt::Key_Escape:
            return key::escape;
        case Qt::Key_Left:
            return key::left;
        case Qt::Key_Up:
            return key::up;
        case Qt::Key_Right:
            return key::right;
        case Qt::Key_Down:
            return key::down;
        case Qt::Key_Backspace:
            return 0x08u;
        case Qt::Key_Tab:
            return 0x09u;
        case Qt::Key_Shift:
            return 0x10u;
        case Qt::Key_Control:
            return 0x11u;
        case Qt::Key_Alt:
            return 0x12u;
        case Qt::Key_PageUp:
            return 0x21u;
        case Qt::Key_PageDown:
            return 0x22u;
        case Qt::Key_End:
            return 0x23u;
        case Qt::Key_Home:
            return 0x24u;
        case Qt::Key_Insert:
            return 0x2Du;
        case Qt::Key_Delete:
            return 0x2Eu;
        default:
            return std::nullopt;
    }
}

unsigned modifiers_of(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons) {
    unsigned m = modifier_none;
    if (keys & Qt::ShiftModifier) m |= modifier_shift;
    if (keys & Qt::ControlModifier) m |= modifier_control;
    if (keys & Qt::AltModifier) m |= modifier_alt;
    if (buttons & Qt::LeftButton) m |= modifier_left_button;
    if (buttons & Qt::RightButton) m |= modifier_right_button;
    return m;
}

}  // namespace platform::qt
