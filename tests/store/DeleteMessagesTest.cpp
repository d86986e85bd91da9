/*
 * These tests delete messages from the lists of a test profile and compare the index, the message
 * files and the rows on show. DeleteMessages("") takes the selected rows of the list on screen,
 * while a list name purges the rows marked during a run. Outside a run the index is rewritten
 * through a scratch file and a rename, and message files go only if that succeeds. During a run
 * rows are only marked, and the marks wait for a later call. Files that a remaining record still
 * owns must survive.
 */
#include "tests/store/MessageListProfile.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace store;
using namespace testing_support;

namespace {

const QStringList kIn1Files = {"in1.hre", "in1.htm", "in1.txt"};
const QStringList kIn2Files = {"in2.hre", "in2.htm", "in2.txt", "in2chart.gif", "in2report.pdf"};

// Works on its own copy of the list and keeps the order of the rest, so the result compares
// directly with a later folder listing. Names that are not in the list change nothing.
QStringList without(QStringList all, const QStringList& gone) {
    for (const QString& g : gone)
        all.removeAll(g);
    return all;
}

} // namespace

TEST(DeleteMessages, SelectedRowsLoseTheirRecordsAndFilesAndStayMarked) {
    MessageListProfile p;
    p.showBoth();
    const QStringList annaBefore = p.messageFiles("anna@example.test");
    p.mailIn.select({"in2"});

    p.lists.DeleteMessages("");

    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in1", "in3"}))
        << "the line of 12 fields is dropped too";
    EXPECT_EQ(p.messageFiles("anna@example.test"), without(annaBefore, kIn2Files));
    EXPECT_EQ(p.mailIn.ids(), QStringList({"in1", "in2", "in3"}))
        << "the row stays, marked, until the next refill";
    EXPECT_EQ(p.mailIn.rows[1].row.caption, " Deleted");
    EXPECT_EQ(p.mailIn.rows[1].row.icon, "deleted");
    EXPECT_TRUE(p.mailIn.rows[1].row.marked);
    // Selected rows count from 1, while the rows array counts from 0: in2 is rows[1] but row 2, so
    // the selection moves on to row 3.
    EXPECT_EQ(p.mailIn.selectedRows(), QList<int>({3}));
    // The scratch copy has become the index by a rename, so none is left over.
    EXPECT_FALSE(QFile::exists(p.host.folder + "/MessageLists.tmp"));
    EXPECT_TRUE(p.dialogs.shown.isEmpty());
    EXPECT_EQ(p.host.calls.last(), "wait:0");
}

// Deleted rows stay in the list, so row numbers do not shift. 1auin3 is row 2 and hands the
// selection to row 3; with several rows the lowest one on the list counts, and after row 4 it
// wraps to row 1.
TEST(DeleteMessages, SelectionMovesToTheRowAfterTheLastOneDeleted) {
    const struct {
        QStringList selected;
        QList<int> selectedAfter;
    } cases[] = {
        {{"sent1"}, {1}}, // the last row: back to the first
        {{"1auin3"}, {3}},
        {{"1fwin1", "draft1"}, {4}},
        {{"1auin3", "sent1"}, {1}},
    };
    for (const auto& c : cases) {
        MessageListProfile p;
        // An empty list name means the list on screen, so the tab has to be set before the
        // deletion.
        p.host.onScreen = "Mail Out";
        p.lists.ShowList("Mail Out");
        p.mailOut.select(c.selected);
        p.lists.DeleteMessages("");
        EXPECT_EQ(p.mailOut.selectedRows(), c.selectedAfter) << c.selected.join(' ').toStdString();
        // The index has lost the records although the list still shows all four rows.
        EXPECT_EQ(indexIds(p.outbox()).size(), 4 - c.selected.size());
    }
}

