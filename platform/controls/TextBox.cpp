/*
 * Wraps a one-line edit and turns what happens in it into the control's signals. Text changes come
 * from the edit's own signal, while focus, mouse and key events are seen by an event filter before
 * the edit acts on them, so a keyPress handler still reads the old text.
 */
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
        // Qt also sends this when the whole window stops being active, not just when another
        // control takes the focus.
        case QEvent::FocusOut:
            emit lostFocus();
            break;
        case QEvent::MouseButtonPress:
            emit clicked();
            break;
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Tab moves the focus on and types nothing.
            if (!key->text().isEmpty() && key->key() != Qt::Key_Tab &&
                key->key() != Qt::Key_Backtab)
                emit keyPress();
            break;
        }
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
    // Setting the same text again would still move the cursor and drop the selection and the undo
    // history.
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
    // Only the display changes: text() still returns the real characters.
    edit_->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

} // namespace platform::controls

#include "moc_TextBox.cpp"
