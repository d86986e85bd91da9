/*
 * Lets handlers see key presses before the widget does, through one event filter per handler. The
 * filter translates the Qt key and modifiers into a key code and shift bits, passes the code by
 * reference, and swallows the key if the handler sets it to 0. onHelpKey() builds on this by
 * attaching one F1 handler to a form and its controls.
 */
#include "platform/controls/KeyDown.h"

#include "platform/controls/Control.h"

#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace platform::controls {

namespace {

class KeyDownFilter : public QObject {
public:
    // The widget is the filter's parent, so the handler and whatever it captured live until the
    // widget is destroyed.
    KeyDownFilter(QWidget* widget, KeyDownHandler handler)
        : QObject(widget), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        int code = keyCodeOf(key->key());
        // Keys without a code leave here unhandled, because after the handler has run a 0 means
        // that the key was taken.
        if (code == 0) return false;
        handler_(code, shiftStateOf(key->modifiers()));
        // Returning true ends the event: neither the widget nor a filter installed earlier sees
        // it.
        return code == 0;
    }

private:
    KeyDownHandler handler_;
};

} // namespace

int keyCodeOf(int qtKey) {
    // Qt numbers these keys by their upper-case character, so the value passes through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // F5, for example, gives 112 + 4 = 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return vbKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace:
        return vbKeyBack;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; the handler can still tell it apart by the shift bit.
    case Qt::Key_Backtab:
        return vbKeyTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vbKeyReturn;
    case Qt::Key_Shift:
        return vbKeyShift;
    case Qt::Key_Control:
        return vbKeyControl;
    case Qt::Key_Alt:
        return vbKeyMenu;
    case Qt::Key_Escape:
        return vbKeyEscape;
    case Qt::Key_Space:
        return vbKeySpace;
    case Qt::Key_PageUp:
        return vbKeyPageUp;
    case Qt::Key_PageDown:
        return vbKeyPageDown;
    case Qt::Key_End:
        return vbKeyEnd;
    case Qt::Key_Home:
        return vbKeyHome;
    case Qt::Key_Left:
        return vbKeyLeft;
    case Qt::Key_Up:
        return vbKeyUp;
    case Qt::Key_Right:
        return vbKeyRight;
    case Qt::Key_Down:
        return vbKeyDown;
    case Qt::Key_Insert:
        return vbKeyInsert;
    case Qt::Key_Delete:
        return vbKeyDelete;
    default:
        return 0;
    }
}

int shiftStateOf(Qt::KeyboardModifiers modifiers) {
    // Shift and Ctrl together give 1 + 2 = 3; other modifiers, such as the keypad's, are dropped.
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

void onKeyDown(QWidget* widget, KeyDownHandler handler) {
    // A null widget is ignored. Handlers add up, and the one installed last runs first.
    if (widget) widget->installEventFilter(new KeyDownFilter(widget, std::move(handler)));
}

void onKeyDown(Control& control, KeyDownHandler handler) {
    onKeyDown(control.widget(), std::move(handler));
}

void onHelpKey(QWidget* form, const QList<Control*>& controls, const std::function<void()>& help) {
    const KeyDownHandler onF1 = [help](int& KeyCode, int) {
        if (KeyCode != vbKeyF1) return;
        // Taking the key at a control also stops it from travelling up to the form, whose own
        // filter would run the help again.
        KeyCode = 0;
        help();
    };
    onKeyDown(form, onF1);
    for (Control* control : controls)
        onKeyDown(*control, onF1);
}

} // namespace platform::controls
