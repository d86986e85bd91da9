/*
 * Turns row numbers and message rows from the store's list code into calls on one list view.
 * Adding a row and checking a shown row both go through valuesOf and colourOf, so what is written
 * and what is compared cannot drift apart. The adapter keeps no rows of its own: each question is
 * answered from the list's items, and beginFill and endFill bracket a run of added rows.
 */
#include "mainwindow/MessageListAdapter.h"

#include <charconv>
#include <iterator>

namespace mainwindow {

using platform::controls::ListItem;

MessageListAdapter::MessageListAdapter(platform::controls::ListView& list) : list_(list) {
    // Keys only grow but outgrow five digits; as text "100001" would sort before "99999".
    list_.setNumericSort(store::kArrivalKeyColumn, true);
}

ListItem& MessageListAdapter::item(int row) const {
    return *list_.item(row);
}

int MessageListAdapter::rowCount() const {
    return list_.count();
}

void MessageListAdapter::removeAllRows() {
    list_.clear();
}

// A fill is one step of the list: its rows are shown, and sorted, once at its end.
void MessageListAdapter::beginFill() {
    list_.beginAdd();
}

void MessageListAdapter::endFill() {
    list_.endAdd();
}

// Every value of the row is copied from its view into the row's block, with no text made on the
// way: a fill of 100,000 rows makes none. An empty value is not kept.
void MessageListAdapter::addRowView(const store::MessageListRowView& row) {
    // Any 64-bit integer needs at most 20 characters, sign included, so to_chars has room and its
    // error code is not looked at.
    char key[24];
    const auto keyEnd = std::to_chars(std::begin(key), std::end(key), row.arrivalKey).ptr;
    list_.addRow(valuesOf(row, QLatin1StringView(key, keyEnd)), colourOf(row));
}

std::optional<qint64>
MessageListAdapter::keyOfRowShowing(int row, const store::MessageListRowView& view) const {
    const ListItem& shown = item(row);
    // Columns count from 1 and sub-items start at the second column, hence the minus 1: valuesOf
    // writes the key as sub-item 6, which is column 7. The row's own key goes into the comparison,
    // so a difference in key alone does not make the row a mismatch.
    const QString key = shown.subItem(store::kArrivalKeyColumn - 1);
    if (!list_.rowHolds(shown, valuesOf(view, key), colourOf(view))) return std::nullopt;
    return key.toLongLong();
}

QColor MessageListAdapter::colourOf(const store::MessageListRowView& row) {
    return row.marked ? markedRowColour() : QColor();
}

// The key is held as a view, so its characters must live until the list has used the values;
// addRowView passes its local buffer for that one call. Index 0 is the row itself, the others its
// sub-items.
MessageListAdapter::Values MessageListAdapter::valuesOf(const store::MessageListRowView& row,
                                                        QAnyStringView key) {
    return {{
        {0, ListItem::Text, row.caption},
        {0, ListItem::IconKey, row.icon},
        {0, ListItem::Tag, row.id},
        {1, ListItem::Text, row.attachments},
        {1, ListItem::Tag, row.bodyExtension},
        {1, ListItem::IconKey, row.clip ? u"clip" : u""},
        {2, ListItem::Text, row.to},
        {2, ListItem::Tag, row.account},
        {3, ListItem::Text, row.from},
        {4, ListItem::Text, row.subject},
        {5, ListItem::Text, row.date},
        {6, ListItem::Text, key},
    }};
}

void MessageListAdapter::addRow(const store::MessageListRow& row) {
    addRowView(store::MessageListRowView(row));
}

QString MessageListAdapter::rowId(int row) const {
    return item(row).tag();
}

QString MessageListAdapter::rowAccount(int row) const {
    return item(row).subItemTag(2);
}

QString MessageListAdapter::rowCaption(int row) const {
    return item(row).text();
}

bool MessageListAdapter::isRowSelected(int row) const {
    return item(row).selected();
}

QList<int> MessageListAdapter::selectedRows() const {
    QList<int> rows;
    for (const ListItem* selected : list_.selectedItems())
        rows.append(selected->index());
    return rows;
}

// Gives 0 when nothing is selected.
int MessageListAdapter::selectedRow() const {
    const ListItem* selected = list_.selectedItem();
    return selected ? selected->index() : 0;
}

void MessageListAdapter::setRowSelected(int row, bool selected) {
    item(row).setSelected(selected);
}

void MessageListAdapter::selectRow(int row) {
    ListItem& chosen = item(row);
    list_.setSelectedItem(&chosen);
    chosen.ensureVisible();
}

// Takes caption and icon from a blank row marked the same way, so the look is defined in the
// store's row type. Tags and sub-items stay, and rowId and rowAccount still answer for a marked
// row.
void MessageListAdapter::markDeleted(ListItem& marked) {
    store::MessageListRow mark;
    mark.markDeleted();
    marked.setText(mark.caption);
    marked.setSmallIcon(mark.icon);
    marked.setForeColor(markedRowColour());
}

void MessageListAdapter::markRowDeleted(int row) {
    markDeleted(item(row));
}

void MessageListAdapter::markRowsDeleted(const QList<int>& rows) {
    list_.changeRows(items(rows), &MessageListAdapter::markDeleted);
}

void MessageListAdapter::unselectRows(const QList<int>& rows) {
    list_.setItemsSelected(items(rows), false);
}

QList<ListItem*> MessageListAdapter::items(const QList<int>& rows) const {
    QList<ListItem*> found;
    found.reserve(rows.size());
    for (int row : rows)
        found.append(&item(row));
    return found;
}

void MessageListAdapter::removeRows(const QList<int>& rows) {
    // All numbers are turned into items before the first removal, since removing a row shifts the
    // numbers of those after it.
    list_.remove(items(rows));
}

int MessageListAdapter::keyColumnWidth() const {
    return list_.columnWidth(store::kArrivalKeyColumn);
}

void MessageListAdapter::setKeyColumnWidth(int twips) {
    list_.setColumnWidth(store::kArrivalKeyColumn, twips);
}

QColor MessageListAdapter::markedRowColour() {
    return QColor(0xAB, 0xAB, 0xAB);
}

} // namespace mainwindow
