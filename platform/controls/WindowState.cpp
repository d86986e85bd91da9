/*
 * Resolves a widget to its top-level window, then tests that window's own enabled flag before the
 * application's active modal dialog.
 */
#include "platform/controls/WindowState.h"

#include <QApplication>
#include <QWidget>

namespace platform::controls {

bool isWindowEnabled(const QWidget* widget) {
    if (!widget) return false;
    const QWidget* window = widget->window();
    if (!window->isEnabled()) return false;
    const QWidget* modal = QApplication::activeModalWidget();
    return !modal || modal == window;
}

} // namespace platform::controls
