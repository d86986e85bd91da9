#pragma once
// Acts on a window of the installer once it is up: polls the top-level widgets from the event
// loop (modal loops included) until one of type T is visible and `ready` holds, then runs `act`
// on it once.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace installer_testing {

template <typename T>
void whenShown(std::function<void(T*)> act, std::function<bool(T*)> ready = {}) {
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, act, ready] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            T* window = qobject_cast<T*>(widget);
            if (window && window->isVisible() && (!ready || ready(window))) {
                timer->stop();
                timer->deleteLater();
                act(window);
                return;
            }
        }
    });
    timer->start();
}

} // namespace installer_testing