TEST(DeleteMessages, NothingHappensOnAnotherTabOrWithNoSelectedRow) {
    // With Filters on screen the row selected in Mail In must not count, and with Mail Out on
    // screen that list has no selection.
    for (const QString& tab : {QString("Filters"), QString("Mail Out")}) {
        MessageListProfile p;
        p.showBoth();
        p.mailIn.select({"in1"});
        p.mailOut.select({});
        p.host.onScreen = tab;
        const auto before = p.files();
        p.lists.DeleteMessages("");
        EXPECT_EQ(p.files(), before) << tab.toStdString();
        // The wait state is switched on and off again even when there is nothing to delete.
        EXPECT_EQ(p.host.calls.mid(p.host.calls.size() - 2), QStringList({"wait:1", "wait:0"}));
    }
}

TEST(DeleteMessages, DuringARunRowsAreOnlyMarkedUntilTheRunEnds) {
    MessageListProfile p;
    p.showBoth();
    const QByteArray indexBefore = p.inbox();
    const QStringList annaBefore = p.messageFiles("anna@example.test");
    const QStringList bobBefore = p.messageFiles("bob@example.test");
    // in1 belongs to anna and in3 to bob, so the later purge has to clean two mailbox folders.
    p.mailIn.select({"in1", "in3"});

    p.host.running = true;
    p.lists.DeleteMessages("");
    EXPECT_EQ(p.inbox(), indexBefore) << "the run holds the index: byte for byte as it was";
    EXPECT_EQ(p.messageFiles("anna@example.test"), annaBefore);
    EXPECT_EQ(p.mailIn.captions(), QStringList({" Deleted", " (unmatched)", " Deleted"}));
    EXPECT_TRUE(p.lists.hasPendingMarks("Mail In"));
    EXPECT_FALSE(p.lists.hasPendingMarks("Mail Out"));
    p.lists.DeleteMessages("Mail In");
    EXPECT_EQ(p.inbox(), indexBefore) << "a purge asked for during the run does nothing";

    // The pickup ends and purges Mail In.
    p.host.running = false;
    // The same call that did nothing during the run now works through the marks. Unlike a deletion
    // of selected rows it refills the list, so the marked rows disappear.
    p.lists.DeleteMessages("Mail In");
    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in2"}));
    EXPECT_EQ(p.messageFiles("anna@example.test"), without(annaBefore, kIn1Files));
    EXPECT_EQ(p.messageFiles("bob@example.test"),
              without(bobBefore, {"in3.hre", "in3.htm", "in3.txt"}));
    EXPECT_FALSE(p.lists.hasPendingMarks("Mail In"));
    EXPECT_EQ(p.mailIn.ids(), QStringList({"in2"})) << "the purge ends with a fresh list";
}

TEST(DeleteMessages, RowsMarkedDuringARunGoWithTheNextDeletionOfTheirList) {
    MessageListProfile p;
    p.showBoth();
    // Leaves in1 marked in the list but still present in the index.
    p.deleteDuringARun({"in1"});

    p.mailIn.select({"in3"});
    p.lists.DeleteMessages("");

    // Only in3 was selected, yet in1 leaves the index with it, because its mark was still waiting.
    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in2"}));
    EXPECT_EQ(p.mailIn.ids(), QStringList({"in2", "in3"})) << "the row marked in the run goes";
    EXPECT_EQ(p.mailIn.captions(), QStringList({" (unmatched)", " Deleted"}));
    EXPECT_FALSE(p.lists.hasPendingMarks("Mail In"));
}

