// The message lists in the main window: ListView2 (Mail In) and ListView1 (Mail Out) filled from
// the fixture profile "MessageLists", deleted from and purged, on the offscreen platform.
#include "core/ProfileFiles.h"
#include "platform/TextFile.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>
#include <QSignalSpy>
#include <QTableView>
#include <algorithm>

using namespace testing_support;
using platform::controls::ListItem;
using platform::controls::ListView;

namespace {

// Numbers as the tab strip counts them, from 1. The page behind each is one lower in Frame1.
constexpr int kMailInTab = 6;
constexpr int kMailOutTab = 7;

// Puts the window on a private copy of the fixture profile, so that tests may delete from it and
// rewrite its index files. The helpers read the state back from two sides, the files on disk and
// the rows on screen, as the tests must show that the two agree.
class MessageListWindow : public MainWindowFixture {
protected:
    // The base class has already built the window and set the program folder, so the profile is
    // put in place under a running window. Both the caption and the core's profile name are set,
    // to keep the window and the file code on the same profile.
    MessageListWindow() {
        folder = program.copyFolder(fixturePath("profiles/MessageLists"), "profiles/MessageLists");
        w.lProfile.setCaption("MessageLists");
        core::setProfileName("MessageLists");
    }
    // The profile name is shared by the whole process and outlives the fixture. Left as it is, it
    // would carry over into the next test.
    ~MessageListWindow() override { core::setProfileName("Default"); }

    // The raw bytes of the Mail In index, one record to a line. They are read from disk on each
    // call, so a copy taken earlier can be compared with a later state.
    QByteArray inbox() const { return readBytes(folder + "/MessageLists.mhd"); }
    QStringList annaFiles() const {
        return QDir(folder + "/anna@example.test").entryList(QDir::Files, QDir::Name);
    }
    static QStringList captions(const ListView& list) {
        QStringList out;
        for (int i = 1; i <= list.count(); ++i)
            out.append(list.item(i)->text());
        return out;
    }
    // A row's tag holds the id of its message, the first field of its record. Ids name rows
    // regardless of their captions, which change when a message is deleted.
    static QStringList ids(const ListView& list) {
        QStringList out;
        for (int i = 1; i <= list.count(); ++i)
            out.append(list.item(i)->tag());
        return out;
    }
    // Clearing the selected item first drops what a fill has selected. The rows are then added one
    // by one, which allows several at once. Row numbers start at 1.
    void selectRows(ListView& list, const QList<int>& rows) {
        list.setSelectedItem(nullptr);
        for (int row : rows)
            list.item(row)->setSelected(true);
    }
    // The tool bar's message buttons: enabled state and caption, from button 3 to 7.
    QStringList messageButtons() const {
        // An enabled Delete button reads "1:Delete", and a disabled button without caption reads
        // "0:".
        QStringList out;
        for (int number = 3; number <= 7; ++number) {
            const auto* button = w.Toolbar1.button(number);
            out.append(QStringLiteral("%1:%2").arg(button->enabled()).arg(button->caption()));
        }
        return out;
    }

    QString folder;
    FakeClock clock; // 14 March 2026
    FakeEventPump pump;
    // Declared after the doubles they install, so they are destroyed first and no service is left
    // pointing at a double that is gone. These members also go before the base class, and with it
    // the window, is torn down.
    platform::ScopedService<platform::Clock> clockInstalled{clock};
    platform::ScopedService<platform::EventPump> pumpInstalled{pump};
};

// Three names for the same fixture, which group the tests by filling, deleting and purging.
class MessageListFillInWindow : public MessageListWindow {};
class DeleteMessagesInWindow : public MessageListWindow {};
class PurgeInWindow : public MessageListWindow {};

} // namespace

