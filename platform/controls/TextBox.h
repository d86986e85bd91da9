#pragma once
// A one-line text box. `changed` is raised whenever its text changes, by typing or by setText,
// and never when setText gives the text it already holds. `clicked` is raised by a mouse press
// in the box and `keyPress` by a key that types a character (Enter and Backspace included, Tab
// not), before the box handles it.

#include "platform/controls/Control.h"

#include <QObject>

class QLineEdit;

namespace platform::controls {

class TextBox : public QObject, public Control {
    Q_OBJECT
public:
    TextBox(ControlCollection& owner, const QString& name, int index = 0);

    QString text() const;
    void setText(const QString& text);
    // Selects the whole text, as a warning does before it puts the focus back.
    void selectAll();
    void setReadOnly(bool on);
    // Shows "*" for every character in place of the text.
    void setPasswordChar(bool on);

    ControlKind kind() const override { return ControlKind::TextBox; }
    QString valueText() const override { return text(); }
    void setValueText(const QString& text) override { setText(text); }

signals:
    void changed();
    // The box lost the keyboard focus (not raised by Enter, which leaves the focus where it is).
    void lostFocus();
    void clicked();
    void keyPress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
};

} // namespace platform::controls
