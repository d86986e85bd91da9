#pragma once
// Where a window goes on the desktop of this run. A place stored on another desktop (a larger
// screen, a screen since unplugged), a damaged one, or a design size larger than this screen
// could put a window, or its title bar, where the user cannot reach it.

#include <QPoint>
#include <QRect>

class QWidget;

namespace platform {

// The top-left corner that puts `frame` inside `area`, moved as little as possible. On a side
// where the frame is larger than the area, its top or left edge goes to the area's.
QPoint placedWithin(const QRect& frame, const QRect& area);

// Moves the window into the free part of the screen its place is on, or of its own screen when
// its place is on none; a window larger than that part is first made as small as it fits (as
// far as its least size allows).
void keepOnScreen(QWidget& window);

// Keeps every window of the program wholly on its screen once it has been shown, by
// keepOnScreen; menus, tips and other pop-ups are left to Qt, which places them itself, a window
// that bypasses the desktop (the tray icon) to its host, and so
// is a window with the property kPlacesItself set true (one whose size is stored and comes back
// as it was). Made once, before the first window opens.
void keepWindowsOnScreen();
inline constexpr char kPlacesItself[] = "placesItself";

// Shows `window` in front of `owner`'s window and keeps it there as long as both are open (the
// desktop's stacking of a window over the one it belongs to), without making it a child that
// goes when the owner goes. Without an owner, a window shown while a modal dialog is open
// belongs to that dialog, so that the dialog neither hides nor blocks it. The window takes the
// focus unless a modal dialog it does not belong to is open, or unless `takeFocus` is false (a
// window that comes up by itself, on a timer, leaves the focus where the user has put it, in
// this program or another, and the desktop decides).
void showOver(QWidget& window, QWidget* owner, bool takeFocus = true);

} // namespace platform
