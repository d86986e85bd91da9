#include "platform/controls/ListView.h"

#include "platform/Twips.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/KeyDown.h"
#include "platform/controls/ListViewModel.h"
#include "platform/controls/MouseEvents.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>

namespace platform::controls {

namespace {

// What a sort compares of a row: its text in the sort column, and that text's value when the
// column sorts as numbers and the text reads as one.
struct SortKey {
    QString text;
    double number = 0;
    bool isNumber = false;
};

SortKey sortKeyOf(const ListItem& row, int column, bool numeric) {
    SortKey key{column == 0 ? row.text() : row.subItem(column)};
    if (numeric) key.number = key.text.toDouble(&key.isNumber);
    return key;
}

// Texts compare with letter case ignored; two numbers compare by value.
bool operator<(const SortKey& a, const SortKey& b) {
    if (a.isNumber && b.isNumber) return a.number < b.number;
    return a.text.compare(b.text, Qt::CaseInsensitive) < 0;
}

} // namespace

// The widget: rows under a header, drawn and moved through as one list, and Qt's mouse, key and
// focus events turned into the list's events.
//
// A table view under the hood, with no grid and no row header: it places a row from its number
// alone, so a row added to a long list costs what showing that row costs. A tree view lays out
// every row again for each row added, which a pickup adding a row a message to a list of
// thousands would pay once a message.
class ListView::View : public QTableView {
public:
    explicit View(ListView* owner) : owner_(owner) {}

    // Every row is as tall as one with a text, a small icon and, on a list that has them, a
    // check box: the height follows the font and the style, never a row's content.
    void updateRowHeight() {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
        if (owner_->checkboxes()) option.features |= QStyleOptionViewItem::HasCheckIndicator;
        option.text = QStringLiteral("Xg");
        const int height =
            style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, {}, this).height();
        verticalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setDefaultSectionSize(std::max(height, 1));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QTableView::mousePressEvent(event);
        raiseMouseEvent(owner_, &ListView::mouseDown, mouseButtonOf(event->button()), event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableView::mouseReleaseEvent(event);
        raiseMouseEvent(owner_, &ListView::mouseUp, mouseButtonOf(event->button()), event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QTableView::mouseMoveEvent(event);
        raiseMouseEvent(owner_, &ListView::mouseMove, mouseButtonOf(event->buttons()), event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTableView::mouseDoubleClickEvent(event);
        emit owner_->dblClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        const ListItem* before = owner_->rowAt(currentIndex().row());
        QTableView::keyPressEvent(event);
        ListItem* after = owner_->rowAt(currentIndex().row());
        if (after && after != before) emit owner_->itemClick(after);
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTableView::focusOutEvent(event);
        emit owner_->lostFocus();
    }
    void changeEvent(QEvent* event) override {
        QTableView::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            updateRowHeight();
    }
    // The keys move through rows, never through the cells of a row: Home and End go to the first
    // and the last row, Left and Right scroll the columns sideways.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override {
        const QModelIndex current = currentIndex();
        const int rows = model()->rowCount();
        switch (action) {
        case MoveHome:
        case MoveEnd:
            if (rows == 0) return {};
            return model()->index(action == MoveHome ? 0 : rows - 1,
                                  current.isValid() ? current.column() : 0);
        case MoveLeft:
        case MoveRight: {
            QScrollBar* across = horizontalScrollBar();
            const int step = (action == MoveLeft) == !isRightToLeft() ? -1 : 1;
            across->setValue(across->value() + step * across->singleStep());
            return current;
        }
        case MoveNext:
            return QTableView::moveCursor(MoveDown, modifiers);
        case MovePrevious:
            return QTableView::moveCursor(MoveUp, modifiers);
        default:
            return QTableView::moveCursor(action, modifiers);
        }
    }
    // A row is chosen whole: bringing it into view scrolls up or down only. Qt would also scroll
    // sideways to the clicked cell, hiding the first columns of a wide list.
    void scrollTo(const QModelIndex& index, ScrollHint hint) override {
        const int across = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
    }

private:
    ListView* owner_;
};

ListView::ListView(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new View(this)), model_(new Model(this)),
      view_(static_cast<View*>(widget())) {
    view_->setModel(model_);
    view_->setShowGrid(false);
    view_->setWordWrap(false);
    view_->setTabKeyNavigation(false);
    view_->setCornerButtonEnabled(false);
    view_->verticalHeader()->hide();
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->updateRowHeight();
    view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setSortingEnabled(false);
    view_->viewport()->setMouseTracking(true);
    QHeaderView* header = view_->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit columnClick(logical + 1); });
    connect(view_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (ListItem* row = rowAt(index.row())) emit itemClick(row);
    });
}

