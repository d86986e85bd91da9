/*
 * Keeps option buttons exclusive within a named group. User clicks and setValueText both go
 * through setValue, which clears the rest of the group, shows the new state and then raises
 * clicked. show changes value_ and the widget together and raises no clicked, so clearing a button
 * stays silent.
 */
#include "platform/controls/OptionButton.h"

#include "platform/controls/ControlCollection.h"

#include <QRadioButton>

namespace platform::controls {

namespace {

// Routes the user's click through OptionButton::setValue; a click on a selected button does
// nothing, as it cannot clear it.
class OptionButtonWidget : public QRadioButton {
public:
    OptionButton* control = nullptr;

protected:
    void nextCheckState() override {
        if (!control->value()) control->setValue(true);
    }
};

} // namespace

OptionButton::OptionButton(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new OptionButtonWidget),
      button_(static_cast<QRadioButton*>(widget())), group_(name) {
    static_cast<OptionButtonWidget*>(button_)->control = this;
    // Qt's own exclusivity goes by parent widget, not by group_, and would stop a selected button
    // from being cleared.
    button_->setAutoExclusive(false);
}

void OptionButton::show(bool selected) {
    value_ = selected;
    button_->setChecked(selected);
}

void OptionButton::setValue(bool selected) {
    if (selected == value_) return;
    if (!selected) {
        show(false);
        return;
    }
    for (Control* other : owner().all()) {
        // The kind check is what makes the static_cast below valid.
        if (other == this || other->kind() != ControlKind::OptionButton) continue;
        auto* button = static_cast<OptionButton*>(other);
        // The loop goes on after a hit, since setGroup can bring a selected button into a group
        // that already has one.
        if (button->group_ == group_ && button->value_) button->show(false);
    }
    show(true);
    emit clicked();
}

QString OptionButton::valueText() const {
    return value_ ? QStringLiteral("True") : QStringLiteral("False");
}

void OptionButton::setValueText(const QString& text) {
    if (text.compare(u"True", Qt::CaseInsensitive) == 0) setValue(true);
    if (text.compare(u"False", Qt::CaseInsensitive) == 0) setValue(false);
}

QString OptionButton::caption() const {
    return button_->text();
}

void OptionButton::setCaption(const QString& text) {
    button_->setText(text);
}

} // namespace platform::controls

#include "moc_OptionButton.cpp"
