/*
 * Exercises ListView through its public calls and through the QTableView and model beneath it, so
 * both the stored values and what the user would see are checked. Each test builds its own
 * ListWindow, fills it with rows and acts on it by code or by simulated mouse and keyboard input.
 * The list's own calls number rows and columns from 1, sub-items count from 0 with the row's text
 * as 0, and Qt's model and header count from 0. Tests that send input show the window first and
 * stop if it is not exposed.
 */
#include "platform/Twips.h"
#include "platform/controls/Controls.h"
#include "tests/support/QtPrint.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

// A window with one list of three columns and an icon list. Controls stands before List because
// members are built in order and List's constructor takes the collection. Sub-item n appears in
// column n + 1, so "To" is sub-item 1 and "Key" is sub-item 2.
class ListWindow : public QWidget {
public:
    ControlCollection Controls{this};
    ListView List{Controls, "List"};
    ImageList Icons;

    ListWindow() {
        Icons.add(QIcon(QPixmap(16, 16)), "clip");
        List.setSmallIcons(&Icons);
        List.addColumn("Status", 700);
        List.addColumn("To", 1500);
        // Width 0 hides the column, yet its texts are still stored and can serve as the sort key.
        List.addColumn("Key", 0);
        resize(400, 300);
    }

    // The row joins the list with its text alone and gets its sub-items afterwards. In a sorted
    // list its place is therefore chosen before `to` and `key` are known, and a test that sorts by
    // them has to resort or use addRows.
    ListItem* row(const QString& text, const QString& to = {}, const QString& key = {}) {
        ListItem* item = List.add(text);
        item->setSubItem(1, to);
        item->setSubItem(2, key);
        return item;
    }

    // Walks the list by position, so the result is the order the rows have now and not the order
    // they were added in.
    QStringList texts() const {
        QStringList all;
        for (int i = 1; i <= List.count(); ++i)
            all.append(List.item(i)->text());
        return all;
    }

    // Turns the list's 1-based row number into the model's 0-based one. The item must already be
    // in the list: a held-back row has index 0, which would ask the model for row -1 and give an
    // invalid index.
    QModelIndex indexOf(const ListItem* item) const {
        return List.view()->model()->index(item->index() - 1, 0);
    }
    // The point is in viewport coordinates, so the clicks that use it must go to the view's
    // viewport and not to the view. It lies in the first column.
    QPoint centreOf(ListItem* item) const {
        return List.view()->visualRect(indexOf(item)).center();
    }
};

} // namespace

TEST(ListView, RowsKeepTextTagsSubItemsAndIcons) {
    ListWindow w;
    ListItem* first = w.row(" (sent)", "bob@example.com", "10001");
    first->setTag("id1");
    first->setSmallIcon("clip");
    first->setSubItemTag(1, "Home");
    first->setSubItemIcon(1, "clip");
    // Sub-item 3 would need a fourth column and this list has three, so the text is dropped
    // without an error and reads back empty below.
    first->setSubItem(3, "beyond the columns");
    ListItem* second = w.row(" (outbox)");

    EXPECT_EQ(w.List.count(), 2);
    EXPECT_EQ(w.List.item(1), first);
    // A position past the end gives a null pointer; here 3 is one more than the count.
    EXPECT_EQ(w.List.item(3), nullptr);
    EXPECT_EQ(first->text(), " (sent)");
    EXPECT_EQ(first->tag(), "id1");
    EXPECT_EQ(first->smallIcon(), "clip");
    // The row holds only the key "clip"; the picture is looked up in the list's small icons.
    EXPECT_FALSE(first->icon(0).isNull());
    EXPECT_EQ(first->subItem(1), "bob@example.com");
    EXPECT_EQ(first->subItemTag(1), "Home");
    EXPECT_EQ(first->subItemIcon(1), "clip");
    EXPECT_EQ(first->subItem(2), "10001");
    EXPECT_EQ(first->subItem(3), "");
    EXPECT_EQ(second->index(), 2);

    first->setForeColor(Qt::gray);
    EXPECT_EQ(first->foreColor(), QColor(Qt::gray));
    // The row's colour reaches its sub-item cells too, not just the first column.
    EXPECT_EQ(first->foreground(2).color(), QColor(Qt::gray));

    // The rows behind a removed one move up, so second goes from index 2 to 1. The pointer first
    // is not used again after this.
    w.List.remove(first);
    EXPECT_EQ(w.List.count(), 1);
    EXPECT_EQ(second->index(), 1);
    w.List.clear();
    EXPECT_EQ(w.List.count(), 0);
}

