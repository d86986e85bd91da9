// The whole pickup against a real dovecot: what it stores, what it leaves on the server, and
// that a pickup killed at any moment neither loses a message nor stores one twice.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "engine/ErrorLog.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "tests/engine/DovecotProfile.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <random>

using namespace testing_support;

namespace {

// The number n goes into the subject and into each body line, so a stored record can be matched to
// its delivery. The parameter lines sets only the size: the kill test asks for 40 so that a
// download lasts longer.
QByteArray message(const QString& user, int n, int lines = 3) {
    QByteArray text;
    for (int k = 0; k < lines; ++k)
        text += "Line " + QByteArray::number(k) + " of message " + QByteArray::number(n) + "\n";
    return "From: Bert <bert@y.org>\nTo: " + user.toUtf8() + "@x.org\nSubject: Note " +
           QByteArray::number(n) + "\nDate: Sat, 9 Mar 2024 14:00:00 +0000\n\n" + text;
}

// A program folder whose Default profile has one mailbox, `user`@x.org, on the shared dovecot.
class PickupRunDovecot : public testing::Test {
protected:
    // A failed assertion here keeps the test body from running. box.setUp() must come before the
    // copies, and the copies before setLeaveOnServer(), which builds its path and its line from
    // mailbox and user.
    void SetUp() override {
        ASSERT_TRUE(server.port()) << server.error().toStdString();
        box.setUp(host);
        profile = box.profile;
        user = box.user;
        mailbox = box.mailbox;
        setLeaveOnServer(false);
    }

    // Writes the account settings whole, so a test calls it again before collect() to change what
    // SetUp wrote. The fifth field is the leave flag, 1 to keep messages on the server and 0 to
    // remove them once stored.
    void setLeaveOnServer(bool leave, const QString& password = "pw") {
        program.write("profiles/Default/" + mailbox + "/comms.mhd",
                      QStringLiteral("127.0.0.1,%1,%2,s,%3,%4\r\n")
                          .arg(user, password)
                          .arg(leave ? 1 : 0)
                          .arg(server.port())
                          .toUtf8());
    }
    // The counter goes up before each use and is not reset between calls, so no number repeats
    // within a test: two calls of deliver(200) make notes 1 to 200 and then 201 to 400.
    void deliver(int count, int lines = 3) {
        for (int k = 0; k < count; ++k)
            server.deliver(user, message(user, ++delivered, lines));
    }
    // The old statuses go first, so what a test reads afterwards belongs to this pickup. The same
    // EngineState serves every call within a test.
    void collect(bool bAll = false) {
        host.statuses.clear();
        engine::CollectMailbox(host, state, mailbox, bAll);
    }
    // Reads the index from disk on each call, so it shows what was really written and not what the
    // engine holds in memory. A line that does not parse is left out and shows up as a missing
    // record.
    QList<store::MessageRecord> records() const {
        QList<store::MessageRecord> out;
        for (const QString& line : platform::readLines(store::InboxIndex(profile, "Default")))
            if (const auto record = store::MessageRecord::parse(line)) out.append(*record);
        return out;
    }
    QStringList subjects() const {
        QStringList out;
        for (const store::MessageRecord& record : records())
            out.append(record.Subject);
        return out;
    }
    // Both ends count: notes(1, 3) gives Note 1, Note 2 and Note 3.
    static QStringList notes(int first, int last) {
        QStringList out;
        for (int n = first; n <= last; ++n)
            out.append(QStringLiteral("Note %1").arg(n));
        return out;
    }

    DovecotServer& server = DovecotServer::shared();
    DovecotProfile box;
    // Refers into box, so box has to be declared before it.
    TempFolder& program = box.program;
    QString profile, user, mailbox;
    int delivered = 0;
    FakeDialogs dialogs;
    // Declared after the fake it installs: members are destroyed in reverse order, so the service
    // is released while the fake still exists.
    platform::ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeTextViewer viewer;
    platform::ScopedService<platform::TextViewer> useViewer{viewer};
    RecordingEngineHost host;
    engine::EngineState state;
};

} // namespace