ListView::~ListView() {
    qDeleteAll(held_);
}

QTableView* ListView::view() const {
    return view_;
}

void ListView::watchCellQueries(std::function<void(int row)> watch) {
    model_->setWatch(std::move(watch));
}

// ---- columns

void ListView::addColumn(const QString& header, int widthTwips) {
    model_->addColumn(header);
    headerIconNumbers_.append(0);
    setColumnWidth(columnCount(), widthTwips);
}

int ListView::columnCount() const {
    return model_->columnCount();
}

QString ListView::columnHeader(int column) const {
    return model_->header(column - 1);
}

int ListView::columnWidth(int column) const {
    if (column < 1 || column > columnCount()) return 0;
    return pixelsToTwips(view_->horizontalHeader()->sectionSize(column - 1));
}

void ListView::setColumnWidth(int column, int widthTwips) {
    if (column < 1 || column > columnCount()) return;
    view_->horizontalHeader()->resizeSection(column - 1, twipsToPixels(std::max(widthTwips, 0)));
}

int ListView::columnLeft(int column) const {
    if (column < 1 || column > columnCount()) return 0;
    return pixelsToTwips(view_->horizontalHeader()->sectionViewportPosition(column - 1));
}

int ListView::columnIcon(int column) const {
    return headerIconNumbers_.value(column - 1);
}

void ListView::setColumnIcon(int column, int number) {
    if (column < 1 || column > columnCount()) return;
    headerIconNumbers_[column - 1] = number;
    model_->setHeaderIcon(column - 1, headerIcons_ ? headerIcons_->icon(number) : QIcon());
}

void ListView::setSmallIcons(const ImageList* images) {
    smallIcons_ = images;
}

void ListView::setColumnHeaderIcons(const ImageList* images) {
    headerIcons_ = images;
}

void ListView::setCheckboxes(bool on) {
    checkboxes_ = on;
    view_->updateRowHeight();
    for (ListItem* row : model_->rows())
        if (!on) row->checked_ = false;
    if (count() > 0) model_->rowsChanged(0, count() - 1);
}

void ListView::setMultiSelect(bool on) {
    view_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
}

// ---- rows

ListItem* ListView::newRow() {
    return new (model_->memory()) ListItem(this);
}

int ListView::rowOf(const ListItem* item) const {
    if (!item || item->list_ != this || item->row_ < 0) return -1;
    const QList<ListItem*>& rows = model_->rows();
    const auto holds = [&] { return item->row_ < rows.size() && rows[item->row_] == item; };
    if (holds()) return item->row_;
    model_->renumber();
    return holds() ? item->row_ : -1;
}

ListItem* ListView::rowAt(int row) const {
    const QList<ListItem*>& rows = model_->rows();
    return row >= 0 && row < rows.size() ? rows[row] : nullptr;
}

int ListView::count() const {
    return int(model_->rows().size());
}

ListItem* ListView::item(int index) const {
    return rowAt(index - 1);
}

ListItem* ListView::add(const QString& text) {
    ListItem* row = newRow();
    row->setText(text);
    place(row);
    return row;
}

void ListView::place(ListItem* row) {
    if (adding_)
        held_.append(row);
    else
        model_->insert(sorted_ ? sortedPosition(row) : count(), {row});
}

// The texts a row keeps of `values`; `subItems` tells whether any is a sub-item's.
RowTexts::Views ListView::textsOf(std::span<const RowValue> values, bool& subItems) const {
    RowTexts::Views texts;
    subItems = false;
    for (const RowValue& value : values) {
        // As the setters do: a sub-item beyond the columns keeps nothing.
        if (value.column >= 1) {
            if (value.column >= columnCount()) continue;
            subItems = true;
        }
        texts.append({ListItem::keyOf(value.column, value.kind), value.text});
    }
    return texts;
}

