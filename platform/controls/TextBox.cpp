#include "platform/controls/TextBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <limits>

namespace platform::controls {

TextBox::TextBox(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QLineEdit), edit_(static_cast<QLineEdit*>(widget())) {
    // Qt's default limit would cut a stored value short without a word.
    edit_->setMaxLength(std::numeric_limits<int>::max());
    connect(edit_, &QLineEdit::textChanged, this, &TextBox::changed);
    edit_->installEventFilter(this);
}

bool TextBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        switch (event->type()) {
        case QEvent::FocusOut:
            emit lostFocus();
            break;
        case QEvent::MouseButtonPress:
            emit clicked();
            break;
        case QEvent::KeyPress:
            if (!static_cast<QKeyEvent*>(event)->text().isEmpty()) emit keyPress();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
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

void TextBox::setPasswordChar(bool on) {
    edit_->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace platform::controls
