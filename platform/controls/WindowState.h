#pragma once
// Whether a window of the program takes the user's input. While a modal dialog of the program
// is open, every other window counts as disabled, as the user cannot reach it.

class QWidget;

namespace platform::controls {

// False while the window (or the window holding `widget`) is disabled, or while a modal
// dialog other than that window is open.
bool isWindowEnabled(const QWidget* widget);

} // namespace platform::controls
