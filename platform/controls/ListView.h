#pragma once
// A list in report view: rows under column headers. Column 1 holds the row's own text, small
// icon and check box; columns 2 onwards hold its sub-items 1, 2, ..., each with a text, a tag
// and a report icon. Every row has a tag as well. Rows are numbered from 1 in the order shown;
// a ListItem stays the same row while the list is sorted or other rows come and go.
//
// The rows live in an item model under a view that places a row by its number, so a row added
// costs the same however long the list is, and a list of 100,000 rows fills, sorts and
// empties in one step of the model each time; a row keeps its texts in one block (RowTexts.h),
// row and block in memory of the list's own (RowMemory.h), and a sort reads each row's key once.
//
// Column widths are in twips. A width of 0 hides a column from sight, and the user can drag it
// open again; the last column does not stretch.
//
// Events, as the windows' handlers expect them:
// - itemClick(item): the user clicked a row or moved to it with the keyboard. Code selecting a
//   row raises nothing; a window that wants the row shown calls its handler itself.
// - columnClick(column): the user clicked a column header (from 1). The list does not sort by
//   itself: the handler sets the sort key, order and sorted flag.
// - dblClick(), mouseDown/mouseUp/mouseMove(button, shift, x, y): buttons 1 left, 2 right,
//   4 middle; shift as in KeyDown.h; x and y in twips within the list.
// - lostFocus().
// Keys reach the window through onKeyDown (KeyDown.h).

#include "platform/controls/Control.h"
#include "platform/controls/RowTexts.h"

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <functional>
#include <new>
#include <span>

class QTableView;

namespace platform::controls {

class ImageList;
class ListView;
class RowMemory;

// One row of a list view. The list owns it; a pointer to it stays valid until the row is
// removed or the list cleared.
class ListItem {
public:
    ListItem(const ListItem&) = delete;
    ListItem& operator=(const ListItem&) = delete;

    // What a value of a column is.
    enum Kind : quint16 { Text, Tag, IconKey };

    // A row lives in its list's RowMemory, beside its texts.
    void operator delete(ListItem* item, std::destroying_delete_t);

    // The row's text (column 1), tag and small icon (a key of the list's small icons).
    QString text() const { return value(0, Text); }
    void setText(const QString& text) { setValue(0, Text, text); }
    QString tag() const { return value(0, Tag); }
    void setTag(const QString& tag) { setValue(0, Tag, tag); }
    QString smallIcon() const { return value(0, IconKey); }
    void setSmallIcon(const QString& key) { setValue(0, IconKey, key); }

    // Sub-item n (n from 1) is column n + 1. A sub-item beyond the list's columns keeps nothing.
    QString subItem(int n) const { return n >= 1 ? value(n, Text) : QString(); }
    void setSubItem(int n, const QString& text) { setSubItemValue(n, Text, text); }
    QString subItemTag(int n) const { return n >= 1 ? value(n, Tag) : QString(); }
    void setSubItemTag(int n, const QString& tag) { setSubItemValue(n, Tag, tag); }
    QString subItemIcon(int n) const { return n >= 1 ? value(n, IconKey) : QString(); }
    void setSubItemIcon(int n, const QString& key) { setSubItemValue(n, IconKey, key); }
    // True once the row has been given a sub-item (a text, tag or icon, even an empty one).
    bool hasSubItems() const { return subItemsGiven_; }

    // The text colour of the row and all its sub-items; invalid until set (the list's own).
    QColor foreColor() const;
    void setForeColor(const QColor& colour);

    // The check box, on a list that has them. Code changing it raises nothing.
    bool checked() const { return checked_; }
    void setChecked(bool on);

    bool selected() const;
    void setSelected(bool on);

    // The row's number, from 1, in the order shown; 0 while the list holds it back (ListView::
    // beginAdd).
    int index() const;
    // Scrolls the list so that the row is in sight.
    void ensureVisible();

