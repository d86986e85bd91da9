// The pickup of one mailbox as a whole, on the fake POP3 session: its endings, what it leaves on
// the server and in the profile, its error log, and the run guard it holds.
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/CollectMailbox.h"
#include "engine/EngineState.h"
#include "engine/ErrorLog.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeEventPump.h"
#include "tests/support/FakeOnline.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using namespace testing_support;

namespace {

const QString kMailbox = "ann@x.org";

// The number appears only in the subject and the body; sender, date and the other headers are the
// same for every message, so the uid has to tell them apart.
QByteArray message(int n) {
    return "From: Bert <bert@y.org>\r\nTo: ann@x.org\r\nSubject: Note " + QByteArray::number(n) +
           "\r\nDate: Sat, 9 Mar 2024 14:00:00 +0000\r\n\r\nText of note " + QByteArray::number(n) +
           "\r\n";
}

// A program folder with the Default profile and one mailbox on the fake server.
class PickupRun : public testing::Test {
protected:
    // All members are built before this body runs, so the temporary folder and the services
    // already stand when paths are set. The profile path is worked out once and handed to the
    // host, because the pickup is told its profile through the host.
    PickupRun() {
        core::setProgramFolder(program.path());
        profile = core::ProfileFolder(program.path(), "Default");
        host.profileDir = profile;
        host.mailboxes = QStringList{kMailbox};
        QDir().mkpath(profile);
        // The last field decides what happens on the server: with 0 a stored message is removed,
        // with 1 it stays. Tests that need another mailbox setup write this file again.
        program.write("profiles/Default/" + kMailbox + "/comms.mhd", "pop.x.org,ann,pw,s,0\r\n");
    }
    // The program folder is a setting outside the fixture, so it is cleared here; otherwise the
    // next test would start with the path of this one.
    ~PickupRun() override { core::setProgramFolder({}); }

    // How often the pickups went on to the outbox send: the send says so first thing.
    int outboxRuns() const { return outboxRunCount; }

    // Delivers `count` new messages, numbered on from the last ones delivered.
    void addMessages(int count) {
        // `delivered` keeps rising across calls, so a uid is not used twice: addMessages(3)
        // followed by addMessages(1) ends with uid-4. A test that wants uid-1 again must reset the
        // counter and empty the server.
        for (int k = 0; k < count; ++k) {
            ++delivered;
            server.addMessage(message(delivered), QStringLiteral("uid-%1").arg(delivered));
        }
    }
    // The options file lies beside the mailbox folder, not in it: its name is the mailbox name
    // with ADV.prf added. Each line holds an option's name, its index and its value.
    void setOptions(const QByteArray& lines) {
        program.write("profiles/Default/" + kMailbox + "ADV.prf", lines);
    }
    int outboxRunCount = 0;
    // The statuses are cleared first, so the filter below counts only this pickup's outbox line.
    // Events and added rows are not cleared; a test that compares those resets them itself.
    void collect(bool bAll = false) {
        host.statuses.clear();
        CollectMailbox(host, state, kMailbox, bAll);
        outboxRunCount +=
            int(host.statuses.filter(QRegularExpression("^Checking outbox for account ")).size());
    }

    // The first comma-separated field of each index line is the message id. The server's "uid-1"
    // shows up here as "uid1", without the hyphen.
    QStringList inboxIds() const {
        QStringList ids;
        for (const QString& line : platform::readLines(store::InboxIndex(profile, "Default")))
            ids.append(line.section(u',', 0, 0));
        return ids;
    }
    // Each message stored in these tests has one .htm page, so this count checks the files on disk
    // independently of the index.
    int pagesStored() const {
        return int(
            QDir(store::MailboxFolder(profile, kMailbox)).entryList({"*.htm"}, QDir::Files).size());
    }
    QByteArray errorLog() const { return readBytes(ErrorLogFile()); }
    // Built from the fake clock's fixed date and the locale's short format, so the expectation
    // holds under any locale the tests run in.
    QString logHeading() const {
        return "Errors recieving mail on Account - " + kMailbox +
               " - date: " + QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat) +
               " 09:30:00\r\n\r\n";
    }

