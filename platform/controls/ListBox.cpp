/*
 * Keeps a single-selection list and mirrors its selected position in selected_, which tells real
 * changes from repeats. Adding, removing and clearing work out the new position, alter the list
 * with signals blocked and finish in showSelection(), raising no clicked. setListIndex() raises it
 * for code, onSelectionChanged() for the user.
 */
#include "platform/controls/ListBox.h"

#include "platform/controls/EntrySelection.h"

#include <QListWidget>
#include <QSignalBlocker>

namespace platform::controls {

ListBox::ListBox(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new QListWidget), list_(static_cast<QListWidget*>(widget())) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(list_, &QListWidget::itemSelectionChanged, this, &ListBox::onSelectionChanged);
    connect(list_, &QListWidget::itemDoubleClicked, this, &ListBox::dblClick);
}

void ListBox::showSelection(int position) {
    const QSignalBlocker silent(list_);
    if (position < 0) {
        list_->clearSelection();
        // The current row is separate from the selection and would otherwise stay behind.
        list_->setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else {
        list_->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
    }
    selected_ = position;
}

void ListBox::addItem(const QString& text, int position) {
    // The real position must be known before the selection is shifted: with 3 entries and entry 2
    // selected, -1 becomes 3 and the selection stays at 2, where a raw -1 would push it to 3.
    position = insertPosition(position, list_->count());
    const int selection = selectionAfterInsert(selected_, position);
    {
        const QSignalBlocker silent(list_);
        list_->insertItem(position, text);
    }
    showSelection(selection);
}

void ListBox::removeItem(int position) {
    if (position < 0 || position >= list_->count()) return;
    // With entry 4 selected, removing entry 1 gives 3, and removing entry 4 gives -1.
    const int selection = selectionAfterRemove(selected_, position);
    {
        const QSignalBlocker silent(list_);
        // takeItem() hands the item over to the caller, so it is deleted here.
        delete list_->takeItem(position);
    }
    showSelection(selection);
}

void ListBox::clear() {
    {
        const QSignalBlocker silent(list_);
        list_->clear();
    }
    showSelection(-1);
}

int ListBox::listCount() const {
    return list_->count();
}

QString ListBox::list(int position) const {
    const QListWidgetItem* item = list_->item(position);
    return item ? item->text() : QString();
}

void ListBox::setListIndex(int position) {
    // -1 is accepted and clears the selection. Choosing the selected entry again raises nothing.
    if (position < -1 || position >= list_->count() || position == selected_) return;
    showSelection(position);
    // Raised once selected_ is updated, so a handler already reads the new position.
    emit clicked();
}

void ListBox::setValueText(const QString& text) {
    // The first equal entry wins; with no match the selection stays.
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->item(i)->text() == text) {
            setListIndex(i);
            return;
        }
    }
}

QStringList ListBox::entries() const {
    QStringList texts;
    for (int i = 0; i < list_->count(); ++i)
        texts.append(list_->item(i)->text());
    return texts;
}

void ListBox::onSelectionChanged() {
    const QList<QListWidgetItem*> chosen = list_->selectedItems();
    const int position = chosen.isEmpty() ? -1 : list_->row(chosen.first());
    // Only a position that differs from the mirrored one counts as a click.
    if (position == selected_) return;
    selected_ = position;
    emit clicked();
}

} // namespace platform::controls

#include "moc_ListBox.cpp"