TEST_F(MessageListFillInWindow, FixtureProfileFillsBothListsWithTheirRows) {
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    w.ShowList("Mail Out");

    EXPECT_EQ(captions(w.ListView2),
              QStringList({" (forwarded)", " (unmatched)", " (auto response sent)"}));
    EXPECT_EQ(
        captions(w.ListView1),
        QStringList({" (outbox: forwarded)", " (outbox: autoresponder)", " (drafts)", " (sent)"}));
    // Rows count from 1, so this is the second message. text() is the first column and subItem(n)
    // stands in column n + 1.
    const ListItem& report = *w.ListView2.item(2);
    EXPECT_EQ(report.tag(), "in2");
    EXPECT_EQ(report.smallIcon(), "alert");
    EXPECT_EQ(report.subItem(1), "report.pdf; chart.gif");
    EXPECT_EQ(report.subItemIcon(1), "clip");
    EXPECT_EQ(report.subItemTag(1), ".txt");
    EXPECT_EQ(report.subItem(2), "anna@example.test");
    EXPECT_EQ(report.subItemTag(2), "anna@example.test");
    EXPECT_EQ(report.subItem(3), "sender2@example.test");
    EXPECT_EQ(report.subItem(4), "Report");
    EXPECT_EQ(report.subItem(5), "Tue, 3 Mar 2026 11:00:00 +0100");
    // The arrival key, which stands in column 7. That column has width 0, so the key serves
    // sorting without being seen.
    EXPECT_EQ(report.subItem(6), "10002");
    const ListItem& forward = *w.ListView1.item(1);
    EXPECT_EQ(forward.subItem(2), "carol@example.test   (using account: anna@example.test)");
    EXPECT_EQ(forward.subItem(4), "Fw: Hello, world");
    EXPECT_EQ(forward.subItemTag(1), ".htm");
    EXPECT_EQ(w.ListView2.columnWidth(7), 0);

    // Mail In is on screen: its last row is selected and the message buttons are on.
    EXPECT_EQ(w.ListView2.selectedItem(), w.ListView2.item(3));
    // Only buttons 3 to 5 are compared here; the state of 6 and 7 is left open.
    EXPECT_EQ(messageButtons().mid(0, 3), QStringList({"1:Delete", "1:Reply", "1:Forward"}));
    EXPECT_EQ(w.StatusPanel.text(), "");
}

TEST_F(MessageListFillInWindow, RefillKeepsTheSelectedRowAndAnEmptyListShowsTheWelcomePage) {
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    // A fill selects the last row by itself, so the first one is chosen here. That way a kept
    // selection can be told from a newly made one.
    w.ListView2.setSelectedItem(w.ListView2.item(1));
    w.ShowList("Mail In");
    EXPECT_EQ(w.ListView2.selectedItem(), w.ListView2.item(1));

    program.write("profiles/MessageLists/MessageLists.mhd", "");
    w.ShowList("Mail In");
    EXPECT_EQ(w.ListView2.count(), 0);
    // With no message to act on, the five buttons lose their captions as well as their enabled
    // state.
    EXPECT_EQ(messageButtons(), QStringList({"0:", "0:", "0:", "0:", "0:"}));
    EXPECT_EQ(w.Viewer2->locationUrl(), program.path() + "/welcome.htm");
}

TEST_F(MessageListFillInWindow, RefillingMailOutLeavesWhatMailInShowsAlone) {
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    w.ShowList("Mail Out");
    // What Mail In's preview put on screen for its selected row.
    const QString page = folder + "/anna@example.test/in1.htm";
    w.Viewer2->navigate(page);
    for (int number = 3; number <= 7; ++number)
        w.EnableToolbarButton(number, number != 6);
    w.mnuAttachmentsTop.load(0, "report.pdf");
    const QStringList buttons = messageButtons();

    // An empty index and one with a single record take the refill through both outcomes, a list
    // without rows and a list with one. Neither may touch the viewer, the buttons or the
    // attachment menu while Mail In is on screen.
    for (const QByteArray& outbox : {QByteArray(), QByteArray("x,9,a,b,,,,html,S,D,,1,c\r\n")}) {
        program.write("profiles/MessageLists/MessageLists.mhe", outbox);
        w.ShowList("Mail Out");
        EXPECT_EQ(w.Viewer2->locationUrl(), page);
        EXPECT_EQ(messageButtons(), buttons);
        // Must hold before the next line takes element 0.
        ASSERT_EQ(w.mnuAttachmentsTop.indexes(), QList<int>({0}));
        EXPECT_EQ(w.mnuAttachmentsTop[0].caption(), "report.pdf");
    }
    EXPECT_EQ(w.ListView1.count(), 1);
    // The welcome page has gone to Mail Out's own viewer, and it is there even though the list has
    // a row after the second pass.
    EXPECT_EQ(w.Viewer1->locationUrl(), program.path() + "/welcome.htm");
}

