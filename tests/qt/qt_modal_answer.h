// Answers the next modal dialog of type T from the event loop: once it is on
// screen, `answer` gets it (and should accept or reject it).
#pragma once

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace qt_test {

template <class T>
void answer_next_modal(std::function<void(T&)> answer) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(*dialog);
    });
    poll->start();
}

}  // namespace qt_test