    // What the list shows of the row in a column (from 0) for a Qt item role: its text, icon,
    // colour and check box. A cell shows no more than the first kMaxShownChars characters of
    // its text, which is laid out anew at every paint of the row; the row keeps it whole.
    static constexpr qsizetype kMaxShownChars = 4096;
    QVariant data(int column, int role) const;
    QIcon icon(int column) const { return data(column, Qt::DecorationRole).value<QIcon>(); }
    QBrush foreground(int column) const;
    Qt::ItemFlags flags() const;

private:
    friend class ListView;
    explicit ListItem(ListView* list);
    static void* operator new(std::size_t size, RowMemory& memory);
    // Only for a constructor that throws.
    static void operator delete(void* piece, RowMemory& memory);
    static RowTexts::Key keyOf(int column, Kind kind) { return RowTexts::Key(column * 3 + kind); }
    QString value(int column, Kind kind) const;
    QString shownText(int column) const;
    void setValue(int column, Kind kind, const QString& value);
    void setSubItemValue(int n, Kind kind, const QString& value);
    // Tells the list that the row shows something else now.
    void changed();

    ListView* list_; // the list that made the row
    int row_ = -1;   // its place in the list when last counted; -1 while not in it
    QRgb foreColour_ = 0;
    bool hasForeColour_ = false;
    bool checked_ = false;
    bool subItemsGiven_ = false;
    bool marked_ = false; // a mark the list sets and clears within one of its own steps
    RowTexts texts_;
};

class ListView : public QObject, public Control {
    Q_OBJECT
public:
    ListView(ControlCollection& owner, const QString& name, int index = 0);
    ~ListView() override;

    // Columns, numbered from 1: header text and width in twips.
    void addColumn(const QString& header, int widthTwips);
    int columnCount() const;
    QString columnHeader(int column) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int widthTwips);
    // The left edge of a column in twips, from the list's left edge (column 1 starts at 0).
    int columnLeft(int column) const;
    // The number of a column-header picture (0 for none).
    int columnIcon(int column) const;
    void setColumnIcon(int column, int number);

    // Pictures of the rows (small icons and report icons, by key) and of the column headers (by
    // number). The lists are the window's; they must outlive this list.
    void setSmallIcons(const ImageList* images);
    void setColumnHeaderIcons(const ImageList* images);

    // A check box in column 1 of every row.
    void setCheckboxes(bool on);
    bool checkboxes() const { return checkboxes_; }
    // Whether several rows can be selected at once (with Shift and Ctrl).
    void setMultiSelect(bool on);

    // Adds a row with that text at the end, or at its sorted place while the list is sorted.
    ListItem* add(const QString& text = {});
    // Adds `count` rows at the end (at their sorted places while the list is sorted) in one
    // step: `fill` gives row `i` (from 0) its values before the list shows it, so the list takes
    // them in and lays itself out once, however many there are.
    void addRows(int count, const std::function<void(ListItem& row, int i)>& fill);
    // One value of a row for addRow: its column (from 0), what it is, and its text.
    struct RowValue {
        int column;
        ListItem::Kind kind;
        QAnyStringView text;
    };
    // Adds a row given every value at once (one value a column and kind), as add places it: the
    // texts are copied from the views into the row's block with no text made on the way.
    ListItem* addRow(std::span<const RowValue> values, const QColor& foreColour = {});
    // True when `row` holds what addRow would give it from `values` and `foreColour`, and no
    // other value: a refill can leave such a row as it is.
    bool rowHolds(const ListItem& row, std::span<const RowValue> values,
                  const QColor& foreColour = {}) const;
    // Holds back the rows added from now on, by add and addRows, until endAdd shows them all in
    // one step, as addRows does. Held rows are not counted and have no number yet.
    void beginAdd();
    void endAdd();
    int count() const;
    // The row of that number (from 1); nullptr when there is none.
    ListItem* item(int index) const;
    void remove(ListItem* item);
    // Removes many rows in one step; the other rows keep their order, selection and focus.
    void remove(const QList<ListItem*>& rows);
    void clear();
    // Changes many rows in one step: `change` runs on each of them and the list shows the
    // changes once, not row by row.
    void changeRows(const QList<ListItem*>& rows, const std::function<void(ListItem&)>& change);

