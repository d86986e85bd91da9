/*
 * Wraps a table widget as a grid whose row 0 and column 0 are fixed. The selection lives both in
 * four corner fields and in the table: code writes the fields and showSelection() pushes them out
 * with signals blocked, while the user's selection comes back through userSelected(). The
 * constructor gives every cell an item, on which the colour setters rely. Once
 * fitRowsAndShareWidth() has run, each resize of the table shares out the column widths again.
 */
#include "platform/controls/Grid.h"

#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

namespace platform::controls {

Grid::Grid(ControlCollection& owner, const QString& name, int rows, int cols, int index)
    : Control(owner, name, index, new QTableWidget(rows, cols)),
      table_(static_cast<QTableWidget*>(widget())) {
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    // Narrow columns, such as one per hour of a day, stay as narrow as they are set.
    table_->horizontalHeader()->setMinimumSectionSize(4);
    table_->verticalHeader()->setMinimumSectionSize(4);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One contiguous block at a time, so userSelected() can take the first range as the whole
    // selection.
    table_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // A new table has no items, so each cell gets one here. Fixed cells are enabled but
            // not selectable, which keeps clicks and drags from selecting them.
            auto* item = new QTableWidgetItem;
            if (isFixed(r, c)) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(table_->palette().button());
                item->setTextAlignment(Qt::AlignCenter);
            }
            table_->setItem(r, c, item);
        }
    }
    setBackColor(backColor_);
    // The table tells of the selection before it moves its current cell: both are looked at.
    connect(table_, &QTableWidget::itemSelectionChanged, this, &Grid::userSelected);
    connect(table_, &QTableWidget::currentCellChanged, this, &Grid::userSelected);
}

int Grid::rows() const {
    return table_->rowCount();
}

int Grid::cols() const {
    return table_->columnCount();
}

// Collapses the selection to one cell, so a larger selection needs setSelectionCorner() after this
// call, not before.
void Grid::setCurrentCell(int row, int col) {
    row_ = rowSel_ = row;
    col_ = colSel_ = col;
    showSelection();
}

void Grid::setSelectionCorner(int rowSel, int colSel) {
    rowSel_ = rowSel;
    colSel_ = colSel;
    showSelection();
}

void Grid::showSelection() {
    // Without this, selecting the range below would call userSelected(), which takes the table's
    // current cell for the moving corner: row_ 2 with rowSel_ 5 would come back as row_ 5 with
    // rowSel_ 2.
    const QSignalBlocker quiet(table_);
    table_->clearSelection();
    // A fixed cell made current leaves nothing highlighted, so every cell shows its own state.
    if (isFixed(row_, col_)) {
        table_->selectionModel()->clearCurrentIndex();
        return;
    }
    // NoUpdate moves the current cell without selecting it; the highlight comes from the range.
    // Its corners are sorted because the other corner may lie above or to the left: (5, 4) to (2,
    // 6) covers rows 2 to 5 and columns 4 to 6.
    table_->setCurrentCell(row_, col_, QItemSelectionModel::NoUpdate);
    table_->setRangeSelected(
        QTableWidgetSelectionRange(std::min(row_, rowSel_), std::min(col_, colSel_),
                                   std::max(row_, rowSel_), std::max(col_, colSel_)),
        true);
}

void Grid::userSelected() {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    // With nothing selected the fields keep their last corners.
    if (ranges.isEmpty()) return;
    const QTableWidgetSelectionRange& range = ranges.front();
    // The table's current cell moves with the mouse dragging a selection (and with the keys
    // that stretch one), so it is the selection's moving corner; the drag started from the
    // corner opposite it.
    const int row = table_->currentRow();
    const int col = table_->currentColumn();
    // A drag from (5, 2) to (3, 4) gives rows 3 to 5, columns 2 to 4 and current cell (3, 4):
    // rowSel_ becomes 3 and colSel_ 4, then row_ takes the opposite edge 5 and col_ 2.
    rowSel_ = row == range.topRow() ? range.topRow() : range.bottomRow();
    colSel_ = col == range.leftColumn() ? range.leftColumn() : range.rightColumn();
    row_ = rowSel_ == range.topRow() ? range.bottomRow() : range.topRow();
    col_ = colSel_ == range.leftColumn() ? range.rightColumn() : range.leftColumn();
}