TEST_F(MessageListFillInWindow, ArrivalKeysSortAsNumbersAndTheKeyColumnStaysHidden) {
    // Compared as text, these keys would come out as 100000, 10001, 99999, because the fifth digit
    // decides between the first two. Compared as numbers, 100000 is the last.
    for (const char* key : {"100000", "99999", "10001"}) {
        ListItem* row = w.ListView2.add();
        row->setSubItem(6, key);
    }
    w.ListView2.setSortKey(6);
    w.ListView2.setSorted(true);
    QStringList order;
    for (int i = 1; i <= 3; ++i)
        order.append(w.ListView2.item(i)->subItem(6));
    EXPECT_EQ(order, QStringList({"10001", "99999", "100000"}));

    // Widens the column as a user could by dragging, so that hiding it again is a real change.
    w.ListView2.setColumnWidth(7, 900);
    w.HideKeyColumn(w.ListView2);
    EXPECT_EQ(w.ListView2.columnWidth(7), 0);
}

TEST_F(MessageListFillInWindow, RowsAddedToASortedListTakeTheirPlace) {
    w.ShowList("Mail In");
    w.ListView2.setSortKey(6);
    // Descending by arrival key puts the newest message on top, so a new row belongs at the front
    // and not at the end.
    w.ListView2.setSortAscending(false);
    w.ListView2.setSorted(true);
    // Adds a row to the list alone; the index file does not get the record. That is why in9 is
    // gone again after the refill below, while the descending order stays.
    w.AddToList("in9,4,anna@example.test,z@z.test,,,,html,New,Fri,,8467,anna@example.test",
                "Mail In");
    EXPECT_EQ(ids(w.ListView2), QStringList({"in9", "in3", "in2", "in1"}));
    w.ShowList("Mail In"); // the user's order survives a refill
    EXPECT_EQ(ids(w.ListView2), QStringList({"in3", "in2", "in1"}));
}

// A refill after a pickup finds the list showing the index already: its rows stay the rows they
// were, with the selection, and only rows that show something else than their record are made
// anew, as a fresh fill would make them.
TEST_F(MessageListFillInWindow, ARefillRemakesOnlyTheRowsThatDifferFromTheirRecords) {
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    const QString received =
        "in9,4,anna@example.test,z@z.test,,,,html,New,Fri,,8467,anna@example.test";
    program.write("profiles/MessageLists/MessageLists.mhd", inbox() + received.toUtf8() + "\r\n");
    w.AddToList(received, "Mail In"); // as the pickup shows what it stored
    w.ListView2.setSelectedItem(w.ListView2.item(2));
    // Collects the addresses of the rows. Equal addresses mean that a row was kept, where equal
    // texts could also come from a new row. The old pointers are only compared after a refill and
    // never followed, as their rows may no longer exist.
    const auto rows = [&] {
        QList<const ListItem*> out;
        for (int i = 1; i <= w.ListView2.count(); ++i)
            out.append(w.ListView2.item(i));
        return out;
    };
    const auto keys = [&] {
        QList<qint64> out;
        for (int i = 1; i <= w.ListView2.count(); ++i)
            out.append(w.ListView2.item(i)->subItem(6).toLongLong());
        return out;
    };
    const QList<const ListItem*> before = rows();

    w.ShowList("Mail In");
    EXPECT_EQ(rows(), before);
    EXPECT_EQ(w.ListView2.selectedItem(), before[1]);
    EXPECT_EQ(w.ListView2.selectedItems().size(), 1);

    // A row that shows another caption than its record gives is made anew; the others stay.
    w.ListView2.item(4)->setText(" Deleted");
    w.ShowList("Mail In");
    // Row 4 is left out, as it is the one that had to be replaced.
    EXPECT_EQ(rows().mid(0, 3), before.mid(0, 3));
    EXPECT_EQ(w.ListView2.item(4)->text(), " (unmatched)");
    EXPECT_EQ(w.ListView2.selectedItem(), before[1]);

    // An index whose second record changed status and whose third went: the first row stays,
    // the rest are what their records give.
    QByteArray changed = inbox();
    // The second field is the status: 4 shows as " (unmatched)" and 2 as " (forwarded)".
    changed.replace("in2,4,", "in2,2,");
    // Cuts from the start of in3 up to the start of in9, so the whole record goes together with
    // its line break and no blank line stays behind.
    changed.replace(changed.indexOf("in3,"), changed.indexOf("in9,") - changed.indexOf("in3,"), "");
    program.write("profiles/MessageLists/MessageLists.mhd", changed);
    w.ShowList("Mail In");
    EXPECT_EQ(rows().first(), before.first());
    EXPECT_EQ(ids(w.ListView2), QStringList({"in1", "in2", "in9"}));
    EXPECT_EQ(captions(w.ListView2), QStringList({" (forwarded)", " (forwarded)", " (unmatched)"}));
    EXPECT_EQ(w.ListView2.item(2)->subItem(1), "report.pdf; chart.gif");
    EXPECT_EQ(w.ListView2.item(2)->subItemTag(1), ".txt");
    EXPECT_EQ(w.ListView2.item(3)->subItem(4), "New");
    // The row for in9 is new and the first one was kept, so equal colours show that a row made by
    // a refill looks like the others.
    EXPECT_EQ(w.ListView2.item(3)->foreColor(), w.ListView2.item(1)->foreColor());
    const QList<qint64> after = keys();
    // Sorted and without equal neighbours means strictly rising. Equal keys would leave the order
    // of two messages open when the list is sorted by arrival.
    EXPECT_TRUE(std::is_sorted(after.cbegin(), after.cend()) &&
                std::adjacent_find(after.cbegin(), after.cend()) == after.cend())
        << "arrival keys out of the index's order";
    // The selected message in2 had its row made anew, and the selection is on the new row.
    EXPECT_EQ(w.ListView2.selectedItem(), w.ListView2.item(2));
}

