// A text picture of the platform window tree and its native mirrors, for
// people and for tests: one line per window with its class, rectangle,
// title and whether its widget is shown at the same place.
#pragma once

#include <string>

#include "platform/qt/qt_backend.h"
#include "platform/window.h"

namespace kinor_hosts::desktop {

std::string window_tree(const platform::Window& root, const platform::qt::QtBackend& backend);
// The menu bar's popups and the toolbar's buttons of a main window.
std::string menu_and_toolbar(const platform::Window& main, const platform::qt::QtBackend& backend);

}  // namespace kinor_hosts::desktop
