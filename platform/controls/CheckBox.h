#pragma once
// A check box whose value is 0 (unticked), 1 (ticked) or 2 (greyed). The user's click ticks
// an unticked or greyed box and unticks a ticked one; only code greys it. `clicked` is raised
// whenever the value changes, by the user or by setValue, and never when it is set to what it
// already is.

#include "platform/controls/Control.h"

#include <QObject>

class QCheckBox;

namespace platform::controls {

class CheckBox : public QObject, public Control {
    Q_OBJECT
public:
    static constexpr int Unchecked = 0;
    static constexpr int Checked = 1;
    static constexpr int Grayed = 2;

    CheckBox(ControlCollection& owner, const QString& name, int index = 0);

    int value() const { return value_; }
    // Takes 0, 1 or 2; other values change nothing.
    void setValue(int value);
    QString caption() const;
    void setCaption(const QString& text);

    ControlKind kind() const override { return ControlKind::CheckBox; }
    QString valueText() const override { return QString::number(value_); }
    // "0", "1" or "2"; any other text changes nothing.
    void setValueText(const QString& text) override;

signals:
    void clicked();

private:
    QCheckBox* box_;
    int value_ = Unchecked;
};

} // namespace platform::controls