TEST(DeleteMessages, FailedIndexRenameDeletesNothingAndTellsTheUser) {
    // Both ways to delete are tried: selected rows, and marks left from a run.
    for (bool marksFromARun : {false, true}) {
        MessageListProfile p;
        p.showBoth();
        if (marksFromARun)
            p.deleteDuringARun({"in1", "in2"});
        else
            p.mailIn.select({"in1", "in2"});
        // Taken after the marking and before the failure is set up, so any difference comes from
        // the failed deletion alone.
        const auto before = p.files();
        const QStringList captionsBefore = p.mailIn.captions();
        FaultyFileSystem fs;
        // The rename is the step that puts the new index in place. Were message files removed
        // before it, a failure here would leave records whose files are gone.
        fs.failOn(FsOp::Rename);
        platform::ScopedService<platform::FileSystem> useFs(fs);

        p.lists.DeleteMessages(marksFromARun ? "Mail In" : "");

        auto after = p.files();
        after.remove("MessageLists.tmp"); // the scratch copy stays beside the index
        EXPECT_EQ(after, before) << "index and every message file as they were";
        EXPECT_EQ(p.mailIn.captions(), captionsBefore);
        EXPECT_EQ(p.lists.hasPendingMarks("Mail In"), marksFromARun) << "marks wait for a retry";
        ASSERT_EQ(p.dialogs.shown.size(), 1);
        EXPECT_TRUE(p.dialogs.shown[0].text.contains("no message was deleted"));

        // Once the file system works again the same deletion goes through.
        fs.clearFailures();
        // Nothing is selected or marked again: the retry works from the selection or the marks
        // that the failed attempt left in place.
        p.lists.DeleteMessages(marksFromARun ? "Mail In" : "");
        EXPECT_EQ(indexIds(p.inbox()), QStringList({"in3"}));
    }
}

TEST(DeleteMessages, FilesOfAnotherRecordWithTheSameIdStay) {
    MessageListProfile p;
    // A second record of in1 in the same mailbox, waiting for removal: in1's files are shared.
    p.dir.write("profiles/MessageLists/MessageLists.mhd",
                p.inbox() + "in1,3,anna@example.test,q@q.test,,,,html,Old,D,,8400,"
                            "anna@example.test\r\n");
    p.lists.ShowList("Mail In");
    p.mailIn.select({"in2"});
    p.lists.DeleteMessages("");
    // Only one in1 is left: the added record, with 3 in its second field, drops out when the index
    // is rewritten. The files stay because the first in1 record still needs them.
    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in1", "in3"}));
    for (const QString& f : kIn1Files)
        EXPECT_TRUE(p.messageFiles("anna@example.test").contains(f)) << f.toStdString();
}

// Ids are unique within one mailbox only: two mailboxes may each hold a message "in1".
TEST(DeleteMessages, AMessageOfAnotherMailboxWithTheSameIdStays) {
    for (bool duringARun : {false, true}) {
        MessageListProfile p;
        // Bob gets files of the same names as anna's, so a deletion that looks at the Id alone
        // would hit the wrong folder.
        for (const char* file : {"in1.htm", "in1.hre"})
            p.dir.write(QStringLiteral("profiles/MessageLists/bob@example.test/") + file, "bob");
        p.addBobsIn1();
        ASSERT_EQ(p.mailIn.ids(), QStringList({"in1", "in2", "in3", "in1"}));
        p.host.running = duringARun;
        // Selecting by Id would not tell the two rows apart, so the row number is used.
        p.mailIn.selectRow(1); // anna's in1 only
        p.lists.DeleteMessages("");
        p.host.running = false;
        // After a run the mark has to carry the mailbox as well as the Id, or this purge would
        // take both records.
        if (duringARun) p.lists.DeleteMessages("Mail In");

        // The in1 at the end is bob's, which was added last.
        EXPECT_EQ(indexIds(p.inbox()), QStringList({"in2", "in3", "in1"})) << duringARun;
        EXPECT_TRUE(p.messageFiles("bob@example.test").contains("in1.htm")) << duringARun;
        EXPECT_FALSE(p.messageFiles("anna@example.test").contains("in1.htm")) << duringARun;
        if (!duringARun) {
            // Checked only without a run, since the purge refills the list and leaves no marked
            // row to look at.
            EXPECT_EQ(p.mailIn.captions(), QStringList({" Deleted", " (unmatched)",
                                                        " (auto response sent)", " (unmatched)"}));
        }
    }
}