TEST(ListView, ColumnWidthsAreInTwipsAndZeroHidesAColumn) {
    ListWindow w;
    EXPECT_EQ(w.List.columnCount(), 3);
    EXPECT_EQ(w.List.columnHeader(2), "To");
    // Widths are kept in whole pixels, so the expected value makes the same round trip. At 96 dpi
    // a pixel is 15 twips: 1500 twips is exactly 100 pixels, but a width such as 700 falls between
    // two pixels and would not come back unchanged.
    EXPECT_EQ(w.List.columnWidth(2), platform::pixelsToTwips(platform::twipsToPixels(1500)));
    EXPECT_EQ(w.List.columnWidth(3), 0);
    EXPECT_EQ(w.List.columnLeft(1), 0);
    EXPECT_EQ(w.List.columnLeft(2), w.List.columnWidth(1));
    // A hidden column returns as soon as it gets a width, and can be hidden again by another zero.
    w.List.setColumnWidth(3, 900);
    EXPECT_GT(w.List.columnWidth(3), 0);
    w.List.setColumnWidth(3, 0);
    EXPECT_EQ(w.List.columnWidth(3), 0);
    // A stretched last section would be sized by the view, and the last column's width would no
    // longer be the one that was set.
    EXPECT_FALSE(w.List.view()->horizontalHeader()->stretchLastSection());
}

TEST(ListView, SortsAsTextWithLetterCaseIgnored) {
    ListWindow w;
    w.row("b", "x", "10002");
    w.row("A", "z", "10003");
    w.row("c", "y", "10001");
    EXPECT_EQ(w.texts(), QStringList({"b", "A", "c"})) << "unsorted until asked";

    w.List.setSorted(true);
    EXPECT_EQ(w.texts(), QStringList({"A", "b", "c"}));
    w.List.setSortAscending(false);
    EXPECT_EQ(w.texts(), QStringList({"c", "b", "A"}));
    w.List.setSortAscending(true);
    // The hidden keys run 10001 for "c", 10002 for "b" and 10003 for "A". Ascending order was
    // restored just before, so c, b, A can only come from the new key, which takes effect without
    // a call to resort.
    w.List.setSortKey(2);
    EXPECT_EQ(w.texts(), QStringList({"c", "b", "A"})) << "by the hidden key";

    // A new row goes to its place by the text it has; a sub-item key needs a resort.
    w.List.setSortKey(0);
    w.List.add("B")->setSubItem(1, "w");
    // With case ignored "b" and "B" are equal, and the newcomer goes behind the row already there.
    // A comparison by character code would put "B" (66) ahead of "b" (98).
    EXPECT_EQ(w.texts(), QStringList({"A", "b", "B", "c"}));
    w.List.setSortKey(1);
    ListItem* late = w.List.add("d");
    late->setSubItem(1, "a");
    // Setting the sub-item does not move the row by itself. After the resort the keys run a, w, x,
    // y, z, so late comes first.
    w.List.resort();
    EXPECT_EQ(w.List.item(1), late);
}

TEST(ListView, CodeSelectsSilentlyAndTheUserRaisesItemClick) {
    ListWindow w;
    ListItem* first = w.row("one");
    ListItem* second = w.row("two");
    QList<ListItem*> clicked;
    QObject::connect(&w.List, &ListView::itemClick,
                     [&clicked](ListItem* item) { clicked.append(item); });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    w.List.setSelectedItem(second);
    EXPECT_EQ(w.List.selectedItem(), second);
    EXPECT_TRUE(clicked.isEmpty());
    // A null item clears the selection, again without a signal.
    w.List.setSelectedItem(nullptr);
    EXPECT_EQ(w.List.selectedItem(), nullptr);

    QTest::mouseClick(w.List.view()->viewport(), Qt::LeftButton, {}, w.centreOf(first));
    EXPECT_EQ(clicked, QList<ListItem*>({first}));
    EXPECT_EQ(w.List.selectedItem(), first);
    // Moving with the keyboard counts as the user's choice as well, so itemClick comes for the row
    // arrived at. Keys go to the view itself, mouse events to its viewport.
    QTest::keyClick(w.List.view(), Qt::Key_Down);
    EXPECT_EQ(clicked, QList<ListItem*>({first, second}));
    EXPECT_EQ(w.List.selectedItem(), second);
}