    TempFolder program;
    QString profile;
    int delivered = 0;
    // Members are destroyed in reverse order. Each fake therefore comes before the ScopedService
    // that refers to it, and the server before its factory; swapping a pair would leave a
    // reference to an object already gone.
    FakePop3Server server;
    FakePop3Factory factory{server};
    ScopedService<platform::pop3::Pop3SessionFactory> useFactory{factory};
    FakeDialogs dialogs;
    ScopedService<platform::Dialogs> useDialogs{dialogs};
    FakeEventPump pump;
    ScopedService<platform::EventPump> usePump{pump};
    FakeOnline online;
    ScopedService<platform::Online> useOnline{online};
    FakeTextViewer viewer;
    ScopedService<platform::TextViewer> useViewer{viewer};
    FakeClock clock; // 14 March 2026, 09:30
    ScopedService<platform::Clock> useClock{clock};
    RecordingEngineHost host;
    EngineState state;
};

} // namespace

TEST_F(PickupRun, StoresEveryMessageOnceWithRemovalOnAndLeftOnTheServer) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left on the server" : "removal on");
        // Server, numbering and profile all start afresh, so the second pass meets the same three
        // uids with nothing stored. The engine state and the host are carried over on purpose-free
        // terms: they must not affect the result.
        server.messages.clear();
        delivered = 0;
        QDir(profile).removeRecursively();
        // Removing the profile folder took the mailbox file with it, so it has to be written again
        // before the pickup.
        program.write("profiles/Default/" + kMailbox + "/comms.mhd",
                      leave ? "pop.x.org,ann,pw,s,1\r\n" : "pop.x.org,ann,pw,s,0\r\n");
        addMessages(3);

        collect();
        EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2", "uid3"}));
        EXPECT_EQ(pagesStored(), 3);
        EXPECT_EQ(server.messages.size(), leave ? 3 : 0);
        EXPECT_EQ(host.downloadStatus(), "Download complete: 3 checked, 3 new messages downloaded");
        EXPECT_EQ(host.addedRows.size(), 3);

        // The second pickup tells the two modes apart. With removal on, the server is empty and
        // nothing is checked; with messages left there, all three are checked again, recognised as
        // stored and not downloaded.
        collect();
        EXPECT_EQ(inboxIds().size(), 3) << "nothing stored twice";
        EXPECT_EQ(server.messages.size(), leave ? 3 : 0);
        EXPECT_EQ(host.downloadStatus(),
                  leave ? "Download complete: 3 checked, 0 new messages downloaded"
                        : "Download complete: 0 checked, 0 new messages downloaded");
        // After the run the guard, the busy flag and the session must all be released, or the next
        // pickup could not start from a clean state.
        EXPECT_FALSE(state.runGuard.isHeld());
        EXPECT_FALSE(state.bBusy);
        EXPECT_FALSE(state.POP3);
        EXPECT_EQ(server.sessionsAlive, 0);
        EXPECT_TRUE(dialogs.shown.isEmpty());
        // collect() does not clear the rows, so without this the second pass would count 6 instead
        // of 3.
        host.addedRows.clear();
    }
    // Two passes of two pickups each: even a pickup that finds nothing new goes on to the outbox
    // send.
    EXPECT_EQ(outboxRuns(), 4);
}

TEST_F(PickupRun, CollectFirstStopsAfterThatManyStoredMessages) {
    // The first line switches the limit on, the second sets it to 2.
    setOptions("PCounter,1,True\r\nPTxtCollectFirst,0,2\r\n");
    addMessages(5);
    collect();
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2"}));
    EXPECT_EQ(server.messages.size(), 3);
    EXPECT_EQ(host.downloadStatus(), "Download complete: 2 checked, 2 new messages downloaded");
    EXPECT_EQ(outboxRuns(), 1);

    // The limit counts afresh in each pickup, so the server goes from 5 messages to 3 and then to
    // 1.
    collect();
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2", "uid3", "uid4"}));
    EXPECT_EQ(server.messages.size(), 1);
}

