/*
 * Runs whole pickups against a fake POP3 server and checks what ends up in the profile folder, in
 * the inbox index and on the server. Mailbox::pickup connects, gives each message an id, skips
 * duplicates, stores the rest, syncs, and disconnects only if the sync worked; the disconnect is
 * what removes flagged messages. Files, server and options live on between pickups of one Mailbox,
 * so a test can pick up again and see what is recognised. Faults are injected through a file
 * system put in place for one scope, or through the server's messages.
 */
#include "engine/EngineState.h"
#include "engine/PickupRun.h"
#include "engine/StoreReceivedMessage.h"
#include "platform/TextFile.h"
#include "store/MessageData.h"
#include "store/MessagePaths.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using testing_support::FakePop3Server;
using testing_support::FakePop3Session;
using testing_support::FaultyFileSystem;
using testing_support::fixturePath;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::RecordingEngineHost;
using testing_support::TempFolder;

namespace {

// Also serves as the path on which creating the mailbox folder is made to fail.
const QString kMailbox = "ann@x.org";

QByteArray fixture(const QString& name) {
    return readBytes(fixturePath(name));
}

// What one pickup did.
struct Outcome {
    QList<StoreResult> results; // of the messages that were not duplicates, in order
    QStringList ids;            // the id of every message looked at
    QString errorText;
    long nNew = 0;
    long nChecked = 0;
    // False means that the session was dropped without a QUIT, so nothing was removed.
    bool synced = false;
};

// A profile with one mailbox on the fake server, picked up by the message loop as the pickup
// runs it: ids, duplicate test, storing, removal flags, the sync, then the QUIT.
struct Mailbox {
    TempFolder profile;
    FakePop3Server server;
    RecordingEngineHost host;
    // Declared after the server, so that a session still held here is destroyed before the server
    // it was made from.
    EngineState state;
    bool leaveOnServer = false;

    Mailbox() { host.profileDir = profile.path(); }

    QString index() const { return store::InboxIndex(profile.path(), "Default"); }
    QString folder() const { return store::MailboxFolder(profile.path(), kMailbox); }
    QStringList indexLines() const { return platform::readLines(index()); }

    // A failing ASSERT leaves only this method, not the test that called it.
    void add(const QString& fixtureName, const QString& uid) {
        ASSERT_TRUE(server.addMessageFile(fixturePath(fixtureName), uid));
    }

    // Each call starts a new PickupRun, so the counters, the error text and the ids known to the
    // run begin afresh. What an earlier pickup stored is known only through the index and the
    // files, as after a restart of the program.
    Outcome pickup() {
        host.statuses.clear();
        host.addedRows.clear();
        // A halted pickup leaves this set, and the next one would otherwise stop at once.
        state.StopMail = false;
        state.nMessageNumber = 0;
        PickupRun run;
        run.sMailbox = kMailbox;
        run.hInbox = index();
        run.nToday = 7000;
        run.bDeleteDefault = !leaveOnServer;
        state.POP3 = std::make_unique<FakePop3Session>(server);
        state.POP3->TempFolder = profile.file("temp");
        // Connect and DownloadHeaders come before the count and the loop, which work on the
        // downloaded list. They are checked with EXPECT because ASSERT cannot be used in a
        // function that returns a value.
        EXPECT_EQ(state.POP3->Connect(), 0);
        EXPECT_EQ(state.POP3->DownloadHeaders(), 0);

        Outcome outcome;
        // Must come before the first StartMessage, since the ids given in the loop depend on what
        // the index already holds for this mailbox.
        run.messageIds.beginLoop(run.hInbox, run.sMailbox);
        const int n = state.POP3->Messages.Count();
        for (int i = 1; i <= n; ++i) {
            // False for a duplicate: nothing is downloaded, but the code below still notes its id
            // and may flag it. That is how a message already stored gets removed from the server
            // later.
            if (StartMessage(run, host, state, i)) {
                outcome.results.append(StoreReceivedMessage(run, host, state, i));
                // Leaves before the flag below is set, so the message that was interrupted stays
                // on the server, and its id is not listed.
                if (outcome.results.last() == StoreResult::Halted) break;
            }
            outcome.ids.append(run.sMessageId);
            // This only marks the message. It leaves the server at the Disconnect, after its files
            // have been synced.
            if (run.bDeleteThis) run.oHeader->DeleteFromServer = true;
        }
        outcome.synced = SyncStoredMessages(run, host);
        // Without the sync the stored copies might not have reached the disk, so the session is
        // dropped without a QUIT and the server keeps every message.
        if (outcome.synced) state.POP3->Disconnect();
        state.POP3.reset();
        outcome.errorText = run.sErrorText;
        outcome.nNew = run.nNew;
        outcome.nChecked = run.nChecked;
        return outcome;
    }
};

// The error text ends each entry with CR LF; the status line shows the same words without it,
// hence the trimmed() in the checks.
const QString kStorageError =
    "Storage Error: message 1 could not be saved and was left on the server\r\n";

} // namespace

