#pragma once
// Where a window goes on the desktop of this run. A place stored on another desktop (a larger
// screen, a screen since unplugged) or a damaged one could put a window, or its title bar, where
// the user cannot reach it.

#include <QPoint>
#include <QRect>

class QWidget;

namespace mainwindow {

// The top-left corner that puts `frame` inside `area`, moved as little as possible. On a side
// where the frame is larger than the area, its top or left edge goes to the area's.
QPoint placedWithin(const QRect& frame, const QRect& area);

// Moves the window into the free part of the screen its place is on, or of its own screen when
// its place is on none.
void keepOnScreen(QWidget& window);

} // namespace mainwindow
