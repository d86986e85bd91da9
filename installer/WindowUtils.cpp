/*
 * Centres a window on its screen and passes repaint and enable requests on to Qt.
 */
#include "installer/WindowUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace installer {

void CenterOnDesktop(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect desktop = screen->geometry();
    // move() places the outer frame, so the size must include it: a frame 800 wide on a 1920-wide
    // screen starts at 560.
    const QSize size = window->frameGeometry().size();
    window->move(desktop.x() + (desktop.width() - size.width()) / 2,
                 desktop.y() + (desktop.height() - size.height()) / 2);
}

void Repaint(QWidget* window) {
    window->repaint();
}

void EnableChild(QWidget* child, bool enabled) {
    child->setEnabled(enabled);
}

} // namespace installer
