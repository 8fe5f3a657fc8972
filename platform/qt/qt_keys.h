// Translation of Qt's key codes and modifier states into the platform's
// virtual keys and modifier bits.
#pragma once

#include <Qt>
#include <optional>

namespace platform::qt {

// The platform's virtual key for a Qt key, or nullopt for keys the platform
// has no code for.
std::optional<unsigned> virtual_key_of(int qt_key);
// platform::Modifiers bits of a keyboard modifier and mouse button state.
unsigned modifiers_of(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons);

}  // namespace platform::qt
