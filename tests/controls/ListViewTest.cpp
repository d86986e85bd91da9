#include "platform/controls/ListView.h"
#include "platform/controls/ControlCollection.h"
#include "tests/support/QtPrint.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace platform::controls;

namespace {

struct ListWindow : QWidget {
    ControlCollection Controls{this};
    ListView List{Controls, "List"};
    ListWindow() {
        for (const char* header : {"", "Name", "Key"})
            List.addColumn(QString::fromLatin1(header), 600);
    }
    QStringList column(int subItem) const {
        QStringList out;
        for (int i = 1; i <= List.count(); ++i)
            out.append(List.item(i)->subItem(subItem));
        return out;
    }
};

} // namespace

TEST(ListView, RowsTakeSubItemsUpToTheListsColumns) {
    ListWindow w;
    ListItem* row = w.List.add("first");
    row->setSubItem(1, "one");
    row->setSubItemTag(2, "tag");
    row->setSubItem(3, "beyond the columns");
    EXPECT_EQ(row->subItem(1), "one");
    EXPECT_EQ(row->subItemTag(2), "tag");
    EXPECT_EQ(row->subItem(3), "");
}

TEST(ListView, RowsAddedTogetherHoldTheirValuesAndTakeTheirSortedPlaces) {
    ListWindow w;
    w.List.add("kept")->setSubItem(2, "5");
    w.List.setNumericSort(3, true);
    w.List.addRows(3, [](ListItem& row, int i) {
        static const char* keys[] = {"100000", "99999", "10001"};
        row.setText(QStringLiteral("row %1").arg(i));
        row.setTag(QStringLiteral("t%1").arg(i));
        row.setSubItem(2, QString::fromLatin1(keys[i]));
    });
    EXPECT_EQ(w.column(2), QStringList({"5", "100000", "99999", "10001"}));
    EXPECT_EQ(w.List.item(4)->tag(), "t2");

    w.List.setSortKey(2);
    w.List.setSorted(true);
    EXPECT_EQ(w.column(2), QStringList({"5", "10001", "99999", "100000"})) << "numbers by value";
    w.List.addRows(1, [](ListItem& row, int) { row.setSubItem(2, "20000"); });
    EXPECT_EQ(w.column(2), QStringList({"5", "10001", "20000", "99999", "100000"}));
    w.List.setNumericSort(3, false);
    w.List.resort();
    EXPECT_EQ(w.column(2), QStringList({"100000", "10001", "20000", "5", "99999"})) << "as text";
}
