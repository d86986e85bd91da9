/*
 * Brings a window back into its screen's available area by clamping each axis on its own, and
 * leaves a window that already fits where it is.
 */
#include "mainwindow/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace mainwindow {

namespace {

// The start of a span of `length` placed at `start`, inside [first, first + room).
int within(int start, int length, int first, int room) {
    // The near edge is applied last and so wins: a span of 1200 in a room of 1000 from 0 gives
    // max(0, -200), which is 0.
    return std::max(first, std::min(start, first + room - length));
}

} // namespace

QPoint placedWithin(const QRect& frame, const QRect& area) {
    return {within(frame.left(), frame.width(), area.left(), area.width()),
            within(frame.top(), frame.height(), area.top(), area.height())};
}

void keepOnScreen(QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(frame.topLeft());
    if (!screen) screen = window.screen();
    if (!screen) return;
    const QPoint place = placedWithin(frame, screen->availableGeometry());
    if (place != frame.topLeft()) window.move(place);
}

} // namespace mainwindow
