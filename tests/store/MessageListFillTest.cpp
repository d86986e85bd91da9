/*
 * Checks which index records become rows, what each row holds, what stays selected after a refill
 * and what the window is told to do. Most tests build a MessageListProfile, fill a list with
 * ShowList, change the index file, the rows or the host's state, and fill again. Clearing the
 * host's call log in between leaves only the calls of the later fill to compare. The row and
 * filter tables instead parse lines written in the test and need no list. Each profile works on
 * its own copied folder, so no test depends on another.
 */
#include "store/MessageListRow.h"
#include "store/MessageViewFilter.h"
#include "tests/store/MessageListProfile.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace store;
using namespace testing_support;

namespace {

// Looked up in the status table, so the Mail In expectations follow a changed caption, while the
// Mail Out ones are spelled out.
QString caption(MessageStatus status) {
    return statusInfo(status).caption;
}

} // namespace

TEST(MessageListFill, FixtureProfileShowsEveryRecordWithItsStatusCaption) {
    MessageListProfile p;
    p.showBoth();

    EXPECT_EQ(p.mailIn.ids(), QStringList({"in1", "in2", "in3"}))
        << "the 12-field line shows no row";
    EXPECT_EQ(p.mailIn.captions(), QStringList({caption(MessageStatus::StatusForwarded),
                                                caption(MessageStatus::StatusUnmatched),
                                                caption(MessageStatus::StatusAutoResponseSent)}));
    EXPECT_EQ(p.mailOut.ids(), QStringList({"1fwin1", "1auin3", "draft1", "sent1"}));
    EXPECT_EQ(p.mailOut.captions(), QStringList({" (outbox: forwarded)", " (outbox: autoresponder)",
                                                 " (drafts)", " (sent)"}));
    EXPECT_EQ(p.mailIn.rows[1].row.icon, "alert");
    EXPECT_EQ(p.mailOut.rows[3].row.icon, "sent");
    // showBoth() fills each list once, and each list counts its own brackets.
    EXPECT_EQ(p.mailIn.fills, 1);
    EXPECT_EQ(p.mailIn.rowsAddedOutsideFill, 0) << "a refill adds its rows in one batch";
    EXPECT_TRUE(p.host.calls.contains("status:Reading Inbox Data..."));
    EXPECT_TRUE(p.host.calls.contains("status:Reading Outbox Data..."));
    // An empty text is the last status sent, so no "Reading..." message is left standing after the
    // fill.
    EXPECT_EQ(p.host.calls.last(), "status:");
    EXPECT_EQ(p.pump.pumps, 2) << "each refill lets the window breathe once before reading";
}

TEST(MessageListFill, RowCarriesTheFieldsOfItsRecord) {
    // The lines hold, in order: Id, status, To, From, Reply-To, Cc, Bcc, format, subject, date,
    // attachments, day number, account. The To text gets the account added when the two differ, as
    // in the first case; where they match it stays plain. In the last case the stray comma makes
    // "10" the account, and so "10" is what the To text names.
    const struct {
        QString line;
        QString caption, icon, to, account, from, subject, date, attachments, extension;
        bool clip;
    } cases[] = {
        // Mail Out: sent through another mailbox than its recipient.
        {"x1,1,b@r.test,a@s.test,,,,html,Fw: Hi%2C you,Mon%2C 2 Mar,,10,a@s.test",
         " (outbox: forwarded)", "forwarded", "b@r.test   (using account: a@s.test)", "a@s.test",
         "a@s.test", "Fw: Hi, you", "Mon, 2 Mar", "", ".htm", false},
        // Mail In: To is its own mailbox.
        {"x2,4,a@s.test,c@d.test,,,,text,Report,Tue,a.txt; b.gif,10,a@s.test", " (unmatched)",
         "alert", "a@s.test", "a@s.test", "c@d.test", "Report", "Tue", "a.txt; b.gif", ".txt",
         true},
        // Empty format is a text message; a code outside the table has no caption and no icon.
        {"x3,42,a@s.test,,,,,,%2C,,,,a@s.test", "", "", "a@s.test", "a@s.test", "", ",", "", "",
         ".txt", false},
        // A 14th field: everything after the stray "," shifts, and the row shows what it reads.
        {"x4,2,a@s.test,c@d.test,,,,html,Hello,world,Wed,,10,a@s.test", " (forwarded)", "forwarded",
         "a@s.test   (using account: 10)", "10", "c@d.test", "Hello", "world", "Wed", ".htm", true},
    };
    for (const auto& c : cases) {
        // The dereference needs a parsed record, so every line in the table must have at least 13
        // fields.
        const MessageListRow row = MessageListRow::of(*MessageRecord::parse(c.line));
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(row.caption, c.caption);
        EXPECT_EQ(row.icon, c.icon);
        EXPECT_EQ(row.id, c.line.section(',', 0, 0));
        EXPECT_EQ(row.to, c.to);
        EXPECT_EQ(row.account, c.account);
        EXPECT_EQ(row.from, c.from);
        EXPECT_EQ(row.subject, c.subject);
        EXPECT_EQ(row.date, c.date);
        EXPECT_EQ(row.attachments, c.attachments);
        // In these cases the clip is set exactly when the attachments field holds text, even the
        // shifted "Wed" of the last one.
        EXPECT_EQ(row.clip, c.clip);
        EXPECT_EQ(row.bodyExtension, c.extension);
        EXPECT_FALSE(row.marked);
    }
}

