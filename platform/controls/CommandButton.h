#pragma once
// A push button. `clicked` is raised by the user's click and by click(), which acts as that
// click: nothing happens while the button is disabled.

#include "platform/controls/Control.h"

#include <QObject>

class QPushButton;

namespace platform::controls {

class CommandButton : public QObject, public Control {
    Q_OBJECT
public:
    CommandButton(ControlCollection& owner, const QString& name, int index = 0);

    QString caption() const;
    void setCaption(const QString& text);
    // The button Enter presses in its dialog.
    void setDefault(bool on);
    void click();

    ControlKind kind() const override { return ControlKind::CommandButton; }
    QString valueText() const override { return caption(); }
    void setValueText(const QString& text) override { (void)text; }

signals:
    void clicked();
    // The mouse button went down on the button (before the focus leaves the control it was in).
    void mouseDown();

private:
    QPushButton* button_;
};

} // namespace platform::controls