TEST(ListView, AClickOnAWideRowScrollsItIntoViewUpOrDownOnly) {
    ListWindow w;
    // At 96 dpi this is about 1333 pixels in a window 400 wide, which gives the view room to
    // scroll sideways. It also makes sub-item 3 a real column here.
    w.List.addColumn("Summary", 20000);
    for (int i = 0; i < 40; ++i)
        w.row(QString::number(i), QStringLiteral("x@y.test"));
    w.List.item(40)->setSubItem(3, QStringLiteral("a summary far to the right"));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableView* tree = w.List.view();
    // Without a horizontal range the bar would stand at 0 whatever the list did, and the final
    // check would prove nothing.
    ASSERT_GT(tree->horizontalScrollBar()->maximum(), 0);

    // The user clicks the wide column's cell of a row, then goes down to the last row.
    const QModelIndex cell = tree->model()->index(1, 3);
    // A point near the corner is used because the cell's centre lies far outside the visible part
    // of the window, where a click would not reach the row.
    const QPoint inside = tree->visualRect(cell).topLeft() + QPoint(5, 5);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(w.List.selectedItem(), w.List.item(2));
    QTest::keyClick(tree, Qt::Key_End);
    EXPECT_EQ(w.List.selectedItem(), w.List.item(40));
    // Lets posted events run first, so the scroll bars are read after any delayed scrolling and
    // not before it.
    QCoreApplication::processEvents();
    EXPECT_EQ(tree->horizontalScrollBar()->value(), 0);
    EXPECT_GT(tree->verticalScrollBar()->value(), 0);
}

TEST(ListView, SeveralRowsCanBeSelectedInRowOrder) {
    ListWindow w;
    w.List.setMultiSelect(true);
    ListItem* first = w.row("one");
    w.row("two");
    ListItem* third = w.row("three");
    // The third row is selected before the first on purpose: selectedItems must answer in row
    // order, not in the order of selection.
    third->setSelected(true);
    first->setSelected(true);
    EXPECT_EQ(w.List.selectedItems(), QList<ListItem*>({first, third}));
}

TEST(ListView, AHeaderClickIsReportedAndSortsNothing) {
    ListWindow w;
    w.row("b");
    w.row("a");
    QSignalSpy columns(&w.List, &ListView::columnClick);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QHeaderView* header = w.List.view()->horizontalHeader();
    // The header counts its sections from 0 and columnClick counts columns from 1, so a click on
    // section 1 is reported as 2.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(1) + 5, header->height() / 2));
    ASSERT_EQ(columns.count(), 1);
    EXPECT_EQ(columns[0][0].toInt(), 2);
    EXPECT_EQ(w.texts(), QStringList({"b", "a"}));
}