TEST(StoreReceived, PlainTextMessageGivesItsPageSideFileAndRecordExactly) {
    Mailbox box;
    box.add("received/plain.eml", "uid-1");
    const Outcome outcome = box.pickup();

    ASSERT_EQ(outcome.results, QList<StoreResult>{StoreResult::Stored});
    // The hyphen of the server id "uid-1" is dropped to make the id "uid1", which starts the name
    // of each file of the message. The attachment "xyz.txt" thus becomes "uid1xyz.txt".
    EXPECT_EQ(readBytes(box.folder() + "uid1.htm"), fixture("received/plain.htm"));
    EXPECT_EQ(readBytes(box.folder() + "uid1.hre"), fixture("received/plain.hre"));
    EXPECT_EQ(readBytes(box.index()), fixture("received/plain.mhd"));
    EXPECT_EQ(readBytes(box.folder() + "uid1xyz.txt"), "one, two");

    ASSERT_EQ(box.host.addedRows.size(), 1);
    EXPECT_EQ(box.host.addedRows[0].listName, "Mail In");
    // line() gives the record without its line end, while the fixture is the index file with it.
    EXPECT_EQ(box.host.addedRows[0].record.line() + "\r\n", fixture("received/plain.mhd"));
    EXPECT_EQ(box.host.statuses, QStringList{"Downloading message 1"});
    EXPECT_EQ(outcome.nNew, 1);
    EXPECT_TRUE(box.server.messages.isEmpty()); // stored, so removed at the QUIT
}

