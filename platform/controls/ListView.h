#pragma once
// A list in report view: rows under column headers. Column 1 holds the row's own text, small
// icon and check box; columns 2 onwards hold its sub-items 1, 2, ..., each with a text, a tag
// and a report icon. Every row has a tag as well. Rows are numbered from 1 in the order shown;
// a ListItem stays the same row while the list is sorted or other rows come and go.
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

#include <QColor>
#include <QObject>
#include <QSet>
#include <QTreeWidgetItem>
#include <functional>

class QTreeWidget;

namespace platform::controls {

class ImageList;
class ListView;

class ListItem : public QTreeWidgetItem {
public:
    // The row's text (column 1), tag and small icon (a key of the list's small icons).
    QString text() const { return QTreeWidgetItem::text(0); }
    void setText(const QString& text) { QTreeWidgetItem::setText(0, text); }
    QString tag() const;
    void setTag(const QString& tag);
    QString smallIcon() const;
    void setSmallIcon(const QString& key);

    // Sub-item n (n from 1) is column n + 1. A sub-item beyond the list's columns keeps nothing.
    QString subItem(int n) const;
    void setSubItem(int n, const QString& text);
    QString subItemTag(int n) const;
    void setSubItemTag(int n, const QString& tag);
    QString subItemIcon(int n) const;
    void setSubItemIcon(int n, const QString& key);
    // True once the row has been given a sub-item (a text, tag or icon, even an empty one).
    bool hasSubItems() const { return subItemsGiven_; }

    // The text colour of the row and all its sub-items; invalid until set (the list's own).
    QColor foreColor() const;
    void setForeColor(const QColor& colour);

    // The check box, on a list that has them. Code changing it raises nothing.
    bool checked() const;
    void setChecked(bool on);

    bool selected() const { return isSelected(); }
    void setSelected(bool on) { QTreeWidgetItem::setSelected(on); }

    // The row's number, from 1, in the order shown; 0 once the row is removed.
    int index() const;
    // Scrolls the list so that the row is in sight.
    void ensureVisible();

    // The row's values as the list shows them; its icons come from its icon keys. Texts, tags
    // and icon keys are kept in one small table per row rather than in the tree's per-column
    // storage: a list of 100,000 rows takes half the memory and fills the faster for it.
    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;

    // Rows compare as text by the sort key of their list, letter case ignored (numeric columns:
    // by value).
    bool operator<(const QTreeWidgetItem& other) const override;

private:
    friend class ListView;
    ListItem() = default;
    void setColumnIcon(int column, const QString& key);
    ListView* view() const { return list_; }
    // The kept text of a column and role; nullptr when it is empty.
    const QString* findText(int column, int role) const;
    // Rows compare as text in `column`, letter case ignored; in a numeric column two texts that
    // both read as numbers compare by value.
    static bool lessIn(const ListItem& a, const ListItem& b, int column, bool numeric);
    // Reads the row's sort key once, before a sort of the whole list, which then compares rows
    // by it: a sort compares each row many times over.
    void takeSortKey(int column, bool numeric);
    static bool lessBySortKey(const ListItem& a, const ListItem& b);
    bool hasColumn(int column) const;

    ListView* list_ = nullptr; // the list that made the row
    struct Text {
        quint16 column;
        quint16 role; // Qt::DisplayRole, or the tag or icon-key role
        QString value;
    };
    QList<Text> texts_; // only the texts that are not empty
    bool subItemsGiven_ = false;
    QString sortText_; // the key taken by takeSortKey
    double sortNumber_ = 0;
    bool sortIsNumber_ = false;
};

class ListView : public QObject, public Control {
    Q_OBJECT
public:
    ListView(ControlCollection& owner, const QString& name, int index = 0);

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
    int count() const;
    // The row of that number (from 1); nullptr when there is none.
    ListItem* item(int index) const;
    void remove(ListItem* item);
    // Removes many rows in one pass over the list; the other rows keep their order, selection
    // and focus. (Removed one by one, each row would cost a search of the list.)
    void remove(const QList<ListItem*>& rows);
    void clear();

    // The selected row that has the focus, else the first selected row; nullptr when none is.
    ListItem* selectedItem() const;
    // Selects that row alone and gives it the focus; nullptr unselects every row.
    void setSelectedItem(ListItem* item);
    QList<ListItem*> selectedItems() const;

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
    QTreeWidget* tree() const { return tree_; }

signals:
    void itemClick(platform::controls::ListItem* item);
    void columnClick(int column);
    void dblClick();
    void mouseDown(int button, int shift, double x, double y);
    void mouseUp(int button, int shift, double x, double y);
    void mouseMove(int button, int shift, double x, double y);
    void lostFocus();

private:
    class Tree;
    friend class ListItem;
    int sortedPosition(const ListItem* item) const;
    ListItem* newRow(const QString& text);

    QTreeWidget* tree_;
    const ImageList* smallIcons_ = nullptr;
    const ImageList* headerIcons_ = nullptr;
    QList<int> headerIconNumbers_;
    bool checkboxes_ = false;
    int sortKey_ = 0;
    bool ascending_ = true;
    bool sorted_ = false;
    QSet<int> numericColumns_;
    bool sortKeysTaken_ = false; // a sort of the whole list is under way
};

} // namespace platform::controls