ListItem* ListView::addRow(std::span<const RowValue> values, const QColor& foreColour) {
    ListItem* row = newRow();
    row->texts_.assign(textsOf(values, row->subItemsGiven_));
    row->hasForeColour_ = foreColour.isValid();
    row->foreColour_ = foreColour.isValid() ? foreColour.rgba() : 0;
    place(row);
    return row;
}

bool ListView::rowHolds(const ListItem& row, std::span<const RowValue> values,
                        const QColor& foreColour) const {
    bool subItems = false;
    const RowTexts::Views texts = textsOf(values, subItems);
    return row.subItemsGiven_ == subItems && !row.checked_ &&
           row.hasForeColour_ == foreColour.isValid() &&
           (!foreColour.isValid() || row.foreColour_ == foreColour.rgba()) &&
           row.texts_.holds(texts);
}

void ListView::addRows(int count, const std::function<void(ListItem& row, int i)>& fill) {
    const bool alone = !adding_;
    if (alone) beginAdd();
    for (int i = 0; i < count; ++i) {
        ListItem* row = newRow();
        // The row's texts are gathered while `fill` gives them and kept in one step.
        filling_ = row;
        staged_.clear();
        fill(*row, i);
        filling_ = nullptr;
        row->texts_.assign(staged_);
        held_.append(row);
    }
    if (alone) endAdd();
}

void ListView::beginAdd() {
    adding_ = true;
}

void ListView::endAdd() {
    adding_ = false;
    QList<ListItem*> rows;
    rows.swap(held_);
    if (rows.isEmpty()) return;
    if (!sorted_ || columnCount() == 0) {
        model_->insert(count(), rows);
        return;
    }
    // A few rows joining a long sorted list go straight to their places: sorting the whole list
    // again for each row a pickup adds would cost it a full sort per message.
    if (rows.size() * 8 <= count()) {
        for (ListItem* row : rows)
            model_->insert(sortedPosition(row), {row});
        return;
    }
    rearrange([&](QList<ListItem*>& all) {
        all.append(rows);
        sortRows(all);
    });
}

void ListView::remove(ListItem* row) {
    const int at = rowOf(row);
    if (at >= 0) {
        model_->removeAt(at);
        delete row;
    } else if (row && held_.removeOne(row)) {
        delete row;
    }
}

void ListView::remove(const QList<ListItem*>& rows) {
    const QSet<const ListItem*> gone(rows.cbegin(), rows.cend());
    QList<ListItem*> removed;
    rearrange([&](QList<ListItem*>& all) {
        qsizetype kept = 0;
        for (ListItem* row : all) {
            if (gone.contains(row)) {
                row->row_ = -1;
                removed.append(row);
            } else {
                all[kept++] = row;
            }
        }
        all.resize(kept);
    });
    qDeleteAll(removed);
}

void ListView::clear() {
    QList<ListItem*> all;
    model_->reset([&](QList<ListItem*>& rows) { all.swap(rows); });
    qDeleteAll(all);
    qDeleteAll(held_);
    held_.clear();
}

void ListView::changeRows(const QList<ListItem*>& rows,
                          const std::function<void(ListItem&)>& change) {
    quiet_ = true;
    for (ListItem* row : rows)
        change(*row);
    quiet_ = false;
    int first = count();
    int last = -1;
    for (const ListItem* row : rows) {
        const int at = rowOf(row);
        if (at < 0) continue;
        first = std::min(first, at);
        last = std::max(last, at);
    }
    if (last >= 0) model_->rowsChanged(first, last);
}

void ListView::rowChanged(const ListItem* item) {
    if (quiet_) return;
    const int at = rowOf(item);
    if (at >= 0) model_->rowsChanged(at, at);
}

