#pragma once
// A window's size in twips, as the stored layout and the tray keep it. It is the size of the
// window itself, without the frame the desktop draws around it: the frame belongs to the
// desktop, differs between desktops and is known only once the window is on screen, so a size
// that counted it would grow or shrink by the frame at every start.

class QWidget;

namespace mainwindow {

double windowWidthTwips(const QWidget& window);
double windowHeightTwips(const QWidget& window);

// Gives the window this width or height. A size that is negative or not a number changes
// nothing.
void setWindowWidthTwips(QWidget& window, double twips);
void setWindowHeightTwips(QWidget& window, double twips);

} // namespace mainwindow