TEST_F(PickupRun, AFailedSyncRemovesNothingAndTheNextPickupFinishesTheJob) {
    addMessages(3);
    {
        // The faulty file system lives only in this block; the second pickup below writes through
        // the normal one again.
        FaultyFileSystem fs;
        fs.failOn(FsOp::Sync);
        ScopedService<platform::FileSystem> useFs(fs);
        collect(true);
    }
    // The index lines can be read back, yet without a successful sync they are not certain to
    // survive, so the server's copies must stay. A POP3 server carries out deletions only at QUIT,
    // which is why no Disconnect may be seen.
    EXPECT_EQ(inboxIds().size(), 3);
    EXPECT_EQ(server.messages.size(), 3) << "no QUIT after a failed sync";
    EXPECT_FALSE(server.calls.contains("Disconnect"));
    EXPECT_TRUE(errorLog().contains("Storage Error: the messages could not be written"));

    // All three uids are already in the index, so nothing is downloaded again; this pickup only
    // removes them from the server.
    collect(true);
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2", "uid3"}));
    EXPECT_TRUE(server.messages.isEmpty());
    EXPECT_EQ(host.downloadStatus(), "Download complete: 3 checked, 0 new messages downloaded");
    EXPECT_FALSE(QFile::exists(ErrorLogFile())) << "each pickup starts a new log";
}

TEST_F(PickupRun, AFailedLoginIsLoggedAndOfferedOnlyFromTheMenu) {
    server.connectResult = platform::pop3::MailBadLogin;
    // The exact comparison below fails if any of this older text is still in the log.
    program.write("mail_errors.txt", "an older run's log\r\n");
    dialogs.messageAnswers = {platform::vbYes};
    collect(false);

    EXPECT_EQ(errorLog(), (logHeading() + "Connection Error: Bad user name or password\r\n\r\n"));
    // An ASSERT, because the next lines read shown[0] and must not run on an empty list.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text, "Problems encountered during the send / receive operation."
                                     "\r\n\r\nWould you like to see the error log now?");
    EXPECT_EQ(dialogs.shown[0].style, platform::vbYesNo + platform::vbExclamation);
    EXPECT_EQ(viewer.viewed, QStringList{ErrorLogFile()});
    EXPECT_EQ(outboxRuns(), 0);
    EXPECT_FALSE(state.runGuard.isHeld());
    EXPECT_EQ(host.events.last(), "stop off");

    // The login fails again and is logged again, but the number of boxes stays at the 1 from the
    // menu pickup.
    collect(true);
    EXPECT_EQ(dialogs.shown.size(), 1) << "a collect-all pass does not ask";
    EXPECT_TRUE(errorLog().startsWith(logHeading().toUtf8()));
}

TEST_F(PickupRun, StopDuringTheThirdDownloadKeepsTwoAndSendsNothing) {
    addMessages(4);
    QString tempFolder;
    // Sets the stop flag from inside the session while bytes of message 3 arrive, so the pickup is
    // interrupted in mid-download and not between two messages.
    server.onEvent = [&](FakePop3Session& session, int, int, int kind) {
        tempFolder = session.TempFolder;
        if (kind == platform::pop3::StatusBytesOfMessage && state.nMessageNumber == 3)
            state.StopMail = true;
    };
    collect();
    // The interrupted message counts as checked but not as new: 3 checked, 2 stored.
    EXPECT_EQ(host.downloadStatus(), "Download complete: 3 checked, 2 new messages downloaded");
    EXPECT_TRUE(host.statuses.contains("Download Halted"));
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2"}));
    EXPECT_EQ(outboxRuns(), 0);
    EXPECT_TRUE(state.StopMail) << "kept until the next pickup's connect";
    EXPECT_EQ(tempFolder, program.path() + "/temp");
    EXPECT_FALSE(state.runGuard.isHeld());

    // Left in place, the callback would set the stop again as soon as another download ran as
    // number 3.
    server.onEvent = nullptr;
    collect();
    EXPECT_FALSE(state.StopMail);
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2", "uid3", "uid4"}));
    EXPECT_TRUE(server.messages.isEmpty());
    EXPECT_EQ(outboxRuns(), 1);
}

