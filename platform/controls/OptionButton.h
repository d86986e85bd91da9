#pragma once
// An option button (radio button). The buttons of one group exclude each other: selecting one
// clears the others. Unlike Qt's radio buttons, a group can be left with none selected:
// setValue(false) clears a button.
//
// A group is every option button of the window with the same group name; that is the control
// name, so the elements of a control array form one group, unless setGroup names another.
//
// `clicked` is raised for a button that becomes selected, by the user's click or by
// setValue(true), after the rest of its group has been cleared; it is raised for nothing else
// (a button that is cleared, a selected button selected again).

#include "platform/controls/Control.h"

#include <QObject>

class QRadioButton;

namespace platform::controls {

class OptionButton : public QObject, public Control {
    Q_OBJECT
public:
    OptionButton(ControlCollection& owner, const QString& name, int index = 0);

    bool value() const { return value_; }
    void setValue(bool selected);
    QString caption() const;
    void setCaption(const QString& text);

    QString group() const { return group_; }
    // Moves the button into the group called `group`.
    void setGroup(const QString& group) { group_ = group; }

    ControlKind kind() const override { return ControlKind::OptionButton; }
    QString valueText() const override;
    // "True" selects, "False" clears (in any letter case); any other text changes nothing.
    void setValueText(const QString& text) override;

signals:
    void clicked();

private:
    void show(bool selected);

    QRadioButton* button_;
    QString group_;
    bool value_ = false;
};

} // namespace platform::controls
