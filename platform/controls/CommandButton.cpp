/*
 * Wraps a Qt push button and passes its signals straight on as the control's own, so no state is
 * kept here beside the widget's.
 */
#include "platform/controls/CommandButton.h"

#include <QPushButton>

namespace platform::controls {

CommandButton::CommandButton(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QPushButton), button_(static_cast<QPushButton*>(widget())) {
    connect(button_, &QPushButton::clicked, this, &CommandButton::clicked);
    connect(button_, &QPushButton::pressed, this, &CommandButton::mouseDown);
}

QString CommandButton::caption() const {
    return button_->text();
}

void CommandButton::setCaption(const QString& text) {
    button_->setText(text);
}

void CommandButton::setDefault(bool on) {
    button_->setDefault(on);
}

// Qt's click() emits pressed before clicked, so `mouseDown` is raised here too, ahead of
// `clicked`.
void CommandButton::click() {
    button_->click();
}

} // namespace platform::controls

#include "moc_CommandButton.cpp"