TEST(ListView, MouseEventsComeInTwipsWithTheirButton) {
    ListWindow w;
    ListItem* row = w.row("one");
    QSignalSpy downs(&w.List, &ListView::mouseDown);
    QSignalSpy ups(&w.List, &ListView::mouseUp);
    QSignalSpy doubles(&w.List, &ListView::dblClick);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QPoint at = w.centreOf(row);
    QTest::mouseClick(w.List.view()->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    // Stops here if no event came, since reading downs[0] from an empty spy would be out of range.
    // The arguments are button, modifier keys, x and y.
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs[0][0].toInt(), 2);
    EXPECT_EQ(downs[0][1].toInt(), vbShiftMask);
    EXPECT_EQ(downs[0][2].toDouble(), platform::pixelsToTwips(at.x()));
    EXPECT_EQ(downs[0][3].toDouble(), platform::pixelsToTwips(at.y()));
    EXPECT_EQ(ups.count(), 1);
    // QTest sends presses and releases of its own with a double click, which is why the mouseDown
    // and mouseUp counts are checked before it.
    QTest::mouseDClick(w.List.view()->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(doubles.count(), 1);
}

TEST(ListView, CheckBoxesHoldTheRowsTicks) {
    ListWindow w;
    ListItem* before = w.row("before");
    // Switched on between the two rows, so that both a row already present and one added later are
    // covered; each starts unticked.
    w.List.setCheckboxes(true);
    ListItem* after = w.row("after");
    EXPECT_FALSE(before->checked());
    EXPECT_FALSE(after->checked());
    EXPECT_TRUE(after->flags() & Qt::ItemIsUserCheckable);
    after->setChecked(true);
    EXPECT_TRUE(after->checked());
    EXPECT_FALSE(after->flags() & Qt::ItemIsEditable) << "no row is renamed in place";
}

TEST(ListView, RowsAddedTogetherHoldTheirValuesAndTakeTheirSortedPlaces) {
    ListWindow w;
    w.row("kept", "", "5");
    // setNumericSort takes the column number and setSortKey the sub-item number, so 3 here and 2
    // below both mean the "Key" column.
    w.List.setNumericSort(3, true);
    // The function is called once per new row with i counting from 0, and may use the same setters
    // as on a row already in the list.
    w.List.addRows(3, [](ListItem& row, int i) {
        static const char* keys[] = {"100000", "99999", "10001"};
        row.setText(QStringLiteral("row %1").arg(i));
        row.setTag(QStringLiteral("t%1").arg(i));
        row.setSmallIcon("clip");
        row.setSubItem(2, QString::fromLatin1(keys[i]));
        row.setSubItem(3, "beyond the columns");
    });
    const auto keys = [&] {
        QStringList all;
        for (int i = 1; i <= w.List.count(); ++i)
            all.append(w.List.item(i)->subItem(2));
        return all;
    };
    // While the list is unsorted the new rows go to the end in the order they were filled, even
    // though a numeric column is set.
    EXPECT_EQ(keys(), QStringList({"5", "100000", "99999", "10001"}));
    EXPECT_EQ(w.List.item(4)->tag(), "t2");
    EXPECT_FALSE(w.List.item(4)->icon(0).isNull()) << "the icon comes from the row's key";
    EXPECT_EQ(w.List.item(4)->subItem(3), "");

    w.List.setSortKey(2);
    w.List.setSorted(true);
    EXPECT_EQ(keys(), QStringList({"5", "10001", "99999", "100000"})) << "numbers by value";
    // The row is filled before its place is chosen, so a sub-item key counts at once and no resort
    // is needed: 20000 lands between 10001 and 99999.
    w.List.addRows(1, [](ListItem& row, int) { row.setSubItem(2, "20000"); });
    EXPECT_EQ(keys(), QStringList({"5", "10001", "20000", "99999", "100000"}));
    // Compared as text, "100000" comes before "10001" because their fifth characters are 0 and 1,
    // and "5" falls between "20000" and "99999".
    w.List.setNumericSort(3, false);
    w.List.resort();
    EXPECT_EQ(keys(), QStringList({"100000", "10001", "20000", "5", "99999"})) << "as text";
}

TEST(ListView, ARowJoiningALongSortedListTakesThePlaceAFullSortGives) {
    // Rows join a long sorted list one by one without a sort of the whole list; the order must
    // be the one sorting everything again gives, ties kept in the order the rows came in.
    for (bool ascending : {true, false}) {
        ListWindow w;
        w.List.setNumericSort(3, true);
        w.List.addRows(24, [](ListItem& row, int i) {
            row.setText(QStringLiteral("f%1").arg(i));
            // Gives the keys 0, 10, up to 110, each of them twice, so the list has ties before any
            // single row joins.
            row.setSubItem(2, QString::number(10 * (i % 12)));
        });
        w.List.setSortKey(2);
        w.List.setSortAscending(ascending);
        w.List.setSorted(true);
        // The keys cover a gap (55), ties at both ends and in the middle (0, 110, 50), places
        // beyond both ends (120, -1) and a text that is no number (x). Each joins by a call of its
        // own, since rows added together could be sorted together.
        for (const char* key : {"55", "0", "110", "120", "-1", "50", "x"}) {
            w.List.addRows(1, [&](ListItem& row, int) {
                row.setText(QStringLiteral("n%1").arg(key));
                row.setSubItem(2, QString::fromLatin1(key));
            });
        }
        const QStringList joined = w.texts();
        // 24 rows to begin with and 7 that joined.
        ASSERT_EQ(joined.size(), 31);
        w.List.resort();
        EXPECT_EQ(joined, w.texts()) << "ascending=" << ascending;
    }
}

TEST(ListView, RowsRemovedTogetherLeaveTheOthersInOrderWithTheirSelection) {
    ListWindow w;
    w.List.setMultiSelect(true);
    QList<ListItem*> rows;
    for (int i = 1; i <= 8; ++i)
        rows.append(w.row(QStringLiteral("r%1").arg(i)));
    for (int i : {1, 2, 3, 5, 7})
        rows[i - 1]->setSelected(true);
    // NoUpdate moves the focus to r5 and leaves the five selected rows as they are; a plain change
    // of the current row could alter the selection.
    w.List.view()->selectionModel()->setCurrentIndex(w.indexOf(rows[4]),
                                                     QItemSelectionModel::NoUpdate);

    // The rows are apart from each other and only r2 is selected, so the removal has to close
    // several gaps and drop one row from the selection. r5 moves from index 5 to 4.
    w.List.remove(QList<ListItem*>{rows[1], rows[5], rows[7]});
    EXPECT_EQ(w.texts(), QStringList({"r1", "r3", "r4", "r5", "r7"}));
    QStringList selected;
    for (const ListItem* row : w.List.selectedItems())
        selected.append(row->text());
    EXPECT_EQ(selected, QStringList({"r1", "r3", "r5", "r7"}));
    // r1 is selected too and stands higher, so this shows that selectedItem follows the focus and
    // not the first selected row.
    EXPECT_EQ(w.List.selectedItem(), rows[4]) << "the focused row keeps the focus";
    EXPECT_EQ(rows[4]->index(), 4);

    // Now the focused row itself goes. Qt's selection model would by default pass the current
    // index on to a neighbour, and the list must prevent that.
    w.List.remove(QList<ListItem*>{rows[4]});
    EXPECT_EQ(w.texts(), QStringList({"r1", "r3", "r4", "r7"}));
    EXPECT_FALSE(w.List.view()->currentIndex().isValid()) << "no neighbour takes a removed focus";
}

TEST(ListView, ATextSetAgainOrClearedIsShownAsItIsNow) {
    ListWindow w;
    ListItem* row = w.row("first", "to");
    QSignalSpy changed(w.List.view()->model(), &QAbstractItemModel::dataChanged);
    row->setSubItem(1, "to");
    EXPECT_EQ(changed.count(), 0) << "an unchanged text raises nothing";
    row->setSubItem(1, "other");
    row->setTag("id");
    row->setText("");
    // One each for the sub-item, the tag and the cleared text. A tag is not drawn, but changing it
    // is announced like the rest.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(row->subItem(1), "other");
    EXPECT_EQ(row->tag(), "id");
    EXPECT_EQ(row->text(), "");
}

TEST(ListView, RowsKeepTextsOfAnyAlphabetAndLength) {
    ListWindow w;
    ListItem* row = w.row(QString::fromUtf8("caf\xc3\xa9"), "to", "1");
    row->setTag("id");
    row->setSmallIcon("clip");
    // These letters are outside Latin-1, while the accented one above is inside it and the other
    // texts are ASCII, so a single row mixes all three kinds.
    const QString cyrillic = QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82");
    const QString longText(70000, QChar(u'z'));
    row->setSubItem(1, cyrillic);
    row->setSubItemTag(2, longText);
    EXPECT_EQ(row->text(), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(row->subItem(1), cyrillic);
    EXPECT_EQ(row->subItemTag(2), longText);
    EXPECT_EQ(row->subItem(2), "1");
    EXPECT_EQ(row->tag(), "id");
    EXPECT_EQ(row->smallIcon(), "clip");
    // Emptying two of the texts, one of them very long, must leave the row's other texts as they
    // were.
    row->setSubItem(1, "");
    row->setSubItemTag(2, "");
    EXPECT_EQ(row->subItem(1), "");
    EXPECT_EQ(row->subItemTag(2), "");
    EXPECT_EQ(row->text(), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(w.List.view()->model()->data(w.indexOf(row)).toString(), row->text());

    // Lengths on each side of the widths a row's table of texts takes.
    for (const qsizetype length : {255, 256, 65535, 65536}) {
        const QString text(length, QChar(u'y'));
        // 255 and 65535 are the largest numbers that fit in one and two bytes, 256 and 65536 the
        // first that do not. Two other texts of the row are read back each time to show that they
        // survive the change.
        row->setSubItemTag(2, text);
        EXPECT_EQ(row->subItemTag(2), text) << length;
        EXPECT_EQ(row->subItem(2), "1") << length;
        EXPECT_EQ(row->text(), QString::fromUtf8("caf\xc3\xa9")) << length;
    }
}

TEST(ListView, ARowGivenAllItsValuesAtOnceHoldsWhatTheSettersGive) {
    ListWindow w;
    w.List.setSorted(true);
    w.row("b");
    w.row("c");
    using Value = ListView::RowValue;
    const QString cyrillic = QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8");
    // Each entry names a sub-item, the kind of value and its text. The texts come as UTF-16
    // literals, a Latin-1 view and a QString, and an empty one reads back like a value that was
    // not set.
    const Value values[] = {
        {0, ListItem::Text, u"a"},
        {0, ListItem::Tag, QLatin1StringView("id")},
        {0, ListItem::IconKey, u"clip"},
        {1, ListItem::Text, cyrillic},
        {1, ListItem::Tag, u""},
        {2, ListItem::Text, u"7"},
        {3, ListItem::Text, u"beyond the columns"},
    };
    // All values are known when the row is placed, so "a" goes ahead of the two rows already
    // there.
    ListItem* row = w.List.addRow(values, QColor(Qt::red));
    EXPECT_EQ(w.texts(), (QStringList{"a", "b", "c"})) << "placed by its sort key, as add places";
    EXPECT_EQ(row->text(), "a");
    EXPECT_EQ(row->tag(), "id");
    EXPECT_EQ(row->smallIcon(), "clip");
    EXPECT_EQ(row->subItem(1), cyrillic);
    EXPECT_EQ(row->subItemTag(1), "");
    EXPECT_EQ(row->subItem(2), "7");
    EXPECT_EQ(row->subItem(3), "");
    EXPECT_TRUE(row->hasSubItems());
    EXPECT_EQ(row->foreColor(), QColor(Qt::red));
    // With no values and an invalid colour the row is still added, and it has no colour of its
    // own.
    EXPECT_FALSE(w.List.addRow({}, {})->foreColor().isValid());
}

TEST(ListView, RowsHeldBackAreShownInOneStep) {
    ListWindow w;
    w.row("first");
    QSignalSpy inserted(w.List.view()->model(), &QAbstractItemModel::rowsInserted);
    // From here to endAdd new rows can be filled but are not in the list: count leaves them out
    // and their index is 0.
    w.List.beginAdd();
    ListItem* held = w.List.add("second");
    w.List.addRows(2, [](ListItem& row, int i) { row.setText(QStringLiteral("more %1").arg(i)); });
    EXPECT_EQ(w.List.count(), 1) << "held rows are not counted yet";
    EXPECT_EQ(held->index(), 0);
    w.List.endAdd();
    EXPECT_EQ(w.texts(), QStringList({"first", "second", "more 0", "more 1"}));
    EXPECT_EQ(held->index(), 2);
    // Three rows from two calls join in the order they were added, with a single signal to the
    // view.
    EXPECT_EQ(inserted.count(), 1);

    // Many rows joining a sorted list are sorted with it once.
    w.List.setSorted(true);
    // Created after sorting is switched on, so that only a reset caused by addRows is counted.
    QSignalSpy reset(w.List.view()->model(), &QAbstractItemModel::modelReset);
    // The texts run from a7 down to a0, the reverse of their sorted places. Eight rows joining
    // four make twelve, with "second" last.
    w.List.addRows(8, [](ListItem& row, int i) { row.setText(QStringLiteral("a%1").arg(7 - i)); });
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(w.List.item(1)->text(), "a0");
    EXPECT_EQ(w.List.item(12)->text(), "second");
}

TEST(ListView, ManyRowsChangeAndSelectInOneStep) {
    ListWindow w;
    w.List.setMultiSelect(true);
    QList<ListItem*> rows;
    for (int i = 1; i <= 6; ++i)
        rows.append(w.row(QStringLiteral("r%1").arg(i)));
    QSignalSpy changed(w.List.view()->model(), &QAbstractItemModel::dataChanged);
    // Two rows that are not neighbours each change text and colour, four changes in all, and the
    // view hears of them once.
    w.List.changeRows({rows[1], rows[4]}, [](ListItem& row) {
        row.setText(row.text() + " marked");
        row.setForeColor(Qt::gray);
    });
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(w.texts(), QStringList({"r1", "r2 marked", "r3", "r4", "r5 marked", "r6"}));
    EXPECT_EQ(rows[4]->foreColor(), QColor(Qt::gray));

    // The items are given out of order; the selection still reads back in row order.
    w.List.setItemsSelected({rows[5], rows[0], rows[1], rows[3]}, true);
    EXPECT_EQ(w.List.selectedItems(), QList<ListItem*>({rows[0], rows[1], rows[3], rows[5]}));
    w.List.setItemsSelected({rows[1], rows[5]}, false);
    EXPECT_EQ(w.List.selectedItems(), QList<ListItem*>({rows[0], rows[3]}));
    EXPECT_TRUE(rows[3]->selected());
    EXPECT_FALSE(rows[1]->selected());
}

TEST(ListView, SortingKeepsEachRowsSelectionAndTheFocus) {
    ListWindow w;
    w.List.setMultiSelect(true);
    QList<ListItem*> rows;
    for (const char* text : {"d", "a", "e", "b", "c"})
        rows.append(w.row(text));
    rows[0]->setSelected(true);
    rows[3]->setSelected(true);
    w.List.view()->selectionModel()->setCurrentIndex(w.indexOf(rows[3]),
                                                     QItemSelectionModel::NoUpdate);
    w.List.setSorted(true);
    EXPECT_EQ(w.texts(), QStringList({"a", "b", "c", "d", "e"}));
    // "b" now stands second and "d" fourth, so the selection is the same two rows in their new
    // order, and the focus has moved along with "b".
    EXPECT_EQ(w.List.selectedItems(), QList<ListItem*>({rows[3], rows[0]}));
    EXPECT_EQ(w.List.selectedItem(), rows[3]);
    EXPECT_EQ(rows[0]->index(), 4);
}

TEST(ListView, TheUserTicksACheckBoxAndHeaderIconsShow) {
    ListWindow w;
    w.List.setCheckboxes(true);
    ListItem* row = w.row("mailbox");
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Asks the style where it draws the box instead of assuming a position, so the click hits it
    // under any style.
    QStyleOptionViewItem option;
    option.initFrom(w.List.view());
    option.rect = w.List.view()->visualRect(w.indexOf(row));
    // The style sets aside room for a check box only when the option carries this feature.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = w.List.view()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                             &option, w.List.view());
    QTest::mouseClick(w.List.view()->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_TRUE(row->checked());
    row->setChecked(false);
    EXPECT_EQ(w.List.view()->model()->data(w.indexOf(row), Qt::CheckStateRole).toInt(),
              Qt::Unchecked);

    ImageList headerIcons;
    // Added without a key, so the icon is referred to by its number, counted from 1.
    headerIcons.add(QIcon(QPixmap(8, 8)));
    w.List.setColumnHeaderIcons(&headerIcons);
    w.List.setColumnIcon(2, 1);
    EXPECT_EQ(w.List.columnIcon(2), 1);
    // Column 2 of the list is section 1 of the model's header.
    EXPECT_FALSE(w.List.view()
                     ->model()
                     ->headerData(1, Qt::Horizontal, Qt::DecorationRole)
                     .value<QIcon>()
                     .isNull());
}
