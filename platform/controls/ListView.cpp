#include "platform/controls/ListView.h"

#include "platform/Twips.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/KeyDown.h"
#include "platform/controls/MouseEvents.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace platform::controls {

namespace {

constexpr int TagRole = Qt::UserRole;
constexpr int IconKeyRole = Qt::UserRole + 1;

} // namespace

// The widget: turns Qt's mouse, key and focus events into the list's events.
class ListView::Tree : public QTreeWidget {
public:
    explicit Tree(ListView* owner) : owner_(owner) {}
    ListView* owner() const { return owner_; }
    QModelIndex indexOf(const QTreeWidgetItem* item) const { return indexFromItem(item); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        QTreeWidget::mousePressEvent(event);
        raiseMouseEvent(owner_, &ListView::mouseDown, mouseButtonOf(event->button()), event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTreeWidget::mouseReleaseEvent(event);
        raiseMouseEvent(owner_, &ListView::mouseUp, mouseButtonOf(event->button()), event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        QTreeWidget::mouseMoveEvent(event);
        raiseMouseEvent(owner_, &ListView::mouseMove, mouseButtonOf(event->buttons()), event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTreeWidget::mouseDoubleClickEvent(event);
        emit owner_->dblClick();
    }
    void keyPressEvent(QKeyEvent* event) override {
        QTreeWidgetItem* before = currentItem();
        QTreeWidget::keyPressEvent(event);
        QTreeWidgetItem* after = currentItem();
        if (after && after != before) emit owner_->itemClick(static_cast<ListItem*>(after));
    }
    void focusOutEvent(QFocusEvent* event) override {
        QTreeWidget::focusOutEvent(event);
        emit owner_->lostFocus();
    }

private:
    ListView* owner_;
};

// ---- ListItem

bool ListItem::hasColumn(int column) const {
    return list_ && column >= 0 && column < list_->columnCount();
}

QString ListItem::tag() const {
    return data(0, TagRole).toString();
}

void ListItem::setTag(const QString& tag) {
    setData(0, TagRole, tag);
}

void ListItem::setColumnIcon(int column, const QString& key) {
    setData(column, IconKeyRole, key);
}

namespace {
// The roles a row keeps as text in its own table.
bool isTextRole(int role) {
    return role == Qt::DisplayRole || role == TagRole || role == IconKeyRole;
}
} // namespace

const QString* ListItem::findText(int column, int role) const {
    for (const Text& text : texts_)
        if (text.column == column && text.role == role) return &text.value;
    return nullptr;
}

QVariant ListItem::data(int column, int role) const {
    if (role == Qt::EditRole) role = Qt::DisplayRole;
    if (isTextRole(role)) {
        const QString* text = findText(column, role);
        return text ? QVariant(*text) : QVariant();
    }
    // A row keeps its icons' keys; the pictures come from the list's image list when shown.
    if (role != Qt::DecorationRole) return QTreeWidgetItem::data(column, role);
    const QString key = data(column, IconKeyRole).toString();
    const ImageList* icons = list_ ? list_->smallIcons() : nullptr;
    if (key.isEmpty() || !icons) return {};
    return icons->icon(key);
}

void ListItem::setData(int column, int role, const QVariant& value) {
    if (role == Qt::EditRole) role = Qt::DisplayRole;
    if (column >= 1) subItemsGiven_ = true;
    if (!isTextRole(role) || column < 0) {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    const QString text = value.toString();
    auto it = std::find_if(texts_.begin(), texts_.end(),
                           [&](const Text& t) { return t.column == column && t.role == role; });
    if (it == texts_.end()) {
        if (text.isEmpty()) return;
        texts_.append({quint16(column), quint16(role), text});
    } else if (text.isEmpty()) {
        texts_.erase(it);
    } else if (it->value != text) {
        it->value = text;
    } else {
        return;
    }
    emitDataChanged();
}

QString ListItem::smallIcon() const {
    return data(0, IconKeyRole).toString();
}

void ListItem::setSmallIcon(const QString& key) {
    setColumnIcon(0, key);
}

QString ListItem::subItem(int n) const {
    return n >= 1 ? QTreeWidgetItem::text(n) : QString();
}

void ListItem::setSubItem(int n, const QString& text) {
    if (n >= 1 && hasColumn(n)) QTreeWidgetItem::setText(n, text);
}

QString ListItem::subItemTag(int n) const {
    return n >= 1 ? data(n, TagRole).toString() : QString();
}

void ListItem::setSubItemTag(int n, const QString& tag) {
    if (n >= 1 && hasColumn(n)) setData(n, TagRole, tag);
}

QString ListItem::subItemIcon(int n) const {
    return n >= 1 ? data(n, IconKeyRole).toString() : QString();
}

void ListItem::setSubItemIcon(int n, const QString& key) {
    if (n >= 1 && hasColumn(n)) setColumnIcon(n, key);
}

QColor ListItem::foreColor() const {
    const QBrush brush = foreground(0);
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

void ListItem::setForeColor(const QColor& colour) {
    for (int column = 0; list_ && column < list_->columnCount(); ++column)
        setForeground(column, colour.isValid() ? QBrush(colour) : QBrush());
}

bool ListItem::checked() const {
    return checkState(0) == Qt::Checked;
}

void ListItem::setChecked(bool on) {
    setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

int ListItem::index() const {
    const QTreeWidget* tree = treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<ListItem*>(this)) + 1 : 0;
}

void ListItem::ensureVisible() {
    if (QTreeWidget* tree = treeWidget()) tree->scrollToItem(this);
}

// Read straight from the rows' tables: a sort of a long list compares rows millions of times.
bool ListItem::lessIn(const ListItem& a, const ListItem& b, int column, bool numeric) {
    static const QString none;
    const QString* x = a.findText(column, Qt::DisplayRole);
    const QString* y = b.findText(column, Qt::DisplayRole);
    const QString& left = x ? *x : none;
    const QString& right = y ? *y : none;
    if (numeric) {
        bool leftIsNumber = false;
        bool rightIsNumber = false;
        const double l = left.toDouble(&leftIsNumber);
        const double r = right.toDouble(&rightIsNumber);
        if (leftIsNumber && rightIsNumber) return l < r;
    }
    return left.compare(right, Qt::CaseInsensitive) < 0;
}

void ListItem::takeSortKey(int column, bool numeric) {
    const QString* text = findText(column, Qt::DisplayRole);
    sortText_ = text ? *text : QString();
    sortIsNumber_ = false;
    if (numeric) sortNumber_ = sortText_.toDouble(&sortIsNumber_);
}

bool ListItem::lessBySortKey(const ListItem& a, const ListItem& b) {
    if (a.sortIsNumber_ && b.sortIsNumber_) return a.sortNumber_ < b.sortNumber_;
    return a.sortText_.compare(b.sortText_, Qt::CaseInsensitive) < 0;
}

bool ListItem::operator<(const QTreeWidgetItem& other) const {
    const ListView* list = view();
    // Every row of a list view is a ListItem.
    const auto& row = static_cast<const ListItem&>(other);
    if (list && list->sortKeysTaken_) return lessBySortKey(*this, row);
    const int key = list ? list->sortKey() : 0;
    return lessIn(*this, row, key, list && list->numericSort(key + 1));
}

// ---- ListView

ListView::ListView(ControlCollection& owner, const QString& name, int index)
    : Control(owner, name, index, new Tree(this)), tree_(static_cast<QTreeWidget*>(widget())) {
    tree_->setColumnCount(0);
    tree_->setRootIsDecorated(false);
    tree_->setUniformRowHeights(true);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setAllColumnsShowFocus(true);
    tree_->setSortingEnabled(false);
    tree_->viewport()->setMouseTracking(true);
    QHeaderView* header = tree_->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionClicked, this,
            [this](int logical) { emit columnClick(logical + 1); });
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { emit itemClick(static_cast<ListItem*>(item)); });
}

void ListView::addColumn(const QString& header, int widthTwips) {
    const int column = tree_->columnCount();
    tree_->setColumnCount(column + 1);
    tree_->headerItem()->setText(column, header);
    headerIconNumbers_.append(0);
    setColumnWidth(column + 1, widthTwips);
}

int ListView::columnCount() const {
    return tree_->columnCount();
}

QString ListView::columnHeader(int column) const {
    return column >= 1 && column <= columnCount() ? tree_->headerItem()->text(column - 1)
                                                  : QString();
}

int ListView::columnWidth(int column) const {
    if (column < 1 || column > columnCount()) return 0;
    return pixelsToTwips(tree_->header()->sectionSize(column - 1));
}

void ListView::setColumnWidth(int column, int widthTwips) {
    if (column < 1 || column > columnCount()) return;
    tree_->header()->resizeSection(column - 1, twipsToPixels(std::max(widthTwips, 0)));
}

int ListView::columnLeft(int column) const {
    if (column < 1 || column > columnCount()) return 0;
    return pixelsToTwips(tree_->header()->sectionViewportPosition(column - 1));
}

int ListView::columnIcon(int column) const {
    return headerIconNumbers_.value(column - 1);
}

void ListView::setColumnIcon(int column, int number) {
    if (column < 1 || column > columnCount()) return;
    headerIconNumbers_[column - 1] = number;
    tree_->headerItem()->setIcon(column - 1, headerIcons_ ? headerIcons_->icon(number) : QIcon());
}

void ListView::setSmallIcons(const ImageList* images) {
    smallIcons_ = images;
}

void ListView::setColumnHeaderIcons(const ImageList* images) {
    headerIcons_ = images;
}

void ListView::setCheckboxes(bool on) {
    checkboxes_ = on;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = tree_->topLevelItem(i);
        row->setFlags(on ? row->flags() | Qt::ItemIsUserCheckable
                         : row->flags() & ~Qt::ItemIsUserCheckable);
        if (on)
            row->setCheckState(0, row->checkState(0));
        else
            row->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void ListView::setMultiSelect(bool on) {
    tree_->setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                               : QAbstractItemView::SingleSelection);
}

int ListView::sortedPosition(const ListItem* row) const {
    // The first row the new one goes before, after any rows it ties with.
    int low = 0;
    int high = tree_->topLevelItemCount();
    while (low < high) {
        const int middle = (low + high) / 2;
        const auto& other = static_cast<const ListItem&>(*tree_->topLevelItem(middle));
        const bool numeric = numericSort(sortKey_ + 1);
        const bool before = ascending_ ? ListItem::lessIn(*row, other, sortKey_, numeric)
                                       : ListItem::lessIn(other, *row, sortKey_, numeric);
        if (before)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

ListItem* ListView::newRow(const QString& text) {
    auto* row = new ListItem;
    row->list_ = this;
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled |
                  (checkboxes_ ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    if (checkboxes_) row->setCheckState(0, Qt::Unchecked);
    row->QTreeWidgetItem::setText(0, text);
    return row;
}

ListItem* ListView::add(const QString& text) {
    ListItem* row = newRow(text);
    if (sorted_) {
        tree_->insertTopLevelItem(sortedPosition(row), row);
    } else {
        tree_->addTopLevelItem(row);
    }
    return row;
}

void ListView::addRows(int count, const std::function<void(ListItem& row, int i)>& fill) {
    QList<QTreeWidgetItem*> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        ListItem* row = newRow({});
        fill(*row, i);
        rows.append(row);
    }
    // A few rows joining a long sorted list go straight to their places: sorting the whole list
    // again for each row a pickup adds would cost it a full sort per message.
    if (sorted_ && qsizetype(count) * 8 <= tree_->topLevelItemCount()) {
        for (QTreeWidgetItem* row : rows)
            tree_->insertTopLevelItem(sortedPosition(static_cast<ListItem*>(row)), row);
        return;
    }
    tree_->addTopLevelItems(rows);
    resort();
}

int ListView::count() const {
    return tree_->topLevelItemCount();
}

ListItem* ListView::item(int index) const {
    if (index < 1 || index > count()) return nullptr;
    return static_cast<ListItem*>(tree_->topLevelItem(index - 1));
}

void ListView::remove(ListItem* row) {
    if (row && row->treeWidget() == tree_) delete row;
}

void ListView::remove(const QList<ListItem*>& rows) {
    const QSet<const QTreeWidgetItem*> gone(rows.cbegin(), rows.cend());
    QTreeWidgetItem* current = tree_->currentItem();
    if (gone.contains(current)) current = nullptr;
    QList<bool> wasSelected;
    wasSelected.reserve(count());
    for (int i = 0; i < count(); ++i)
        wasSelected.append(tree_->topLevelItem(i)->isSelected());
    QList<QTreeWidgetItem*> kept = tree_->invisibleRootItem()->takeChildren();
    qsizetype at = 0;
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (gone.contains(kept[i])) {
            delete kept[i];
        } else {
            wasSelected[at] = wasSelected[i];
            kept[at++] = kept[i];
        }
    }
    kept.resize(at);
    tree_->addTopLevelItems(kept);
    // The selection back as runs of rows, in one step.
    const auto* tree = static_cast<const Tree*>(tree_);
    QItemSelection selection;
    for (qsizetype first = 0; first < at; ++first) {
        if (!wasSelected[first]) continue;
        qsizetype last = first;
        while (last + 1 < at && wasSelected[last + 1])
            ++last;
        selection.select(tree->indexOf(kept[first]), tree->indexOf(kept[last]));
        first = last;
    }
    QItemSelectionModel& model = *tree_->selectionModel();
    model.select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (current) model.setCurrentIndex(tree->indexOf(current), QItemSelectionModel::NoUpdate);
}

void ListView::clear() {
    tree_->clear();
}

ListItem* ListView::selectedItem() const {
    QTreeWidgetItem* current = tree_->currentItem();
    if (current && current->isSelected()) return static_cast<ListItem*>(current);
    const QList<ListItem*> chosen = selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.first();
}

void ListView::setSelectedItem(ListItem* row) {
    if (!row) {
        tree_->clearSelection();
        tree_->setCurrentItem(nullptr);
        return;
    }
    tree_->setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QList<ListItem*> ListView::selectedItems() const {
    QList<ListItem*> chosen;
    for (int i = 0; i < count(); ++i) {
        QTreeWidgetItem* row = tree_->topLevelItem(i);
        if (row->isSelected()) chosen.append(static_cast<ListItem*>(row));
    }
    return chosen;
}

void ListView::resort() {
    if (!sorted_ || columnCount() == 0) return;
    const bool numeric = numericSort(sortKey_ + 1);
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        static_cast<ListItem*>(tree_->topLevelItem(i))->takeSortKey(sortKey_, numeric);
    sortKeysTaken_ = true;
    tree_->sortItems(std::min(sortKey_, columnCount() - 1),
                     ascending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    sortKeysTaken_ = false;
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