TEST(StoreReceived, HtmlMessageIsKeptAsReceived) {
    Mailbox box;
    box.add("mime/alternative.eml", "h-1");
    box.pickup();

    EXPECT_EQ(readBytes(box.folder() + "h1.htm"), fixture("received/alternative.htm"));
    const auto record = store::MessageRecord::parse(box.indexLines().value(0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Format, "html");
    EXPECT_EQ(record->Subject, "Quarterly figures");
    EXPECT_EQ(record->ReplyTo, "sales@example.org");
}

TEST(StoreReceived, SecondSightOfAStoredMessageIsSkipped) {
    Mailbox box;
    box.leaveOnServer = true;
    box.add("received/plain.eml", "uid-1");
    box.pickup();
    const Outcome second = box.pickup();

    EXPECT_TRUE(second.results.isEmpty());
    EXPECT_EQ(box.host.statuses, QStringList{"Skipping duplicate message #1"});
    // The calls are counted over both pickups, so the duplicate was recognised from its header
    // alone and not downloaded again.
    EXPECT_EQ(box.server.calls.count("DownloadMessage 1"), 1);
    EXPECT_EQ(box.indexLines().size(), 1);
    EXPECT_EQ(second.nChecked, 1);
    EXPECT_EQ(second.nNew, 0);

    // A mailbox that does not leave mail on the server removes the duplicate.
    box.leaveOnServer = false;
    // A duplicate is flagged like a stored message when mail is not left on the server, yet no
    // second record is written.
    box.pickup();
    EXPECT_TRUE(box.server.messages.isEmpty());
    EXPECT_EQ(box.indexLines().size(), 1);
}

TEST(StoreReceived, MessagesWithoutServerIdsAndTheSameKeyKeepApartAcrossRuns) {
    Mailbox box;
    box.leaveOnServer = true;
    QByteArray one = fixture("received/plain.eml");
    QByteArray two = one;
    // "Anna" and "Bert" have the same length, so header and size stay equal and the messages
    // differ only in their text. With no server id to go by, their ids must still come out
    // different.
    two.replace("Dear Anna", "Dear Bert");
    box.server.messages.append({one, "", 500});
    box.server.messages.append({two, "", 500});

    const Outcome first = box.pickup();
    ASSERT_EQ(first.results, (QList<StoreResult>{StoreResult::Stored, StoreResult::Stored}));
    ASSERT_EQ(first.ids.size(), 2);
    EXPECT_NE(first.ids[0], first.ids[1]);
    EXPECT_TRUE(readBytes(box.folder() + first.ids[0] + ".htm").contains("Dear Anna"));
    EXPECT_TRUE(readBytes(box.folder() + first.ids[1] + ".htm").contains("Dear Bert"));

    const Outcome second = box.pickup();
    // The ids must come out the same in a later run; otherwise both messages would be stored again
    // at each pickup.
    EXPECT_EQ(second.ids, first.ids);
    EXPECT_TRUE(second.results.isEmpty());
    EXPECT_EQ(box.host.statuses,
              (QStringList{"Skipping duplicate message #1", "Skipping duplicate message #2"}));
    EXPECT_EQ(box.indexLines().size(), 2);
}

TEST(StoreReceived, AMessageLeftBehindIsNotTakenForTheOneWhoseIdItHadFirst) {
    // No server ids; same sender, subject and size, sent at different times. The first is
    // stored and removed; the second fails this time and stays on the server alone.
    Mailbox box;
    const QByteArray first = fixture("received/plain.eml");
    QByteArray second = first;
    // "10" is one character longer than "9", so the time is written one digit short to keep the
    // size equal. The assertion below guards this.
    second.replace("Date: Sat, 9 Mar 2024 14:00:00", "Date: Sun, 10 Mar 2024 09:00:0");
    second.replace("Dear Anna", "Dear Bert");
    ASSERT_EQ(second.size(), first.size());
    box.server.messages.append({first, "", 500});
    box.server.messages.append({second, "", 500});
    // Only the second message fails, so the first is removed at the QUIT and the second becomes
    // message 1 of the next pickup.
    box.server.messages[1].failWith = platform::pop3::MailMessageObjectFailed;
    ASSERT_EQ(box.pickup().results,
              (QList<StoreResult>{StoreResult::Stored, StoreResult::DownloadFailed}));
    ASSERT_EQ(box.server.messages.size(), 1);

    box.server.messages[0].failWith = 0;
    const Outcome next = box.pickup();
    // In the first run this message came second, now it comes first. If its id followed from its
    // position alone, it would pass for the stored one and be removed without a copy.
    EXPECT_EQ(next.results, QList<StoreResult>{StoreResult::Stored});
    EXPECT_TRUE(box.server.messages.isEmpty());
    ASSERT_EQ(box.indexLines().size(), 2);
    EXPECT_TRUE(readBytes(box.folder() + next.ids.value(0) + ".htm").contains("Dear Bert"));
}

TEST(StoreReceived, AServerIdGivenAgainToAnotherMessageDoesNotMakeItADuplicate) {
    // Some servers give a freed unique id to a later message. The stored one has another Date:
    // the newcomer is stored under an id of its own, and stays a duplicate in the next run.
    Mailbox box;
    box.add("received/plain.eml", "u-1");
    ASSERT_EQ(box.pickup().results, QList<StoreResult>{StoreResult::Stored});
    QByteArray later = fixture("received/plain.eml");
    later.replace("Date: Sat, 9 Mar 2024 14:00:00", "Date: Sun, 10 Mar 2024 09:00:00");
    later.replace("Dear Anna", "Dear Bert");
    // The same server id as the stored message, which was removed from the server by the first
    // pickup.
    box.server.messages.append({later, "u-1", 500});
    box.leaveOnServer = true;

    const Outcome next = box.pickup();
    EXPECT_EQ(next.results, QList<StoreResult>{StoreResult::Stored});
    ASSERT_EQ(next.ids.size(), 1);
    // "u1" belongs to the stored message, and using it again would overwrite that page.
    EXPECT_NE(next.ids[0], "u1");
    EXPECT_TRUE(readBytes(box.folder() + "u1.htm").contains("Dear Anna"));
    EXPECT_TRUE(readBytes(box.folder() + next.ids[0] + ".htm").contains("Dear Bert"));
    EXPECT_EQ(box.indexLines().size(), 2);

    // The newcomer is now a duplicate under its own id, so this run stores nothing and removes it
    // from the server.
    box.leaveOnServer = false;
    const Outcome third = box.pickup();
    EXPECT_TRUE(third.results.isEmpty());
    EXPECT_EQ(third.ids, next.ids);
    EXPECT_TRUE(box.server.messages.isEmpty());
    EXPECT_EQ(box.indexLines().size(), 2);
}

TEST(StoreReceived, MessageStoredWithoutItsRecordIsStoredAgainOnce) {
    Mailbox box;
    box.leaveOnServer = true;
    box.add("received/plain.eml", "uid-1");
    {
        // The files are written, the record is not: as when the program ends between the two.
        FaultyFileSystem fs;
        // Appending to the index is the step that makes a message count as stored; the page and
        // the side file are written before it.
        fs.failOn(FsOp::Append, ".mhd");
        // Ends with the block, so the pickups below write through the real file system again.
        ScopedService<platform::FileSystem> seam(fs);
        EXPECT_EQ(box.pickup().results, QList<StoreResult>{StoreResult::StoreFailed});
    }
    ASSERT_TRUE(QFileInfo::exists(box.folder() + "uid1.htm"));
    ASSERT_TRUE(box.indexLines().isEmpty());

    // The page left over from the failed run must not make the message a duplicate. It is stored
    // again, and the index gets one record.
    EXPECT_EQ(box.pickup().results, QList<StoreResult>{StoreResult::Stored});
    EXPECT_EQ(box.indexLines().size(), 1);
    EXPECT_EQ(box.host.addedRows.size(), 1);

    EXPECT_TRUE(box.pickup().results.isEmpty());
    EXPECT_EQ(box.indexLines().size(), 1);
}

TEST(StoreReceived, AttachmentNamesStayInsideTheMailboxFolder) {
    Mailbox box;
    box.add("received/evil-names.eml", "e-1");
    const Outcome outcome = box.pickup();
    ASSERT_EQ(outcome.results, QList<StoreResult>{StoreResult::Stored});

    QStringList files;
    QDirIterator it(box.profile.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The session's temporary folder lies inside the profile and is not part of what is
        // stored.
        if (!path.startsWith(box.profile.file("temp/"))) files.append(path);
    }
    // The iterator promises no order. After sorting, "evil(2).exe" stands before "evil.exe"
    // because "(" sorts before ".".
    files.sort();
    const QString folder = box.folder();
    EXPECT_EQ(files, (QStringList{box.index(), folder + "e1.hre", folder + "e1.htm",
                                  folder + "e1evil(2).exe", folder + "e1evil.exe"}));
    // Places one and two levels above the profile, which the names in the fixture must not reach.
    EXPECT_FALSE(QFileInfo::exists(box.profile.file("../evil.exe")));
    EXPECT_FALSE(QFileInfo::exists(box.profile.file("../../evil.exe")));
    EXPECT_EQ(readBytes(folder + "e1evil.exe"), "first");
    EXPECT_EQ(readBytes(folder + "e1evil(2).exe"), "second");

    // The record, the side file and the stored files all use the same names.
    const auto record = store::MessageRecord::parse(box.indexLines().value(0));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Attachments, "evil.exe; evil(2).exe");
    EXPECT_TRUE(readBytes(folder + "e1.hre")
                    .contains("--- ATTACHMENT HEADERS ---\r\n,evil.exe\r\n,evil(2).exe\r\n\r\n"));
    // The record names five files: page, side file, two attachments and a .txt. The .txt is
    // counted although the listing above shows none on the disk.
    EXPECT_EQ(store::MessageFiles(box.profile.path(), *record).size(), 5); // with the .txt
}