    // The selected row that has the focus, else the first selected row; nullptr when none is.
    ListItem* selectedItem() const;
    // Selects that row alone and gives it the focus; nullptr unselects every row.
    void setSelectedItem(ListItem* item);
    // The selected rows in the order shown.
    QList<ListItem*> selectedItems() const;
    // Selects or unselects many rows in one step, leaving the others as they are.
    void setItemsSelected(const QList<ListItem*>& rows, bool on);

    // Sorting: by the row text (key 0) or by sub-item n (key n), ascending or descending, as
    // text with letter case ignored. The rows are put in order when the sorted flag is set and
    // whenever the key or order changes while it is set; rows added later take their place.
    int sortKey() const { return sortKey_; }
    void setSortKey(int key);
    bool sortAscending() const { return ascending_; }
    void setSortAscending(bool ascending);
    bool sorted() const { return sorted_; }
    void setSorted(bool on);
    // A column (from 1) whose texts sort as numbers where both rows hold one ("9" before "10").
    void setNumericSort(int column, bool numeric);
    bool numericSort(int column) const { return numericColumns_.contains(column); }
    // Puts the rows in order again while the list is sorted: a row added to a sorted list is
    // placed by the text it has at that moment, so a sub-item key needs this once its sub-items
    // are set.
    void resort();

    ControlKind kind() const override { return ControlKind::ListView; }
    QString valueText() const override { return {}; }
    void setValueText(const QString& text) override { (void)text; }

    const ImageList* smallIcons() const { return smallIcons_; }
    // The view, whose model holds the rows in the order shown (row n - 1 is item(n)).
    QTableView* view() const;
    // From now on, `watch` is told the row (from 0) of every cell the view asks about (its
    // texts, icons, colour or flags), until an empty one takes its place: which rows the work
    // of showing the list touches, something that should follow the rows in sight, not the
    // number of rows the list holds.
    void watchCellQueries(std::function<void(int row)> watch);

signals:
    void itemClick(platform::controls::ListItem* item);
    void columnClick(int column);
    void dblClick();
    void mouseDown(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void lostFocus();

private:
    class View;
    class Model;
    friend class ListItem;
    ListItem* newRow();
    RowTexts::Views textsOf(std::span<const RowValue> values, bool& subItems) const;
    // Puts a new row at the end, or at its sorted place, or holds it back (beginAdd).
    void place(ListItem* row);
    // The row's place from 0 in the rows shown; -1 when it is not among them.
    int rowOf(const ListItem* item) const;
    ListItem* rowAt(int row) const;
    int sortedPosition(const ListItem* item) const;
    void sortRows(QList<ListItem*>& rows) const;
    // Changes the rows through `change`, in one step that keeps the selection and the focus of
    // the rows that stay.
    void rearrange(const std::function<void(QList<ListItem*>& rows)>& change);
    void rowChanged(const ListItem* item);

    Model* model_;
    View* view_;
    const ImageList* smallIcons_ = nullptr;
    const ImageList* headerIcons_ = nullptr;
    QList<int> headerIconNumbers_;
    bool checkboxes_ = false;
    int sortKey_ = 0;
    bool ascending_ = true;
    bool sorted_ = false;
    QSet<int> numericColumns_;
    bool adding_ = false;         // between beginAdd and endAdd
    QList<ListItem*> held_;       // the rows held back until endAdd
    ListItem* filling_ = nullptr; // the row addRows is filling, whose texts are in staged_
    RowTexts::Entries staged_;
    bool quiet_ = false; // changeRows reports the changes of its rows once
};

} // namespace platform::controls
