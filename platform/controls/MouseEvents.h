#pragma once
// Mouse handlers of controls: `Control_MouseDown(Button, Shift, X, Y)` with buttons 1 left,
// 2 right, 4 middle (added together), the shift state of KeyDown.h and X, Y in twips from the
// control's top-left corner.

#include "platform/Twips.h"
#include "platform/controls/KeyDown.h"

#include <QMouseEvent>

namespace platform::controls {

inline int mouseButtonOf(Qt::MouseButtons buttons) {
    int button = 0;
    if (buttons & Qt::LeftButton) button |= 1;
    if (buttons & Qt::RightButton) button |= 2;
    if (buttons & Qt::MiddleButton) button |= 4;
    return button;
}

// Raises `signal` of `owner` with `button` and the event's shift state and position.
template <class Owner>
void raiseMouseEvent(Owner* owner, void (Owner::*signal)(int, int, double, double), int button,
                     const QMouseEvent* event) {
    const QPointF at = event->position();
    emit(owner->*signal)(button, shiftStateOf(event->modifiers()), pixelsToTwips(at.x()),
                         pixelsToTwips(at.y()));
}

} // namespace platform::controls
