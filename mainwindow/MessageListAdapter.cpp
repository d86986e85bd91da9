#include "mainwindow/MessageListAdapter.h"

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

void MessageListAdapter::fillItem(ListItem& row, const store::MessageListRow& data) {
    // A row is fresh: an empty value needs no setting, and a list of 100,000 rows is the
    // lighter for every value it does not hold.
    const auto text = [&](int n, const QString& value) {
        if (!value.isEmpty()) row.setSubItem(n, value);
    };
    if (!data.caption.isEmpty()) row.setText(data.caption);
    if (!data.icon.isEmpty()) row.setSmallIcon(data.icon);
    row.setTag(data.id);
    text(1, data.attachments);
    row.setSubItemTag(1, data.bodyExtension);
    if (data.clip) row.setSubItemIcon(1, QStringLiteral("clip"));
    text(2, data.to);
    row.setSubItemTag(2, data.account);
    text(3, data.from);
    text(4, data.subject);
    text(5, data.date);
    text(6, data.arrivalKeyText());
    if (data.marked) row.setForeColor(markedRowColour());
}

void MessageListAdapter::addRow(const store::MessageListRow& row) {
    list_.addRows(1, [&](ListItem& added, int) { fillItem(added, row); });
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