TEST_F(PickupRun, AFailedDownloadIsLoggedAndTheMessageStaysOnTheServer) {
    addMessages(3);
    // Index 1 is the second message, uid-2, which the log below calls message 2. The failure must
    // not end the loop: message 3 is still stored.
    server.messages[1].failWith = platform::pop3::MailMessageObjectFailed;
    collect(true);
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid3"}));
    ASSERT_EQ(server.messages.size(), 1);
    EXPECT_EQ(server.messages[0].uid, "uid-2");
    EXPECT_EQ(errorLog(),
              (logHeading() + "Download Error: message 2 could not be downloaded and was left on "
                              "the server - Error creating Message object\r\n\r\n"));
    EXPECT_EQ(host.downloadStatus(), "Download complete: 3 checked, 2 new messages downloaded");
}

// Either reason alone is enough for the purge; only the case with neither goes without.
TEST_F(PickupRun, MailInIsPurgedWhenCopiesAreKeptForDaysOrRowsWereMarked) {
    const struct {
        const char* name;
        QString keepForDays;
        bool marks;
        bool purged;
    } cases[] = {
        {"kept for ever, no marks", "False", false, false},
        {"kept for days", "True", false, true},
        {"rows marked during the run", "False", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.events.clear();
        host.setOption("PDelete", 1, c.keepForDays);
        host.pendingMarks = c.marks ? QStringList{"Mail In"} : QStringList{};
        // Starts as true so that the check below cannot pass by default: only a purge that ran
        // with the busy flag already cleared sets it to false.
        bool busyAtPurge = true;
        host.onPurge = [&](const QString&) { busyAtPurge = state.bBusy; };
        // Host, state and mailbox carry over between cases, so each case needs a new message of
        // its own to download.
        addMessages(1);
        collect();
        EXPECT_EQ(host.events.contains("purge Mail In"), c.purged);
        if (c.purged) {
            EXPECT_FALSE(busyAtPurge);
        }
    }
}

TEST_F(PickupRun, OfflineDialsAtTheStartAndHangsUpAtTheEndOfEveryEnding) {
    online.online = false;
    addMessages(1);
    collect(true);
    EXPECT_EQ(online.dials, 1);
    EXPECT_EQ(online.hangUps, 1);

    // The fake counts as online once a pickup has dialled, even after the hang-up, so the flag is
    // cleared to make this one dial too. The third pickup relies on the flag being left alone.
    online.online = false;
    server.connectResult = platform::pop3::MailConnectFailed;
    collect(true);
    EXPECT_EQ(online.dials, 2);
    EXPECT_EQ(online.hangUps, 2);

    // Online: no dial-up, nothing to hang up.
    collect(true);
    EXPECT_EQ(online.dials, 2);
    EXPECT_EQ(online.hangUps, 2);
}

TEST_F(PickupRun, APickupAskedForDuringARunIsRefusedWithAStatusText) {
    const QString refusal = "Please wait - mail is being collected";
    // From inside a session event of the running pickup.
    addMessages(2);
    // Only the first byte event starts the nested pickup; later events, including those of the
    // second message, pass through.
    int nested = 0;
    server.onEvent = [&](FakePop3Session&, int, int, int kind) {
        if (kind == platform::pop3::StatusBytesOfMessage && nested++ == 0)
            CollectMailbox(host, state, kMailbox, false);
    };
    collect();
    // The refused call made no session of its own, and the running pickup still stored both
    // messages.
    EXPECT_EQ(server.sessionsMade, 1);
    EXPECT_TRUE(host.statuses.contains(refusal));
    EXPECT_EQ(inboxIds().size(), 2);
    server.onEvent = nullptr;

    // Under the schedule question and under the password box.
    setOptions("PScheduleOn,1,True\r\n");
    // An empty schedule file has no line for today, so the mailbox is off schedule and the menu
    // pickup asks. The empty password field in the next file then brings up the password box.
    program.write("profiles/Default/" + kMailbox + "ADV2.csv", "");
    program.write("profiles/Default/" + kMailbox + "/comms.mhd", "pop.x.org,ann,,s,0\r\n");
    QStringList boxes;
    // Runs while a box is open. The statuses are cleared first so that the refusal must be the one
    // and only text the nested call shows.
    dialogs.onShow = [&](const FakeDialogs::Shown& box) {
        boxes.append(box.kind);
        host.statuses.clear();
        CollectMailbox(host, state, kMailbox, true);
        EXPECT_EQ(host.statuses, QStringList{refusal}) << box.kind.toStdString();
    };
    dialogs.messageAnswers = {platform::vbYes};
    dialogs.textAnswers = {"pw"};
    addMessages(1);
    collect();
    EXPECT_EQ(inboxIds().size(), 3);
    // One session for each of the two accepted pickups, none for the refused ones.
    EXPECT_EQ(server.sessionsMade, 2);
    EXPECT_FALSE(state.runGuard.isHeld());
    // Proves that the callback really ran under the password box; its own checks would be silently
    // skipped otherwise.
    EXPECT_TRUE(boxes.contains("password"));
}

TEST_F(PickupRun, InACollectAllPassThePickupRunsUnderThePassesClaim) {
    addMessages(1);
    {
        // The pass holds the guard, so the pickup is handed the claim instead of taking one. The
        // claim ends with this block, which is what frees the guard.
        const RunGuard::Claim pass = state.runGuard.tryClaim(RunKind::CollectAll, host);
        CollectMailbox(host, state, kMailbox, true, &pass);
        EXPECT_EQ(inboxIds().size(), 1);
        EXPECT_EQ(state.runGuard.holder(), RunKind::CollectAll) << "the pass still holds it";
    }
    EXPECT_FALSE(state.runGuard.isHeld());
}

TEST_F(PickupRun, TheProgressWindowAndTheGuidesTimerFollowTheRunOnEveryEnding) {
    host.setOption("PShowProgress", 0, "1");
    state.bWelcome2 = true;
    addMessages(1);
    // The failing connect comes last, because the error text checked after the loop is the one it
    // leaves behind.
    for (const int connectResult : {0, int(platform::pop3::MailConnectFailed)}) {
        SCOPED_TRACE(connectResult);
        server.connectResult = connectResult;
        host.events.clear();
        collect(true);
        QStringList expected{"show progress", "stop on", "stop off", "close later",
                             "welcome timer"};
        // A pickup that got as far as its outbox send ends that send with the Mail Out purge.
        if (connectResult == 0) expected.insert(2, "purge Mail Out");
        EXPECT_EQ(host.events, expected);
    }
    EXPECT_EQ(state.sWelcomeError, "Connection Error on account ann@x.org: Error connecting to "
                                   "host");

    // The connect still fails here, so no outbox purge is expected; with the window and the guide
    // off, only the stop events remain.
    host.setOption("PShowProgress", 0, "0");
    state.bWelcome2 = false;
    host.events.clear();
    collect(true);
    EXPECT_EQ(host.events, QStringList({"stop on", "stop off"}));
}

TEST_F(PickupRun, ThePickupAppliesTheMailboxFilters) {
    program.write("profiles/Default/" + kMailbox + "/comms.mhd", "pop.x.org,ann,pw,s,1\r\n");
    host.filters.push_back({true, "Tidy", ",,,,,1,True", kMailbox, kMailbox});
    // The rule file is found by the filter's name, so "Tidy" must be the same here and in the
    // filter above.
    platform::writeLines(core::ProfileFiles(profile, "Default").RuleFile("Tidy"),
                         {"True,For all messages,on"});
    addMessages(2);

    collect();
    EXPECT_EQ(inboxIds(), QStringList({"uid1", "uid2"}));
    EXPECT_TRUE(server.messages.isEmpty()) << "the filter removes what the mailbox leaves";
}