// A stored file is the id followed by the attachment's name, so an attachment can bear the name
// of another message's file: message "m" with "1.htm" against the page of message "m1".
TEST(StoreReceived, AnAttachmentNeverTakesTheFileOfAnotherMessage) {
    // Message "m" with the attachment "1.htm" would give "m1.htm", the very name of the page of
    // message "m1".
    const QByteArray withAttachment =
        "From: a@b.c\r\nSubject: att\r\nDate: Mon, 1 Apr 2024 10:00:00 +0000\r\n"
        "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
        "--b\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
        "--b\r\nContent-Type: text/html\r\n"
        "Content-Disposition: attachment; filename=\"1.htm\"\r\n\r\nATTACHED\r\n--b--\r\n";
    const QByteArray page = fixture("received/plain.eml");
    // Whichever file comes second has to give way, within one pickup and also when the other was
    // stored by an earlier one.
    const struct {
        const char* order;
        bool pageFirst;
        bool twoPickups;
    } cases[] = {{"page first", true, false},
                 {"attachment first", false, false},
                 {"attachment in an earlier pickup", false, true}};
    for (const auto& c : cases) {
        Mailbox box;
        box.leaveOnServer = true;
        if (c.pageFirst) box.server.messages.append({page, "m1", 500});
        box.server.messages.append({withAttachment, "m", 500});
        if (!c.pageFirst && !c.twoPickups) box.server.messages.append({page, "m1", 500});
        box.pickup();
        if (c.twoPickups) {
            box.server.messages.append({page, "m1", 500});
            box.pickup();
        }
        ASSERT_EQ(box.indexLines().size(), 2) << c.order;
        QString pageId;
        QString attachmentFile;
        for (const QString& line : box.indexLines()) {
            const auto record = store::MessageRecord::parse(line);
            ASSERT_TRUE(record);
            // Neither name is fixed here: the attachment's file is rebuilt from the name in the
            // record, and the page is found by the id it was given. The test thus accepts any way
            // of keeping them apart, as long as the records match the files.
            if (record->Id == "m")
                attachmentFile = box.folder() + "m" + record->Attachments;
            else
                pageId = record->Id;
        }
        EXPECT_EQ(readBytes(attachmentFile).trimmed(), "ATTACHED") << c.order;
        EXPECT_TRUE(readBytes(box.folder() + pageId + ".htm").contains("Dear Anna")) << c.order;
    }
}