TEST(MessageListFill, ViewMenuHidesStatusGroupsAndMailboxes) {
    // Only the status code and the account vary, since these are what the filter is tested on.
    const auto line = [](int code, const QString& account) {
        return QStringLiteral("x,%1,t,f,,,,html,s,d,,1,%2").arg(code).arg(account);
    };
    // Newly set accounts start out checked, as the first case shows. The variants are copied after
    // setAccounts(), so index 0 is "A" in each of them.
    MessageViewFilter all;
    all.setAccounts({"A", "B"});
    MessageViewFilter noSent = all;
    noSent.setGroupChecked(StatusView::Sent, false);
    MessageViewFilter noA = all;
    noA.setAccountChecked(0, false);
    MessageViewFilter onlyDeletedKinds;
    for (StatusView v : {StatusView::Sent, StatusView::Outbox, StatusView::Forwarded,
                         StatusView::Unmatched, StatusView::Drafts})
        onlyDeletedKinds.setGroupChecked(v, false);

    const struct {
        const MessageViewFilter* filter;
        QList<int> shownCodes;
        QString account;
    } cases[] = {
        {&all, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "A"},
        {&noSent, {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13}, "A"},
        {&onlyDeletedKinds, {3, 7, 8, 12, 13}, "A"},
        {&noA, {}, "A"},
        {&noA, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "B"},
        {&noA, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "gone@deleted.test"},
    };
    for (const auto& c : cases) {
        QList<int> shown;
        // Runs one past 12, the last code in the status table, to cover an unknown one.
        for (int code = 0; code <= 13; ++code)
            if (c.filter->shows(*MessageRecord::parse(line(code, c.account)))) shown.append(code);
        EXPECT_EQ(shown, c.shownCodes) << c.account.toStdString();
    }

    // Both lists read the filter at every fill.
    MessageListProfile p;
    // Hiding the Outbox group takes 1fwin1 and 1auin3 out of Mail Out. Unchecking account 1,
    // bob's, takes in3 out of Mail In.
    p.host.filter.setGroupChecked(StatusView::Outbox, false);
    p.host.filter.setAccounts({"anna@example.test", "bob@example.test"});
    p.host.filter.setAccountChecked(1, false);
    p.showBoth();
    EXPECT_EQ(p.mailIn.ids(), QStringList({"in1", "in2"}));
    EXPECT_EQ(p.mailOut.ids(), QStringList({"draft1", "sent1"}));
}

