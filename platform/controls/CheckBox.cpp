/*
 * A user's click and a value set by code both end in setValue, which stores the number, shows it
 * in the Qt box and raises `clicked`. Callers read the stored number; the Qt box only displays it.
 */
#include "platform/controls/CheckBox.h"

#include <QCheckBox>

namespace platform::controls {

namespace {

// Routes the user's click through CheckBox::setValue, so a click and code follow one path.
class CheckBoxWidget : public QCheckBox {
public:
    CheckBox* control = nullptr;

protected:
    // Replaces Qt's own tristate cycle, which would let a click reach the greyed state.
    void nextCheckState() override {
        control->setValue(control->value() == CheckBox::Checked ? CheckBox::Unchecked
                                                                : CheckBox::Checked);
    }
};

Qt::CheckState checkStateOf(int value) {
    switch (value) {
    case CheckBox::Checked:
        return Qt::Checked;
    case CheckBox::Grayed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

} // namespace

CheckBox::CheckBox(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new CheckBoxWidget), box_(static_cast<QCheckBox*>(widget())) {
    static_cast<CheckBoxWidget*>(box_)->control = this;
    box_->setTristate(true);
}

void CheckBox::setValue(int value) {
    if (value < Unchecked || value > Grayed || value == value_) return;
    // Stored before `clicked` is raised, so a handler reads the new value, and one that sets it
    // again stops at the check above.
    value_ = value;
    box_->setCheckState(checkStateOf(value));
    emit clicked();
}

void CheckBox::setValueText(const QString& text) {
    bool ok = false;
    // " 2 " gives 2; "" or "x" leaves ok false; "5" converts but setValue refuses it.
    const int value = text.trimmed().toInt(&ok);
    if (ok) setValue(value);
}

QString CheckBox::caption() const {
    return box_->text();
}

void CheckBox::setCaption(const QString& text) {
    box_->setText(text);
}

} // namespace platform::controls

#include "moc_CheckBox.cpp"