TEST(StoreReceived, AMessageWithAVeryLongAttachmentNameIsStored) {
    Mailbox box;
    // 150 characters of 3 bytes each and 4 bytes for ".pdf". Common Linux file systems allow 255
    // bytes in a file name, so the full name would make the write fail and the message would never
    // leave the server.
    const QString longName = QString(150, QChar(0x8A9E)) + ".pdf"; // 454 bytes in UTF-8
    box.server.addMessage("From: a@b.c\r\nSubject: long\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                          "--b\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
                          "--b\r\nContent-Type: application/pdf\r\n"
                          "Content-Disposition: attachment; filename*=utf-8''" +
                              QUrl::toPercentEncoding(longName) + "\r\n\r\nPDF\r\n--b--\r\n",
                          "long-1");
    const Outcome outcome = box.pickup();
    ASSERT_EQ(outcome.results, QList<StoreResult>{StoreResult::Stored});
    const auto record = store::MessageRecord::parse(box.indexLines().value(0));
    ASSERT_TRUE(record);
    // Only the ending has to survive in the recorded name, since it tells the type of the file.
    // The next check makes sure that the recorded name is the one on the disk.
    EXPECT_TRUE(record->Attachments.endsWith(".pdf"));
    EXPECT_EQ(readBytes(box.folder() + "long1" + record->Attachments), "PDF");
    EXPECT_TRUE(box.server.messages.isEmpty());
}

