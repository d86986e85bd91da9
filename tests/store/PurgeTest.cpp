/*
 * Checks what DeleteMessages removes from the index files and the message folder, against a fresh
 * profile in each test. A delete made while a run is on leaves a mark, and a later purge of that
 * same list, in the same profile, carries it out. The tests therefore set the run state, mark
 * rows, purge by list name, and then compare index Ids, stored files and the rows on screen.
 */
#include "tests/store/MessageListProfile.h"
#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace store;
using namespace testing_support;

namespace {

// A Mail Out index of one record a day from D-9 to D, of every kind, and an automatic reply with
// no day and a record waiting for removal.
QByteArray outboxByAge() {
    QByteArray index;
    // Indexed by age, so the code for d0 comes first though the loop writes d9 first. The kept
    // lists below follow the written order, oldest to newest.
    const char* codes[] = {"5", "9", "0", "1", "6", "10", "11", "12", "0", "5"};
    for (int age = 9; age >= 0; --age)
        index += QStringLiteral("d%1,%2,to@x.test,anna@example.test,,,,html,S,D,,%3,"
                                "anna@example.test\r\n")
                     .arg(age)
                     .arg(codes[age])
                     .arg(kToday - age)
                     .toUtf8();
    index += "noday,6,to@x.test,anna@example.test,,,,html,S,D,,,anna@example.test\r\n";
    // Goes in every case below, even with no day limit, so its code decides and not its age.
    index += "waiting,3,to@x.test,anna@example.test,,,,html,S,D,,8467,anna@example.test\r\n";
    return index;
}

} // namespace

TEST(Purge, KeepsRecordsForTheChosenNumberOfDaysButNeverDraftsOrUnsentMail) {
    // With 7 days, d7 is exactly at the limit and stays, while d8 (code 0) goes; d9 is older still
    // but its code 5 protects it. With 0 days the records coded 0, 10, 11 and 12 go, and those
    // coded 1, 5, 6 and 9 stay.
    const struct {
        std::optional<double> days;
        QStringList kept;
    } cases[] = {
        {7, {"d9", "d7", "d6", "d5", "d4", "d3", "d2", "d1", "d0", "noday"}},
        {0, {"d9", "d4", "d3", "d1", "d0", "noday"}},
        {std::nullopt, {"d9", "d8", "d7", "d6", "d5", "d4", "d3", "d2", "d1", "d0", "noday"}},
    };
    for (const auto& c : cases) {
        MessageListProfile p;
        p.dir.write("profiles/MessageLists/MessageLists.mhe", outboxByAge());
        for (const char* id : {"d8", "d7", "noday", "waiting"})
            p.dir.write(QStringLiteral("profiles/MessageLists/anna@example.test/%1.htm").arg(id),
                        "page");
        p.host.mailOutDays = c.days;

        p.lists.DeleteMessages("Mail Out");

        EXPECT_EQ(indexIds(p.outbox()), c.kept);
        const QStringList files = p.messageFiles("anna@example.test");
        for (const char* id : {"d8", "d7", "noday", "waiting"})
            EXPECT_EQ(files.contains(QString(id) + ".htm"), c.kept.contains(id)) << id;
        EXPECT_EQ(indexIds(p.inbox()).size(), 4) << "only the purged list changes";
    }
}

TEST(Purge, ADeleteDuringASendRunIsAppliedByThePurgeAtItsEnd) {
    MessageListProfile p;
    p.showBoth();
    p.host.onScreen = "Mail Out";
    p.host.running = true;
    p.mailOut.select({"draft1"});
    p.lists.DeleteMessages("");
    // The delete has left only a mark: all four records are still in the index.
    EXPECT_EQ(indexIds(p.outbox()).size(), 4);

    p.host.running = false; // the sender clears its flag, then purges Mail Out
    p.lists.DeleteMessages("Mail Out");

    EXPECT_EQ(indexIds(p.outbox()), QStringList({"1fwin1", "1auin3", "sent1"}));
    const QStringList files = p.messageFiles("anna@example.test");
    EXPECT_FALSE(files.contains("draft1.htm") || files.contains("draft1.txt") ||
                 files.contains("draft1.hre"));
    EXPECT_EQ(p.mailOut.ids(), QStringList({"1fwin1", "1auin3", "sent1"}));
    EXPECT_EQ(p.host.screenCalls().mid(p.host.screenCalls().size() - 2),
              QStringList({"buttons:1", "click:Mail Out:3"}))
        << "the refilled list on screen shows its last row";
}

TEST(Purge, MailInMarksFromASendRunWaitForTheNextMailInPurge) {
    MessageListProfile p;
    p.showBoth();
    p.deleteDuringARun({"in2"});        // during a send run
    p.lists.DeleteMessages("Mail Out"); // the send run's own purge

    // A refill in between keeps the mark on screen.
    p.lists.ShowList("Mail In");
    EXPECT_EQ(p.mailIn.captions(),
              QStringList({" (forwarded)", " Deleted", " (auto response sent)"}));
    // The index holds one record more than the three rows shown. That one goes in the Mail In
    // purge too, which is why two Ids remain below and not three.
    EXPECT_EQ(indexIds(p.inbox()).size(), 4);
    EXPECT_TRUE(p.lists.hasPendingMarks("Mail In"));

    // The next pickup starts its message loop, ends, and purges Mail In because marks wait.
    p.lists.DeleteMessages("Mail In");
    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in1", "in3"}));
    EXPECT_FALSE(p.messageFiles("anna@example.test").contains("in2report.pdf"));
}

TEST(Purge, PendingMarksBelongToTheProfileTheyWereMadeIn) {
    MessageListProfile p;
    p.showBoth();
    p.deleteDuringARun({"in1"});

    // Another profile holding a record of the same Id.
    const QString other = p.dir.copyFolder(fixturePath("profiles/MessageLists"), "profiles/Other");
    // The index file carries the profile's name, so the copy needs its own before the host
    // switches to it.
    QFile::rename(other + "/MessageLists.mhd", other + "/Other.mhd");
    p.host.folder = other;
    p.host.profile = "Other";
    EXPECT_FALSE(p.lists.hasPendingMarks("Mail In"));
    p.lists.ShowList("Mail In");
    EXPECT_EQ(p.mailIn.rows[0].row.caption, " (forwarded)");
    p.lists.DeleteMessages("Mail In");
    // Three Ids left of the four copied show that the purge did run here, and in1 among them that
    // the other profile's mark was not applied.
    EXPECT_EQ(indexIds(p.inbox()), QStringList({"in1", "in2", "in3"}));
}
