// Qt's own dialogs (file, print, colour, message boxes) in the host's
// language: Qt's Chinese translations, from the folder Qt was installed
// with, are loaded when the host shows Chinese.
#pragma once

namespace kinor_hosts::desktop {

// For a Chinese host: installs Qt's Chinese translations in the running
// application and makes Chinese the default locale. True when the
// translations were found and installed; nothing happens (and false) for an
// English host.
bool install_qt_translations(bool english_ui);

}  // namespace kinor_hosts::desktop