TEST(StoreReceived, HeaderLinesCannotOpenOrCloseASectionOfTheSideFile) {
    Mailbox box;
    // A line that is no field ends the header, but a lone CR inside a field breaks the line
    // where the header is shown.
    box.server.addMessage("From: mallory@evil.example\r\n"
                          "X-Note: a\r--- END MESSAGE HEADER ---\r"
                          "--- ORIGINAL MESSAGE DETAILS ---\r"
                          "From: The Boss < boss@company.example >\r"
                          "--- END ORIGINAL MESSAGE DETAILS ---\r\n"
                          "Subject: hello\r\n\r\nbody\r\n",
                          "s-1");
    ASSERT_EQ(box.pickup().results, QList<StoreResult>{StoreResult::Stored});
    const QString dataFile = box.folder() + "s1.hre";
    // The X-Note field carries a made-up details section with another sender. Were its lone CRs
    // written as line ends, the marker lines in it would be read as real ones and the false sender
    // would be reported.
    const QStringList details = store::ExtractMessageData(dataFile, "ORIGINAL MESSAGE DETAILS");
    EXPECT_TRUE(details.contains("From: mallory@evil.example")) << details.join("|").toStdString();
    EXPECT_FALSE(details.join("|").contains("boss@company.example"));
    const QStringList header = store::ExtractMessageData(dataFile, "MESSAGE HEADER");
    EXPECT_EQ(header.value(0), "From: mallory@evil.example");
    // The text after the made-up end marker is still found, so the marker did not end the header
    // section early.
    EXPECT_TRUE(header.join("|").contains("boss@company.example")); // still shown, as a header
}

TEST(StoreReceived, MessageWhoseCopyCannotBeWrittenStaysOnTheServer) {
    const struct {
        const char* name;
        FsOp op;
        QString path;
    } cases[] = {
        {"attachment", FsOp::Write, "uid1xyz.txt"},     {"page", FsOp::Write, "uid1.htm"},
        {"side file", FsOp::Write, "uid1.hre"},         {"record", FsOp::Append, "Default.mhd"},
        {"mailbox folder", FsOp::MakeFolder, kMailbox},
    };
    // One fault for each thing a stored message needs: attachment, page, side file, record and
    // folder. Whichever fails, the outcome must be the same.
    for (const auto& c : cases) {
        Mailbox box;
        box.add("received/plain.eml", "uid-1");
        FaultyFileSystem fs;
        fs.failOn(c.op, c.path);
        ScopedService<platform::FileSystem> seam(fs);
        const Outcome outcome = box.pickup();

        // Makes sure that the fault was met; with a path that matches nothing, the case would not
        // test a failure.
        ASSERT_GT(fs.failures(), 0) << c.name;
        EXPECT_EQ(outcome.results, QList<StoreResult>{StoreResult::StoreFailed}) << c.name;
        EXPECT_EQ(outcome.errorText, kStorageError) << c.name;
        EXPECT_EQ(box.host.lastStatus(), kStorageError.trimmed()) << c.name;
        EXPECT_EQ(box.server.messages.size(), 1) << c.name;
        EXPECT_TRUE(box.server.removed.isEmpty()) << c.name;
        // No row, no record and no count: the message must look new to the next pickup, which then
        // tries it again.
        EXPECT_TRUE(box.host.addedRows.isEmpty()) << c.name;
        EXPECT_TRUE(box.indexLines().isEmpty()) << c.name;
        EXPECT_EQ(outcome.nNew, 0) << c.name;
    }
}