void ListView::rearrange(const std::function<void(QList<ListItem*>& rows)>& change) {
    QItemSelectionModel& selection = *view_->selectionModel();
    const QList<ListItem*>& rows = model_->rows();
    for (const QItemSelectionRange& range : selection.selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows[row]->marked_ = true;
    const ListItem* current = rowAt(selection.currentIndex().row());

    model_->reset(change);

    // The selection back as runs of rows, in one step.
    QItemSelection kept;
    for (int first = 0; first < rows.size(); ++first) {
        if (!rows[first]->marked_) continue;
        int last = first;
        while (last + 1 < rows.size() && rows[last + 1]->marked_)
            ++last;
        for (int row = first; row <= last; ++row)
            rows[row]->marked_ = false;
        kept.select(model_->index(first, 0), model_->index(last, 0));
        first = last;
    }
    if (!kept.isEmpty())
        selection.select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The focus back without scrolling to it: the rows moved, the view did not.
    if (const int at = rowOf(current); at >= 0) {
        const bool scrolls = view_->hasAutoScroll();
        view_->setAutoScroll(false);
        selection.setCurrentIndex(model_->index(at, 0), QItemSelectionModel::NoUpdate);
        view_->setAutoScroll(scrolls);
    }
}

// ---- selection

ListItem* ListView::selectedItem() const {
    const QItemSelectionModel& selection = *view_->selectionModel();
    const QModelIndex current = selection.currentIndex();
    if (current.isValid() && selection.isSelected(current.siblingAtColumn(0)))
        return rowAt(current.row());
    int first = -1;
    for (const QItemSelectionRange& range : selection.selection())
        if (first < 0 || range.top() < first) first = range.top();
    return rowAt(first);
}

void ListView::setSelectedItem(ListItem* row) {
    QItemSelectionModel& selection = *view_->selectionModel();
    if (!row) {
        selection.clear();
        return;
    }
    const int at = rowOf(row);
    if (at >= 0)
        selection.setCurrentIndex(model_->index(at, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<ListItem*> ListView::selectedItems() const {
    QList<int> rows;
    for (const QItemSelectionRange& range : view_->selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.append(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<ListItem*> chosen;
    chosen.reserve(rows.size());
    for (int row : rows)
        chosen.append(rowAt(row));
    return chosen;
}

void ListView::setItemsSelected(const QList<ListItem*>& items, bool on) {
    QList<int> rows;
    rows.reserve(items.size());
    for (const ListItem* item : items)
        if (const int at = rowOf(item); at >= 0) rows.append(at);
    std::sort(rows.begin(), rows.end());
    QItemSelection runs;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        qsizetype last = i;
        while (last + 1 < rows.size() && rows[last + 1] <= rows[last] + 1)
            ++last;
        runs.select(model_->index(rows[i], 0), model_->index(rows[last], 0));
        i = last;
    }
    if (runs.isEmpty()) return;
    view_->selectionModel()->select(
        runs, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                  QItemSelectionModel::Rows);
}

// ---- sorting

int ListView::sortedPosition(const ListItem* row) const {
    // The first row the new one goes before, after any rows it ties with.
    const bool numeric = numericSort(sortKey_ + 1);
    const SortKey key = sortKeyOf(*row, sortKey_, numeric);
    int low = 0;
    int high = count();
    while (low < high) {
        const int middle = (low + high) / 2;
        const SortKey other = sortKeyOf(*rowAt(middle), sortKey_, numeric);
        const bool before = ascending_ ? key < other : other < key;
        if (before)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Each row's key is read once; the sort then compares keys. Rows that tie keep their order.
void ListView::sortRows(QList<ListItem*>& rows) const {
    const bool numeric = numericSort(sortKey_ + 1);
    struct Keyed {
        SortKey key;
        ListItem* row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(rows.size()));
    for (ListItem* row : rows)
        keyed.push_back({sortKeyOf(*row, sortKey_, numeric), row});
    const bool ascending = ascending_;
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed& a, const Keyed& b) {
        return ascending ? a.key < b.key : b.key < a.key;
    });
    for (size_t i = 0; i < keyed.size(); ++i)
        rows[qsizetype(i)] = keyed[i].row;
}

void ListView::resort() {
    if (!sorted_ || columnCount() == 0) return;
    rearrange([this](QList<ListItem*>& rows) { sortRows(rows); });
}

void ListView::setSortKey(int key) {
    sortKey_ = std::max(key, 0);
    resort();
}

void ListView::setSortAscending(bool ascending) {
    ascending_ = ascending;
    resort();
}

void ListView::setNumericSort(int column, bool numeric) {
    if (numeric)
        numericColumns_.insert(column);
    else
        numericColumns_.remove(column);
}

void ListView::setSorted(bool on) {
    sorted_ = on;
    resort();
}

} // namespace platform::controls

#include "moc_ListView.cpp"