TEST(MessageListFill, ArrivalKeysNeverRepeatAndFollowArrivalOrder) {
    MessageListProfile p;
    p.showBoth();
    const auto keys = [&] {
        QList<qint64> out;
        for (const auto& r : p.mailIn.rows)
            out.append(r.row.arrivalKey);
        return out;
    };
    EXPECT_EQ(keys(), QList<qint64>({10001, 10002, 10003}));

    // A deletion takes a row out (a row marked during a run is removed), then a pickup adds one.
    p.deleteDuringARun({"in1"});
    p.mailIn.select({"in2"});
    p.lists.DeleteMessages("");
    ASSERT_EQ(p.mailIn.ids(), QStringList({"in2", "in3"}));
    p.lists.AddToList("in4,4,anna@example.test,z@z.test,,,,html,New,Fri,,8467,anna@example.test",
                      "Mail In");

    ASSERT_EQ(p.mailIn.ids(), QStringList({"in2", "in3", "in4"}));
    const QList<qint64> after = keys();
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end())) << "keys follow arrival order";
    EXPECT_EQ(QSet<qint64>(after.begin(), after.end()).size(), after.size());
    // The key comes from the last one given, not from the row count. Two rows were left before in4
    // arrived, so counting rows would have given 10003, which in3 already has.
    EXPECT_EQ(after.last(), 10004);

    // A refill numbers on from the last key: no key of the list is ever given twice.
    p.lists.ShowList("Mail In");
    // in4 was added to the list only and has no line in the index file, so the refill does not
    // bring it back.
    EXPECT_EQ(p.mailIn.ids(), QStringList({"in3"}));
    EXPECT_EQ(keys(), QList<qint64>({10005}));
    // Mail Out was filled once with four rows, 10001 to 10004; the refill and the pickup in Mail
    // In did not move its counter.
    EXPECT_EQ(p.lists.lastArrivalKey("Mail Out"), 10004) << "each list counts its own rows";
}

TEST(MessageListFill, AddToListOfAnotherListOrOfNoRecordAddsNothing) {
    MessageListProfile p;
    const QString line = "n1,9,a@b.test,anna@example.test,,,,html,S,D,,8467,anna@example.test";
    // "Mailboxes" names neither message list, so even a complete record is dropped.
    p.lists.AddToList(line, "Mailboxes");
    // Twelve fields, one short of a record, so nothing is added although the list name is right.
    p.lists.AddToList("n1,9,a,b,c,d,e,f,g,h,i,j", "Mail Out");
    EXPECT_EQ(p.mailIn.rowCount() + p.mailOut.rowCount(), 0);
    p.lists.AddToList(line, "Mail Out");
    EXPECT_EQ(p.mailOut.ids(), QStringList({"n1"}));
    EXPECT_EQ(p.mailOut.rowsAddedOutsideFill, 1);
}

TEST(MessageListFill, RefreshKeepsTheSelectedMessageOrShowsTheLastRow) {
    MessageListProfile p;
    p.showBoth();
    p.mailIn.select({"in2"});
    // Drops the calls of the first fill, so that the comparison below sees the refresh alone.
    p.host.calls.clear();

    p.lists.ShowList("Mail In");
    EXPECT_EQ(p.mailIn.selectedRows(), QList<int>({2}));
    // A click would load the preview again; its absence shows that the kept selection was restored
    // without one.
    EXPECT_EQ(p.host.screenCalls(), QStringList({"buttons:1"})) << "no preview reload";

    // The selected message is gone from the index: the last row is selected and shown.
    p.mailIn.rows[0].row.id = "gone";
    // Only the row was renamed, not the index, so the refill reads in1 again and finds no "gone"
    // to select.
    p.mailIn.select({"gone"});
    p.host.calls.clear();
    p.lists.ShowList("Mail In");
    EXPECT_EQ(p.mailIn.selectedRows(), QList<int>({3}));
    EXPECT_EQ(p.host.screenCalls(), QStringList({"buttons:1", "click:Mail In:3"}));
}

// The preview is not reloaded when the selection is kept: the row kept must be the message
// shown, not another mailbox's message of the same Id, which a Delete would then remove.
TEST(MessageListFill, RefreshKeepsTheSelectedMessageOfItsOwnMailbox) {
    MessageListProfile p;
    p.addBobsIn1();
    ASSERT_EQ(p.mailIn.ids(), QStringList({"in1", "in2", "in3", "in1"}));
    // Selected by number, because select({"in1"}) would mark rows 1 and 4 together.
    p.mailIn.selectRow(4);
    p.lists.ShowList("Mail In");
    // Matching on the Id alone would stop at row 1, which is anna's message.
    EXPECT_EQ(p.mailIn.selectedRows(), QList<int>({4}));
}

TEST(MessageListFill, EmptyListOrStartUpDisablesTheButtonsAndShowsTheWelcomePage) {
    const struct {
        bool empty;
        bool starting;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        MessageListProfile p;
        // An index that exists but is empty brings up the welcome page; a missing index, tested
        // next, does not.
        if (c.empty) p.dir.write("profiles/MessageLists/MessageLists.mhd", "");
        p.host.starting = c.starting;
        p.lists.ShowList("Mail In");
        EXPECT_EQ(p.host.screenCalls(), QStringList({"buttons:0", "welcome:Mail In"}));
        // During start-up the rows may be there, yet none is selected and no row is clicked.
        EXPECT_TRUE(p.mailIn.selectedRows().isEmpty());
    }
}

