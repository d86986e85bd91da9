#pragma once
// Acts in the recipient picker that the next "Add" opens modal: `act` runs once the picker is
// shown and must close it.

#include "options/frmAddEmail.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace testing_support {

inline void whenPickerOpens(std::function<void(options::frmAddEmail&)> act) {
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* picker = qobject_cast<options::frmAddEmail*>(QApplication::activeModalWidget());
        ASSERT_TRUE(picker);
        act(*picker);
    });
}

// Types `text` into `box` key by key, as the user does.
inline void typeKeys(QWidget* box, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, c.toUpper().unicode(), Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
}

// Enter in `widget`: a box passes it on to its window's default button.
inline void pressEnter(QWidget* widget) {
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(widget, &enter);
}

} // namespace testing_support
