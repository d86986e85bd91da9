#pragma once
// Answering a modal dialog that a call under test opens and waits on: the answer runs once the
// dialog is up, from the dialog's own event loop.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace testing_support {

// Runs `answer` on the next modal dialog, once it is open.
inline void whenModalOpens(std::function<void(QWidget*)> answer) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible()) return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start(5);
}

} // namespace testing_support