TEST_F(DeleteMessagesInWindow, WhileARunHoldsTheIndexDeleteMarksRowsUntilThePurge) {
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    const QByteArray before = inbox();
    selectRows(w.ListView2, {1, 3});

    // Stands for a pickup in progress. Delete must then leave the index file alone, and the rows
    // themselves remember what is to go.
    w.bBusy = true;
    int key = platform::controls::vbKeyDelete;
    w.ListView2_KeyDown(key, 0);

    EXPECT_EQ(inbox(), before);
    EXPECT_EQ(captions(w.ListView2), QStringList({" Deleted", " (unmatched)", " Deleted"}));
    EXPECT_EQ(w.ListView2.item(1)->smallIcon(), "deleted");
    EXPECT_EQ(w.ListView2.item(3)->foreColor(), QColor(0xAB, 0xAB, 0xAB));
    EXPECT_TRUE(w.hasPendingMarks("Mail In"));

    w.bBusy = false; // the pickup ends and purges; its incoming mail is kept for ever
    // With "Keep for ever" no message is old enough to go, so whatever the purge removes was
    // removed for its mark.
    w.PDelete[2].setValue(true);
    w.DeleteMessages("Mail In");
    EXPECT_EQ(inbox().count('\n'), 1);
    EXPECT_TRUE(inbox().startsWith("in2,"));
    // The files of a message go along with its record, in the folder of whichever account it
    // belongs to. The attachment of in2, which was not marked, must stay.
    EXPECT_FALSE(annaFiles().contains("in1.htm"));
    EXPECT_FALSE(QFile::exists(folder + "/bob@example.test/in3.htm"));
    EXPECT_TRUE(annaFiles().contains("in2report.pdf"));
    EXPECT_EQ(ids(w.ListView2), QStringList({"in2"}));
    EXPECT_FALSE(w.hasPendingMarks("Mail In"));
}

TEST_F(DeleteMessagesInWindow, TheToolbarDeleteRemovesTheSelectedMessageOfTheListOnScreen) {
    w.TabStrip1.select(kMailOutTab);
    w.ShowList("Mail Out");
    // Row 3 is the draft, whose file is draft1.htm.
    selectRows(w.ListView1, {3});
    w.Toolbar1.click(*w.Toolbar1.button("tbDelete"));
    EXPECT_FALSE(annaFiles().contains("draft1.htm"));
    // Here the file is gone at once, but the row stays in the list under the caption " Deleted".
    // The selection moves on to the row after it.
    EXPECT_EQ(w.ListView1.item(3)->text(), " Deleted");
    EXPECT_EQ(w.ListView1.selectedItem(), w.ListView1.item(4));
}

