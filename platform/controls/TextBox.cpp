#include "platform/controls/TextBox.h"

#include <QLineEdit>
#include <limits>

namespace platform::controls {

TextBox::TextBox(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QLineEdit), edit_(static_cast<QLineEdit*>(widget())) {
    // Qt's default limit would cut a stored value short without a word.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    connect(edit_, &QLineEdit::textChanged, this, &TextBox::changed);
}

QString TextBox::text() const {
    return edit_->text();
}

void TextBox::setText(const QString& text) {
    if (text == edit_->text()) return;
    edit_->setText(text);
}

void TextBox::selectAll() {
    edit_->selectAll();
}

void TextBox::setReadOnly(bool on) {
    edit_->setReadOnly(on);
}

} // namespace platform::controls
