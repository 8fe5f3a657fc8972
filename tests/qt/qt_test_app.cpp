/*
 * Lets widget tests create the application on demand and wait in short nested event loops, so
 * timers and queued events still run between checks.
 */
#include "qt_test_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstdlib>

namespace qt_test {

void ensure_application() {
    if (QApplication::instance() != nullptr) return;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication keeps referring to argc and argv, so these are static to outlive this call.
    static int argc = 1;
    static char name[] = "kinor-qt-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the test program
}

void run_events_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool run_events_until(const std::function<bool()>& done, int limit_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit_ms) run_events_for(5);
    // Asked once more, so a condition met during the last slice still counts.
    return done();
}

}  // namespace qt_test