TEST(MessageListFill, MissingIndexEmptiesTheListAndLeavesTheScreenAlone) {
    MessageListProfile p;
    p.lists.ShowList("Mail In");
    ASSERT_EQ(p.mailIn.rowCount(), 3);
    // With no file to read, the old rows must still go, but the buttons and the preview get no
    // call.
    QFile::remove(p.inboxPath());
    p.host.calls.clear();
    p.lists.ShowList("Mail In");
    EXPECT_EQ(p.mailIn.rowCount(), 0);
    EXPECT_TRUE(p.host.screenCalls().isEmpty());
    EXPECT_EQ(p.host.calls.last(), "status:");
}

TEST(MessageListFill, RefreshDuringARunOrOfNoListOnlyClearsTheStatus) {
    MessageListProfile p;
    p.lists.ShowList("Mail In");
    p.host.calls.clear();
    // Emptied so that a refill that did run would show: the list would drop from three rows to
    // none.
    p.dir.write("profiles/MessageLists/MessageLists.mhd", "");

    p.host.running = true;
    p.lists.ShowList("Mail In");
    p.host.running = false;
    p.lists.ShowList("Filters");

    EXPECT_EQ(p.mailIn.rowCount(), 3) << "the rows stay until the next refresh";
    // Two refused calls leave two identical pairs. There is no "wait:1" and no "Reading" text, so
    // neither call got as far as starting a fill.
    EXPECT_EQ(p.host.calls, QStringList({"wait:0", "status:", "wait:0", "status:"}));
    // The one pump belongs to the first ShowList, before the run began.
    EXPECT_EQ(p.pump.pumps, 1);
}

TEST(MessageListFill, RefillOfTheListNotOnScreenLeavesTheScreenAlone) {
    enum Change { None, SelectedMessageGone, IndexEmptied };
    // With Mail In on screen, a refill of Mail Out must send neither button nor click calls. When
    // its selected message is gone the last row is still selected, but the preview goes to the
    // welcome page in place of a click.
    const struct {
        Change change;
        QStringList screenCalls; // Mail Out's own preview may go back to the welcome page
        QList<int> mailOutSelected;
    } cases[] = {
        {None, {}, {2}},
        {SelectedMessageGone, {"welcome:Mail Out"}, {3}},
        {IndexEmptied, {"welcome:Mail Out"}, {}},
    };
    for (const auto& c : cases) {
        MessageListProfile p;
        p.showBoth();
        p.mailIn.select({"in1"});
        p.mailOut.select({"1auin3"});
        // Renames 1auin3 and drops sent1, so the rows are 1fwin1, other and draft1. The selected
        // Id is no longer found, and row 3 is the last.
        if (c.change == SelectedMessageGone)
            p.dir.write(
                "profiles/MessageLists/MessageLists.mhe",
                p.outbox().replace("1auin3,", "other,").left(p.outbox().lastIndexOf("sent1")));
        if (c.change == IndexEmptied) p.dir.write("profiles/MessageLists/MessageLists.mhe", "");
        p.host.onScreen = "Mail In";
        p.host.calls.clear();

        p.lists.ShowList("Mail Out");

        EXPECT_EQ(p.host.screenCalls(), c.screenCalls) << c.change;
        // The two lists keep separate selections, so filling one must not touch the other's.
        EXPECT_EQ(p.mailIn.selectedRows(), QList<int>({1})) << c.change;
        EXPECT_EQ(p.mailOut.selectedRows(), c.mailOutSelected) << c.change;
    }
}

TEST(MessageListFill, HideKeyColumnCollapsesAWidenedKeyColumn) {
    MessageListProfile p;
    p.lists.HideKeyColumn(p.mailIn);
    EXPECT_TRUE(p.host.calls.isEmpty()) << "a hidden column needs no new layout";
    // Any width above 0 counts as widened; collapsing it asks for one new layout.
    p.mailIn.keyWidth = 600;
    p.lists.HideKeyColumn(p.mailIn);
    EXPECT_EQ(p.mailIn.keyWidth, 0);
    EXPECT_EQ(p.host.calls, QStringList({"arrange"}));
}
