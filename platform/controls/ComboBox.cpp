#include "platform/controls/ComboBox.h"

#include "platform/controls/EntrySelection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform::controls {

ComboBox::ComboBox(ControlCollection& owner, const QString& name, int index, ComboStyle style)
    : Control(owner, name, index, new QComboBox), box_(static_cast<QComboBox*>(widget())),
      style_(style) {
    box_->setEditable(style == ComboStyle::DropdownCombo);
    box_->setInsertPolicy(QComboBox::NoInsert);
    box_->setCurrentIndex(-1);
    connect(box_, &QComboBox::currentIndexChanged, this, &ComboBox::onIndexChanged);
    connect(box_, &QComboBox::editTextChanged, this, &ComboBox::onEditTextChanged);
}

template <class Change>
void ComboBox::changeEntries(Change change, int selection) {
    const QString typed = box_->currentText();
    const QSignalBlocker silent(box_);
    change();
    // Qt selects the first entry of a list that was empty; the selection stays ours.
    box_->setCurrentIndex(selection);
    if (style_ == ComboStyle::DropdownCombo && selection < 0) box_->setEditText(typed);
    selected_ = box_->currentIndex();
}

void ComboBox::addItem(const QString& text, int position) {
    position = insertPosition(position, box_->count());
    const int selection = selectionAfterInsert(selected_, position);
    changeEntries([&] { box_->insertItem(position, text); }, selection);
}

void ComboBox::removeItem(int position) {
    if (position < 0 || position >= box_->count()) return;
    const int selection = selectionAfterRemove(selected_, position);
    changeEntries([&] { box_->removeItem(position); }, selection);
}

void ComboBox::clear() {
    changeEntries([&] { box_->clear(); }, -1);
}

int ComboBox::listCount() const {
    return box_->count();
}

QString ComboBox::list(int position) const {
    return box_->itemText(position);
}

int ComboBox::listIndex() const {
    return selected_;
}

void ComboBox::setListIndex(int position) {
    if (position < -1 || position >= box_->count() || position == selected_) return;
    box_->setCurrentIndex(position);
}

QString ComboBox::text() const {
    if (style_ == ComboStyle::DropdownCombo) return box_->currentText();
    return selected_ < 0 ? QString() : box_->itemText(selected_);
}

void ComboBox::setText(const QString& text) {
    if (style_ == ComboStyle::DropdownCombo) {
        if (text != box_->currentText()) box_->setEditText(text);
        return;
    }
    setValueText(text);
}

void ComboBox::setValueText(const QString& text) {
    const int position = box_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (position >= 0 && position != selected_) {
        setListIndex(position);
        return;
    }
    // A drop-down combo shows what it was given, also a text that is no entry: a stored value
    // the user typed comes back as typed, and is not lost to the selection it had before. An
    // empty text is no value: the box keeps what it shows (a day count read from it would
    // otherwise turn into 0).
    if (style_ == ComboStyle::DropdownCombo && !text.isEmpty()) setText(text);
}

QStringList ComboBox::entries() const {
    QStringList texts;
    for (int i = 0; i < box_->count(); ++i)
        texts.append(box_->itemText(i));
    return texts;
}

void ComboBox::onIndexChanged(int position) {
    if (position == selected_) return;
    selected_ = position;
    emit clicked();
}

void ComboBox::onEditTextChanged() {
    // Choosing an entry also replaces the typed text, just before the index change is
    // announced: that is a click, not a change.
    if (box_->currentIndex() != selected_) return;
    emit changed();
}

} // namespace platform::controls

#include "moc_ComboBox.cpp"