TEST(StoreReceived, FailedAttachmentWriteLeavesTheMessageUnflagged) {
    Mailbox box;
    box.add("received/evil-names.eml", "e-1");
    box.add("received/plain.eml", "uid-1");
    FaultyFileSystem fs;
    // Matches a file of the first message only, so the second can show that the loop goes on after
    // a failure.
    fs.failOn(FsOp::Write, "e1evil.exe");
    ScopedService<platform::FileSystem> seam(fs);
    const Outcome outcome = box.pickup();

    ASSERT_GT(fs.failures(), 0);
    EXPECT_EQ(outcome.results, (QList<StoreResult>{StoreResult::StoreFailed, StoreResult::Stored}));
    EXPECT_EQ(outcome.errorText, kStorageError);
    // The second message went on as usual and was removed; the first one stays.
    ASSERT_EQ(box.server.messages.size(), 1);
    EXPECT_EQ(box.server.messages[0].uid, "e-1");
    EXPECT_EQ(box.indexLines().size(), 1);
}

TEST(StoreReceived, DownloadsThatEndShortStoreNothing) {
    Mailbox box;
    box.add("received/plain.eml", "uid-1");
    box.server.messages[0].failWith = platform::pop3::MailConnectionLost;
    Outcome outcome = box.pickup();
    EXPECT_EQ(outcome.results, QList<StoreResult>{StoreResult::DownloadFailed});
    EXPECT_FALSE(QFileInfo::exists(box.folder() + "uid1.htm"));
    EXPECT_EQ(box.server.messages.size(), 1);

    // A stop asked for during the download ends the loop with nothing stored.
    box.server.messages[0].failWith = 0;
    box.add("received/evil-names.eml", "e-1");
    // The hook runs while the message is being received, so the stop arrives in the middle of a
    // download and not between two messages.
    box.server.onEvent = [&box](FakePop3Session&, int, int, int kind) {
        if (kind == platform::pop3::StatusBytesOfMessage) box.state.StopMail = true;
    };
    outcome = box.pickup();
    // Two messages wait on the server but there is one result, because the loop ends at the halted
    // one.
    EXPECT_EQ(outcome.results, QList<StoreResult>{StoreResult::Halted});
    EXPECT_EQ(box.host.lastStatus(), "Download Halted");
    EXPECT_FALSE(QFileInfo::exists(box.folder() + "uid1.htm"));
    EXPECT_TRUE(box.indexLines().isEmpty());
    EXPECT_EQ(box.server.messages.size(), 2);
}

TEST(StoreReceived, InboxStatusFollowsTheKeepCopiesOption) {
    // Status 3 needs both the option set to True and a number of days that is 0, with or without
    // the word after it. Options that are empty count as not set and give 4.
    const struct {
        QString deleteFor, days, status;
    } cases[] = {
        {"True", "0", "3"},  {"True", "0 Days", "3"}, {"True", "7 Days", "4"},
        {"False", "0", "4"}, {"", "", "4"},
    };
    for (const auto& c : cases) {
        Mailbox box;
        box.host.setOption("PDelete", 1, c.deleteFor);
        box.host.setOption("PCboDeleteDays", 0, c.days);
        box.add("received/plain.eml", "uid-1");
        box.pickup();
        const auto record = store::MessageRecord::parse(box.indexLines().value(0));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->Status, c.status) << c.deleteFor.toStdString() << c.days.toStdString();
    }
}

TEST(StoreReceived, FailedSyncKeepsEveryMessageOnTheServer) {
    Mailbox box;
    box.add("received/plain.eml", "uid-1");
    FaultyFileSystem fs;
    // The writes themselves succeed here and only the sync fails. The message is thus stored and
    // flagged, and it stays on the server just because pickup() skips the Disconnect.
    fs.failOn(FsOp::Sync);
    ScopedService<platform::FileSystem> seam(fs);
    const Outcome outcome = box.pickup();

    EXPECT_FALSE(outcome.synced);
    EXPECT_EQ(outcome.errorText, "Storage Error: the messages could not be written to the disk "
                                 "and were left on the server\r\n");
    EXPECT_EQ(box.server.messages.size(), 1);
}
