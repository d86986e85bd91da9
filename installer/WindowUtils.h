#pragma once
// Window routines every installer dialog uses.

class QWidget;

namespace installer {

// Moves the window to the middle of its screen (whole-number halves), keeping its size.
void CenterOnDesktop(QWidget* window);
// Repaints the window at once.
void Repaint(QWidget* window);
// Enables or disables one child; applied to every child it switches a whole dialog.
void EnableChild(QWidget* child, bool enabled);

} // namespace installer
