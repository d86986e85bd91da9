/*
 * Keeps a row's values and answers what the list paints for it. Texts, tags and icon keys share
 * one store, keyed by column and kind; while addRows fills the row, reads and writes go to the
 * list's staged entries instead. Outside that, a setter that alters something ends in changed(),
 * through which the list refreshes the row. Whatever needs the row's position asks the list's
 * rowOf, which gives -1 for a row not yet shown.
 */
#include "platform/controls/ImageList.h"
#include "platform/controls/ListViewModel.h"

#include <QItemSelectionModel>
#include <QTableView>

namespace platform::controls {

ListItem::ListItem(ListView* list) : list_(list), texts_(&list->model_->memory()) {}

void* ListItem::operator new(std::size_t size, RowMemory& memory) {
    // A throwing operator new must not return null, or the constructor would run on it.
    if (void* piece = memory.allocate(size)) return piece;
    throw std::bad_alloc();
}

void ListItem::operator delete(void* piece, RowMemory& memory) {
    memory.free(piece);
}

void ListItem::operator delete(ListItem* item, std::destroying_delete_t) {
    // Fetched before the destructor runs, because the only path to the memory is through texts_,
    // which dies with the row.
    RowMemory& memory = *item->texts_.memory();
    item->~ListItem();
    memory.free(item);
}

QString ListItem::value(int column, Kind kind) const {
    const RowTexts::Key key = keyOf(column, kind);
    if (list_ && list_->filling_ == this) return RowTexts::value(list_->staged_, key);
    return texts_.value(key);
}

QString ListItem::shownText(int column) const {
    const RowTexts::Key key = keyOf(column, Text);
    if (list_ && list_->filling_ == this)
        return RowTexts::value(list_->staged_, key).left(kMaxShownChars);
    const QAnyStringView text = texts_.find(key);
    if (text.size() <= kMaxShownChars) return text.toString();
    QString shown = text.visit([](auto whole) { return whole.first(kMaxShownChars).toString(); });
    // A cut between the two halves of a surrogate pair would leave a broken character, so the text
    // then ends one unit earlier, at 4095.
    if (shown.back().isHighSurrogate()) shown.chop(1);
    return shown;
}

void ListItem::setValue(int column, Kind kind, const QString& value) {
    // Set ahead of the staged branch, since taking in the staged texts does not set it; rowHolds
    // compares it.
    if (column >= 1) subItemsGiven_ = true;
    const RowTexts::Key key = keyOf(column, kind);
    // A row that addRows fills keeps its texts aside and takes them in at once when full.
    if (list_ && list_->filling_ == this) {
        RowTexts::set(list_->staged_, key, value);
        return;
    }
    if (texts_.set(key, value)) changed();
}

void ListItem::setSubItemValue(int n, Kind kind, const QString& value) {
    // With 3 columns, sub-items 1 and 2 are kept and 3 is dropped.
    if (n >= 1 && list_ && n < list_->columnCount()) setValue(n, kind, value);
}

void ListItem::changed() {
    if (list_) list_->rowChanged(this);
}

QColor ListItem::foreColor() const {
    return hasForeColour_ ? QColor::fromRgba(foreColour_) : QColor();
}

void ListItem::setForeColor(const QColor& colour) {
    // The flag is kept apart from the value because 0 is also a valid colour, fully transparent
    // black.
    const QRgb rgba = colour.isValid() ? colour.rgba() : 0;
    if (hasForeColour_ == colour.isValid() && foreColour_ == rgba) return;
    hasForeColour_ = colour.isValid();
    foreColour_ = rgba;
    changed();
}

QBrush ListItem::foreground(int column) const {
    (void)column; // the colour is the whole row's
    return hasForeColour_ ? QBrush(QColor::fromRgba(foreColour_)) : QBrush();
}

void ListItem::setChecked(bool on) {
    if (checked_ == on) return;
    checked_ = on;
    changed();
}

bool ListItem::selected() const {
    const int row = list_ ? list_->rowOf(this) : -1;
    return row >= 0 && list_->view()->selectionModel()->isRowSelected(row, {});
}

void ListItem::setSelected(bool on) {
    if (list_) list_->setItemsSelected({this}, on);
}

int ListItem::index() const {
    // A row without a place gives -1 + 1 = 0.
    return list_ ? list_->rowOf(this) + 1 : 0;
}

void ListItem::ensureVisible() {
    const int row = list_ ? list_->rowOf(this) : -1;
    if (row >= 0) list_->view()->scrollTo(list_->model_->index(row, 0));
}

QVariant ListItem::data(int column, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return shownText(column);
    case Qt::DecorationRole: {
        // A row keeps its icons' keys; the pictures come from the list's image list when shown.
        const QString key = value(column, IconKey);
        const ImageList* icons = list_ ? list_->smallIcons() : nullptr;
        if (key.isEmpty() || !icons) return {};
        return icons->icon(key);
    }
    case Qt::ForegroundRole:
        return hasForeColour_ ? QVariant(foreground(column)) : QVariant();
    case Qt::CheckStateRole:
        // With no value for this role, Qt draws no check box in the cell.
        if (column != 0 || !list_ || !list_->checkboxes()) return {};
        return checked_ ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

Qt::ItemFlags ListItem::flags() const {
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    // Set for the whole row, but only column 0 reports a check state.
    if (list_ && list_->checkboxes()) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

} // namespace platform::controls
