/*
 * Holds the rows and column headers of a list view and answers Qt's queries about them. Reads go
 * to the ListItem at the row, while changes sit between Qt's begin and end calls so the view stays
 * in step. insert and removeAt leave stale places in later rows and lower counted_ to say so;
 * renumber then puts them right.
 */
#include "platform/controls/ListViewModel.h"

namespace platform::controls {

ListView::Model::~Model() {
    // Runs before the members are destroyed, so memory_ still exists while the rows give back
    // their texts.
    qDeleteAll(rows_);
}

int ListView::Model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int ListView::Model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant ListView::Model::data(const QModelIndex& index, int role) const {
    // The watch runs before the range check, so an invalid index is reported as row -1.
    if (watch_) watch_(index.row());
    if (!index.isValid() || index.row() >= rows_.size()) return {};
    return rows_[index.row()]->data(index.column(), role);
}

Qt::ItemFlags ListView::Model::flags(const QModelIndex& index) const {
    if (watch_) watch_(index.row());
    if (!index.isValid() || index.row() >= rows_.size()) return Qt::NoItemFlags;
    return rows_[index.row()]->flags();
}

bool ListView::Model::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0) return false;
    ListItem& row = *rows_[index.row()];
    row.checked_ = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

QVariant ListView::Model::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= headers_.size()) return {};
    if (role == Qt::DisplayRole) return headers_[section];
    if (role == Qt::DecorationRole && !headerIcons_[section].isNull()) return headerIcons_[section];
    return {};
}

void ListView::Model::addColumn(const QString& header) {
    const int column = int(headers_.size());
    beginInsertColumns({}, column, column);
    headers_.append(header);
    // The empty icon keeps headerIcons_ as long as headers_, so headerData needs one range check
    // for both.
    headerIcons_.append(QIcon());
    endInsertColumns();
}

void ListView::Model::setHeaderIcon(int section, const QIcon& icon) {
    headerIcons_[section] = icon;
    emit headerDataChanged(Qt::Horizontal, section, section);
}

void ListView::Model::insert(int position, const QList<ListItem*>& items) {
    if (items.isEmpty()) return;
    beginInsertRows({}, position, position + int(items.size()) - 1);
    // Opens the gap once, so later rows shift a single time however many items come.
    rows_.insert(position, items.size(), nullptr);
    for (qsizetype i = 0; i < items.size(); ++i) {
        rows_[position + i] = items[i];
        items[i]->row_ = int(position + i);
    }
    endInsertRows();
    // With 10 counted rows, 2 inserted at 4 leave counted_ at 4, and renumber walks rows 4 to 11.
    counted_ = std::min(counted_, position);
}

void ListView::Model::removeAt(int position) {
    beginRemoveRows({}, position, position);
    rows_[position]->row_ = -1;
    rows_.removeAt(position);
    endRemoveRows();
    counted_ = std::min(counted_, position);
}

void ListView::Model::reset(const std::function<void(QList<ListItem*>& rows)>& change) {
    beginResetModel();
    change(rows_);
    counted_ = 0;
    renumber();
    endResetModel();
}

void ListView::Model::rowsChanged(int first, int last) {
    // Without columns the last index would have column -1 and be invalid.
    if (headers_.isEmpty()) return;
    emit dataChanged(index(first, 0), index(last, int(headers_.size()) - 1));
}

void ListView::Model::renumber() {
    for (int i = counted_; i < rows_.size(); ++i)
        rows_[i]->row_ = i;
    counted_ = int(rows_.size());
}

} // namespace platform::controls
