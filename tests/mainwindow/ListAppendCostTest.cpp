// Rows a pickup adds to Mail In, through the main window shown as the program shows it and the
// event pump a pickup runs between its messages: the rows the view looks at for them are the
// rows in sight and the new ones, however many rows the list already holds.
#include "core/ProfileFiles.h"
#include "engine/EngineHost.h"
#include "platform/EventPump.h"
#include "platform/TextFile.h"
#include "platform/page/WebPageView.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QWindow>
#include <algorithm>

using namespace testing_support;

namespace {

constexpr int kMailInTab = 6;
constexpr int kDateColumn = 6;
constexpr int kAdded = 20;
const QString kMailbox = QStringLiteral("ann@x.org");

QString recordLine(int n) {
    return QStringLiteral("m%1,4,%2,sender%1@y.org,,,,html,Subject %1,Mon%2C 2 Mar 2026,,8460,%2")
        .arg(n)
        .arg(kMailbox);
}

class ListAppendCost : public MainWindowFixture {
protected:
    ListAppendCost() {
        w.lProfile.setCaption("Default");
        index = store::InboxIndex(core::ProfileFolder(program.path(), "Default"), "Default");
        w.TabStrip1.select(kMailInTab);
        w.resize(1600, 1000);
        w.show();
    }

    // The rows the view looks at while kAdded records are added to a Mail In of `stored` rows,
    // one a message with the pumps of a pickup between them, and the list is painted.
    QList<int> rowsLookedAt(int stored, bool newestFirst) {
        QStringList lines;
        for (int n = 1; n <= stored; ++n)
            lines.append(recordLine(n));
        EXPECT_TRUE(QDir().mkpath(QFileInfo(index).path()) && platform::writeLines(index, lines));
        w.ShowList("Mail In");
        // A click on "Date" sorts newest first; the list stays sorted across refills.
        if (newestFirst && w.ListView2.sortAscending()) w.ListView2_ColumnClick(kDateColumn);
        EXPECT_EQ(w.ListView2.count(), stored);
        // The refill previews the newest row: its page settles before anything is counted, and
        // before the window may go.
        EXPECT_TRUE(waitFor([this] {
            QCoreApplication::processEvents();
            return w.windowHandle() && w.windowHandle()->isExposed() &&
                   w.Viewer2->showing() != platform::WebPageView::Showing::Loading;
        }));
        // The window as it stands is painted first: the rows looked at from here on are for the
        // rows added.
        QCoreApplication::processEvents();
        w.repaint();

        QSet<int> rows;
        w.ListView2.watchCellQueries([&](int row) { rows.insert(row); });
        engine::EngineHost& host = w;
        for (int n = stored + 1; n <= stored + kAdded; ++n) {
            host.AddToList(*store::MessageRecord::parse(recordLine(n)), store::kMailIn);
            platform::eventPump().pump();
            platform::eventPump().pump();
        }
        w.repaint();
        w.ListView2.watchCellQueries({});

        EXPECT_EQ(w.ListView2.count(), stored + kAdded);
        const int newest = newestFirst ? 1 : stored + kAdded;
        EXPECT_EQ(w.ListView2.item(newest)->tag(), QStringLiteral("m%1").arg(stored + kAdded));
        EXPECT_FALSE(rows.isEmpty()) << "nothing of the list was painted";
        QList<int> sorted(rows.cbegin(), rows.cend());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

    QString index;
};

} // namespace

TEST_F(ListAppendCost, RowsAddedToALongListTouchNoMoreRowsThanOnAShortOne) {
    for (const bool newestFirst : {false, true}) {
        SCOPED_TRACE(newestFirst ? "sorted newest first" : "in arrival order");
        const QList<int> shortList = rowsLookedAt(100, newestFirst);
        const QList<int> longList = rowsLookedAt(20000, newestFirst);
        EXPECT_LE(longList.size(), shortList.size())
            << "rows looked at while " << kAdded << " were added: " << longList.size() << " from "
            << longList.value(0) << " to " << longList.value(longList.size() - 1) << " against "
            << shortList.size() << " from " << shortList.value(0) << " to "
            << shortList.value(shortList.size() - 1);
    }
}
