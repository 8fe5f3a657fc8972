// Answers the next modal dialog of type T from the event loop: once it is on
// screen, `answer` gets it (and should accept or reject it).
#pragma once

#include <QApplication>
#include <QDialog>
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

// While it lives, rejects every modal dialog that comes up and counts them:
// a call that should show nothing fails its test instead of waiting forever.
class ModalRefuser {
  public:
    ModalRefuser() {
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, &poll_, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible()) return;
            ++refused_;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        poll_.start();
    }
    int refused() const { return refused_; }

  private:
    QTimer poll_;
    int refused_ = 0;
};

}  // namespace qt_test
