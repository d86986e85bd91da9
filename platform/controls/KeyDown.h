#pragma once
// Key handlers of controls: `Command1_KeyDown(KeyCode, Shift)` with the key codes and shift
// states the windows test for (F1 is 112, Delete 46, Enter 13).

#include <QList>
#include <Qt>
#include <functional>

class QWidget;

namespace platform::controls {

class Control;

enum KeyCode : int {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKeyF1 = 112,
};

// Shift state bits, added together.
enum ShiftState : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The key code of a Qt key: letters and digits by their upper-case character, F1 to F24 from
// 112, and the keys named above; 0 for any other key.
int keyCodeOf(int qtKey);
int shiftStateOf(Qt::KeyboardModifiers modifiers);

// A key handler: it may set KeyCode to 0 to take the key, which the control then never sees.
using KeyDownHandler = std::function<void(int& KeyCode, int Shift)>;

// Calls `handler` for every key pressed while the widget has the focus, before the widget
// handles the key itself.
void onKeyDown(QWidget* widget, KeyDownHandler handler);
void onKeyDown(Control& control, KeyDownHandler handler);

// Runs `help` when F1 is pressed in `form` itself or in any of `controls`, and takes the key.
void onHelpKey(QWidget* form, const QList<Control*>& controls, const std::function<void()>& help);

} // namespace platform::controls