TEST_F(DeleteMessagesInWindow, FailedIndexRenameKeepsEveryFileAndTellsTheUser) {
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    selectRows(w.ListView2, {2});
    const QByteArray before = inbox();
    const QStringList files = annaFiles();
    FaultyFileSystem fs;
    // The new index takes the place of the old one by a rename. With that step failing, the files
    // must still be there, so they may go only after the index has been replaced. The other order
    // could leave records whose messages are gone.
    fs.failOn(FsOp::Rename);
    platform::ScopedService<platform::FileSystem> fsInstalled(fs);

    w.DeleteMessages("");

    EXPECT_EQ(inbox(), before);
    EXPECT_EQ(annaFiles(), files);
    // The row keeps its caption, so the list does not claim a deletion that never took place.
    EXPECT_EQ(w.ListView2.item(2)->text(), " (unmatched)");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains("no message was deleted"));
    // The window goes first: its preview's worker may still be reading through this file system.
    window.reset();
}

TEST_F(PurgeInWindow, TheKeepCopiesOptionsSetTheAgeLimit) {
    // Mail In records were written on days 8460, 8461 and 8463; today is 8467.
    const struct {
        int option; // PDelete element: 1 "For", 2 "Keep for ever"
        // With a limit of 6 and today at 8467, the three messages are 7, 6 and 4 days old. Only
        // in1 goes, and an age equal to the limit is kept. A limit of 0 removes all three, and for
        // "Keep for ever" the number does not count, even when it is 0.
        QString days;
        QStringList kept;
    } cases[] = {
        {1, "6", {"in2", "in3"}},
        {1, "0", {}},
        {2, "0", {"in1", "in2", "in3"}},
    };
    for (const auto& c : cases) {
        // The case before has deleted records and files, so each case starts again from a full
        // copy of the profile.
        program.copyFolder(fixturePath("profiles/MessageLists"), "profiles/MessageLists");
        w.PDelete[c.option].setValue(true);
        w.PCboDeleteDays[0].setText(c.days);
        w.DeleteMessages("Mail In");
        QStringList kept;
        for (const QByteArray& line : inbox().split('\n'))
            if (!line.isEmpty()) kept.append(QString::fromUtf8(line.split(',').first()));
        EXPECT_EQ(kept, c.kept) << c.option << " " << c.days.toStdString();
        // The rows must match the index, so the purge has to bring the list up to date as well as
        // the file.
        EXPECT_EQ(ids(w.ListView2), c.kept);
    }
}

TEST_F(MessageListFillInWindow, ARowAddedToASortedListOf100000LandsInItsPlaceWithoutASort) {
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines.append(QStringLiteral("m%1,4,anna@example.test,s@x.test,,,,html,S%1,D,,8467,"
                                    "anna@example.test")
                         .arg(i));
    ASSERT_TRUE(platform::writeLines(folder + "/MessageLists.mhd", lines));
    w.TabStrip1.select(kMailInTab);
    w.ShowList("Mail In");
    ASSERT_EQ(w.ListView2.count(), 100000);
    w.ListView2.setSortKey(6);
    w.ListView2.setSortAscending(false);
    w.ListView2.setSorted(true);
    // The last record has the highest arrival key and stands first, which confirms the sort before
    // the insertion is measured.
    ASSERT_EQ(w.ListView2.item(1)->tag(), "m99999");

    const QAbstractItemModel* model = w.ListView2.view()->model();
    // The spies start after the fill and the sort, so they count the signals of the one added row
    // and nothing else.
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(model, &QAbstractItemModel::layoutChanged);
    w.AddToList("new1,4,anna@example.test,z@z.test,,,,html,New,Fri,,8467,anna@example.test",
                "Mail In");
    EXPECT_EQ(w.ListView2.count(), 100001);
    EXPECT_EQ(w.ListView2.item(1)->tag(), "new1");
    EXPECT_EQ(w.ListView2.item(2)->tag(), "m99999");
    ASSERT_EQ(inserted.count(), 1);
    // The second and third arguments of rowsInserted are the first and last new row, counted from
    // 0 by the model. Both are 0, so a single row went in at the top.
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 0);
    // A sort of the whole model would announce itself by a reset or a change of layout. With
    // neither signal, the new row was put in its place directly, which keeps adding a message
    // cheap in a very long list.
    EXPECT_EQ(reset.count(), 0) << "no sort of the whole list";
    EXPECT_EQ(moved.count(), 0);
}