int Grid::colWidth(int col) const {
    return table_->columnWidth(col);
}

void Grid::setColWidth(int col, int width) {
    table_->setColumnWidth(col, width);
}

int Grid::rowHeight(int row) const {
    return table_->rowHeight(row);
}

void Grid::fitToCells() {
    // The frame takes its width on both sides, hence twice. The size is fixed as of now, so later
    // changes to widths need another call.
    int width = 2 * table_->frameWidth();
    for (int c = 0; c < cols(); ++c)
        width += colWidth(c);
    int height = 2 * table_->frameWidth();
    for (int r = 0; r < rows(); ++r)
        height += rowHeight(r);
    table_->setFixedSize(width, height);
}

void Grid::fitRowsAndShareWidth() {
    // Columns shrink to their contents first, because the least width must be measured before
    // shareWidth() overwrites the widths.
    table_->resizeColumnToContents(0);
    int widest = 0;
    for (int c = 1; c < cols(); ++c) {
        table_->resizeColumnToContents(c);
        widest = std::max(widest, colWidth(c));
    }
    int height = 2 * table_->frameWidth();
    for (int r = 0; r < rows(); ++r)
        height += rowHeight(r);
    // With a frame of 1, a first column of 40 and six others needing at most 30, the least width
    // is 2 + 40 + 180 = 222.
    table_->setMinimumWidth(2 * table_->frameWidth() + colWidth(0) + (cols() - 1) * widest);
    table_->setFixedHeight(height);
    table_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Repeated calls measure again but install the filter just once.
    if (!sharesWidth_) table_->installEventFilter(this);
    sharesWidth_ = true;
    shareWidth();
}

// Sharing 100 pixels among 7 columns gives 14 each with 2 left over, so columns 6 and 7 (c > 5)
// get 15: 5 * 14 + 2 * 15 = 100.
void Grid::shareWidth() {
    const int shared = table_->width() - 2 * table_->frameWidth() - colWidth(0);
    const int columns = cols() - 1;
    // A grid with no movable column has nothing to share, and the division below would be by zero.
    if (columns <= 0) return;
    // The pixels that do not divide evenly go one each to the last columns.
    for (int c = 1; c < cols(); ++c)
        setColWidth(c, shared / columns + (c > columns - shared % columns ? 1 : 0));
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // The table already has its new size when the resize event arrives. The event is passed on, so
    // the table still handles it.
    if (watched == table_ && event->type() == QEvent::Resize) shareWidth();
    return QObject::eventFilter(watched, event);
}

QString Grid::textMatrix(int row, int col) const {
    // A position outside the grid has no item: it reads as empty here, and the setters ignore it.
    const QTableWidgetItem* item = table_->item(row, col);
    return item ? item->text() : QString();
}

void Grid::setTextMatrix(int row, int col, const QString& text) {
    if (QTableWidgetItem* item = table_->item(row, col)) item->setText(text);
}

QIcon Grid::cellPicture(int row, int col) const {
    const QTableWidgetItem* item = table_->item(row, col);
    return item ? item->icon() : QIcon();
}

void Grid::setCellPicture(int row, int col, const QIcon& picture) {
    if (QTableWidgetItem* item = table_->item(row, col)) item->setIcon(picture);
}

void Grid::setBackColor(const QColor& colour) {
    backColor_ = colour;
    // Starts at 1 in both directions to leave the fixed cells their button colour.
    for (int r = 1; r < rows(); ++r)
        for (int c = 1; c < cols(); ++c)
            table_->item(r, c)->setBackground(colour);
}

void Grid::setForeColorFixed(const QColor& colour) {
    foreColorFixed_ = colour;
    for (int r = 0; r < rows(); ++r)
        for (int c = 0; c < cols(); ++c)
            if (isFixed(r, c)) table_->item(r, c)->setForeground(colour);
}

void Grid::setRedraw(bool on) {
    // A plain switch that does not nest: one call with true resumes drawing, however many turned
    // it off.
    table_->setUpdatesEnabled(on);
}

bool Grid::redraw() const {
    return table_->updatesEnabled();
}

} // namespace platform::controls

#include "moc_Grid.cpp"