// A stored file is the Id (its letters, digits and "_") followed by the attachment's name: "in"
// with "1.htm" names in1's page, and a record "in-2" (an odd writer's) owns in2's files.
TEST(DeleteMessages, AFileThatAKeptMessageOwnsStays) {
    // The record "in" lists 1.htm and x.pdf, which gives the stored names in1.htm and inx.pdf. The
    // first is also the page of in1, which is kept; the second belongs to "in" alone.
    MessageListProfile p;
    p.appendToInbox("in,4,anna@example.test,q@q.test,,,,html,Other,D,1.htm; x.pdf,8464,"
                    "anna@example.test");
    p.appendToInbox("in-2,4,anna@example.test,q@q.test,,,,html,Odd,D,,8464,anna@example.test");
    p.dir.write("profiles/MessageLists/anna@example.test/inx.pdf", "x");
    p.lists.ShowList("Mail In");
    p.mailIn.select({"in", "in2"});
    p.lists.DeleteMessages("");

    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in1", "in3", "in-2"}));
    const QStringList files = p.messageFiles("anna@example.test");
    EXPECT_TRUE(files.contains("in1.htm"));
    // in2 is deleted, but "in-2" without its hyphen gives the same file name, so the page still
    // has an owner.
    EXPECT_TRUE(files.contains("in2.htm"));
    EXPECT_FALSE(files.contains("inx.pdf"));
    EXPECT_FALSE(files.contains("in2report.pdf")) << "in-2 has no attachments";
}

namespace {

// Counts how the deletion looks for files of a mailbox folder.
class CountingFileSystem : public platform::RealFileSystem {
public:
    int probes = 0;
    int listings = 0;
    bool fileExists(const QString& path) override {
        // Mailbox folders are named by address, so the "@" picks out questions about message files
        // and leaves out those about the index.
        if (path.contains('@')) ++probes;
        return RealFileSystem::fileExists(path);
    }
    QStringList fileNames(const QString& folder) override {
        // Listings are counted for every folder, not just for mailboxes.
        ++listings;
        return RealFileSystem::fileNames(folder);
    }
};

} // namespace

// Many records of one mailbox: its folder is read once, and no name is asked about.
TEST(DeleteMessages, ALongDeletionReadsEachMailboxFolderOnce) {
    MessageListProfile p;
    QStringList ids;
    for (int i = 1; i <= 20; ++i) {
        // Ids m1 to m20 all start with "m", the Id of the record that is kept, so a match by
        // prefix alone would get the owners wrong.
        const QString id = QStringLiteral("m%1").arg(i);
        p.appendToInbox(QStringLiteral("%1,4,anna@example.test,q@q.test,,,,html,S,D,%2,8464,"
                                       "anna@example.test")
                            .arg(id, i == 7 ? "report.pdf" : "")
                            .toUtf8());
        ids.append(id);
    }
    // "m" with the attachment "1.htm" owns m1's page.
    p.appendToInbox("m,4,anna@example.test,q@q.test,,,,html,Kept,D,1.htm,8464,anna@example.test");
    const QString anna = "profiles/MessageLists/anna@example.test/";
    // m1.htm stays because the record "m" owns it, and m21.htm stays because no deleted record
    // does. The other four belong to m3, m7 and m20 and go.
    for (const char* name : {"m3.htm", "m3.txt", "m7report.pdf", "m1.htm", "m20.hre", "m21.htm"})
        p.dir.write(anna + name, "x");
    const QStringList annaBefore = p.messageFiles("anna@example.test");
    p.lists.ShowList("Mail In");
    p.mailIn.select(ids);

    // Installed after the list is shown, so that only the deletion is counted.
    CountingFileSystem fs;
    platform::ScopedService<platform::FileSystem> counted(fs);
    p.lists.DeleteMessages("");

    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in1", "in2", "in3", "m"}));
    EXPECT_EQ(p.messageFiles("anna@example.test"),
              without(annaBefore, {"m3.htm", "m3.txt", "m7report.pdf", "m20.hre"}));
    // Twenty records, one listing: the cost must follow the number of mailboxes, not the number of
    // messages.
    EXPECT_EQ(fs.listings, 1);
    EXPECT_EQ(fs.probes, 0);
}