TEST_F(PickupRunDovecot, ThreeMessagesStoredOnceWithRemovalOn) {
    deliver(3);
    collect();
    EXPECT_EQ(subjects(), notes(1, 3));
    EXPECT_EQ(host.downloadStatus(), "Download complete: 3 checked, 3 new messages downloaded");
    // The leave flag is 0, so what has been stored must be gone from the server.
    EXPECT_EQ(server.messageCount(user), 0);
    for (const store::MessageRecord& record : records()) {
        EXPECT_TRUE(QFile::exists(store::MessageBodyFile(profile, record)));
        EXPECT_TRUE(QFile::exists(store::MessageDataFile(profile, record)));
    }
    EXPECT_EQ(host.addedRows.size(), 3);

    // With the mailbox now empty the second run has nothing to check, and the three records must
    // stay as they were.
    collect();
    EXPECT_EQ(records().size(), 3);
    EXPECT_EQ(host.downloadStatus(), "Download complete: 0 checked, 0 new messages downloaded");
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(PickupRunDovecot, LeftOnTheServerTheSecondPickupStoresNone) {
    setLeaveOnServer(true);
    deliver(3);
    collect();
    collect();
    EXPECT_EQ(subjects(), notes(1, 3));
    // The messages are still listed, so all 3 are checked, but they are recognised as stored
    // already and none is new. After a pickup with removal the same line would say 0 checked.
    EXPECT_EQ(host.downloadStatus(), "Download complete: 3 checked, 0 new messages downloaded");
    EXPECT_EQ(server.messageCount(user), 3);
}

// Removal is on, so the limit applies to what remains: of 1 to 5 the first run takes 1 and 2 and
// leaves 3, the second takes 3 and 4 and leaves 1.
TEST_F(PickupRunDovecot, CollectFirstTwoOfFiveTakesTheNextTwoNextTime) {
    program.write("profiles/Default/" + mailbox + "ADV.prf",
                  "PCounter,1,True\r\nPTxtCollectFirst,0,2\r\n");
    deliver(5);
    collect();
    EXPECT_EQ(subjects(), notes(1, 2));
    EXPECT_EQ(server.messageCount(user), 3);
    collect();
    EXPECT_EQ(subjects(), notes(1, 4));
    EXPECT_EQ(server.messageCount(user), 1);
}

TEST_F(PickupRunDovecot, AWrongPasswordIsLoggedAndOfferedOnlyFromTheMenu) {
    // The clock is fixed because the log is compared byte for byte, date and time included.
    FakeClock clock(QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)));
    platform::ScopedService<platform::Clock> useClock(clock);
    setLeaveOnServer(false, "wrong");
    deliver(1);
    // The answer has to be queued before the pickup, which puts the question while it runs.
    dialogs.messageAnswers = {platform::vbNo};
    collect(false);

    // The date is formatted through QLocale here too, so the expected text follows the locale of
    // the machine.
    EXPECT_EQ(readBytes(engine::ErrorLogFile()),
              ("Errors recieving mail on Account - " + mailbox +
               " - date: " + QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat) +
               " 09:30:05\r\n\r\nConnection Error: Bad user name or password\r\n\r\n")
                  .toUtf8());
    EXPECT_EQ(host.lastStatus(), "Connection Error: Bad user name or password");
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith("Problems encountered during the send"));
    EXPECT_TRUE(viewer.viewed.isEmpty()) << "answered No";
    EXPECT_EQ(server.messageCount(user), 1);

    // The login fails again, but with bAll true the number of dialogs must stay at the 1 from the
    // first run.
    collect(true);
    EXPECT_EQ(dialogs.shown.size(), 1) << "a collect-all pass does not ask";
    EXPECT_TRUE(QFile::exists(engine::ErrorLogFile()));
}

TEST_F(PickupRunDovecot, APickupKilledAtAnyMomentLosesNothingAndStoresNothingTwice) {
    // The seed is printed with a failure so that the same numbers can be drawn again; the timing
    // of the processes still differs from run to run.
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    const QString index = store::InboxIndex(profile, "Default");
    const QString output = program.file("child.out");
    int killedMidway = 0;
    for (int round = 1; round <= 5; ++round) {
        deliver(200, 40);
        // Killed once the index holds a random number of this round's records, a random few
        // milliseconds later: at a connect, in a download, between the files and the record,
        // in the sync or at the QUIT.
        const int before = int(platform::readLines(index).size());
        // Both ends are possible. With 0 the wait below ends at once and the kill falls near the
        // start; with 200 every record is written and only the end of the session is left. If the
        // index had 200 lines before and 57 is drawn, the wait is for 257.
        const int stored = std::uniform_int_distribution<int>(0, 200)(random);
        const int delayMs = std::uniform_int_distribution<int>(0, 5)(random);
        ChildProcess child;
        ASSERT_TRUE(child.start(PICKUP_CHILD, {program.path(), mailbox}, output));
        QElapsedTimer waited;
        waited.start();
        // Ends when the child exits, when the index is long enough, or after 30 seconds, so a
        // child that hangs cannot hold up the test for ever.
        while (child.running() && platform::readLines(index).size() < before + stored &&
               waited.elapsed() < 30000)
            QThread::usleep(200);
        QThread::msleep(delayMs);
        if (child.signal(SIGKILL)) ++killedMidway;
        // The killed process must be gone before the next pickup starts, or two would work on the
        // same mailbox and index.
        child.wait();
        // Then picked up to the end.
        ASSERT_EQ(ChildProcess::run(PICKUP_CHILD, {program.path(), mailbox}, output), 0)
            << readBytes(output).toStdString();
        // The finishing run must also remove messages that the killed one had stored but not yet
        // deleted. The next round thus starts from an empty mailbox.
        ASSERT_EQ(server.messageCount(user), 0) << "round " << round;
    }
    // One round of the five may miss, since a child can finish before the signal when the number
    // drawn is close to 200.
    EXPECT_GE(killedMidway, 4) << "the kills must land inside the pickups";

    // Five rounds of 200 make 1000 messages. Counting by Id finds a record written twice; the
    // subjects below also find a message stored under two different Ids, or one that was lost.
    QHash<QString, int> perId;
    for (const store::MessageRecord& record : records())
        ++perId[record.Id];
    EXPECT_EQ(perId.size(), 1000);
    for (auto it = perId.cbegin(); it != perId.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // Both lists are sorted as text, where Note 10 comes before Note 2, so the comparison does not
    // depend on the order of storing.
    QStringList all = subjects();
    std::sort(all.begin(), all.end());
    QStringList expected = notes(1, 1000);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}
