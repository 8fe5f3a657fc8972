// The one QApplication of a test program, on Qt's offscreen platform unless
// the environment names another, and helpers that run its event loop.
#pragma once

#include <functional>

namespace qt_test {

// Makes the application on first use.
void ensure_application();
// Runs the event loop for `ms` milliseconds.
void run_events_for(int ms);
// Runs the event loop until `done` is true or `limit_ms` passed; returns done().
bool run_events_until(const std::function<bool()>& done, int limit_ms = 5000);

}  // namespace qt_test
