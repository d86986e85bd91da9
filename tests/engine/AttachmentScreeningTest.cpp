/*
 * Tests how attachments of received mail are screened: which names are prohibited, what may be
 * forwarded, and what happens to a message with a prohibited file. The smaller tests call the
 * screening functions directly with settings read into a PickupRun. The others put mail on a fake
 * POP3 server, run a pickup and look at the inbox and outbox records, the stored files and what is
 * left on the server. Options and filters must be written to the profile before the run is made,
 * since the settings are read at that point.
 */
#include "engine/PickupScreening.h"
#include "engine/ReceivedMessage.h"
#include "engine/ReceivedMessageSteps.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/FakePop3Session.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace engine;
using platform::ScopedService;
using testing_support::FakePop3Server;
using testing_support::FakePop3Session;
using testing_support::FaultyFileSystem;
using testing_support::fixturePath;
using testing_support::FsOp;
using testing_support::readBytes;
using testing_support::ScreeningProfile;
using testing_support::TempFolder;

namespace {

// A message with attachments of these names and sizes (base64, so any size reads back exact).
QByteArray mailWith(const QList<QPair<QString, int>>& attachments) {
    QByteArray raw = "From: a@b.org\r\nSubject: files\r\nMIME-Version: 1.0\r\n"
                     "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                     "--b\r\nContent-Type: text/plain\r\n\r\nhello\r\n";
    // Counts from 1 in the order given, so the first attachment gets the Content-ID "c1". The
    // expected header lists rely on this.
    int n = 0;
    for (const auto& [name, size] : attachments) {
        raw += "--b\r\nContent-Type: application/octet-stream\r\nContent-ID: <c" +
               QByteArray::number(++n) + ">\r\nContent-Disposition: attachment; filename=\"" +
               name.toUtf8() + "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n";
        const QByteArray data = QByteArray(size, 'x').toBase64();
        // MIME limits an encoded line to 76 characters. 10000 bytes become 13336 characters and so
        // 176 lines.
        for (qsizetype i = 0; i < data.size(); i += 76)
            raw += data.mid(i, 76) + "\r\n";
    }
    // The "--" after the boundary ends the multipart body.
    return raw + "--b--\r\n";
}

// The screening of every attachment of `raw`, as the storing step calls it.
ReceivedMessage screened(PickupRun& run, ScreeningProfile& p, const QByteArray& raw) {
    // Static, so that the folder the message is read into outlives both this function and the
    // message it returns.
    static TempFolder work;
    ReceivedMessage message;
    message.message = platform::mime::readMailMessage(raw, work.path());
    for (const auto& attachment : message.message->Attachments)
        ScreenReceivedAttachment(run, p.host, message, attachment, attachment.FileName);
    return message;
}

// A fake-session pickup of the profile's mailbox.
struct FakePickup {
    // One profile and one server make up a test's whole world, so a new FakePickup starts with
    // neither old mail nor old records.
    ScreeningProfile p;
    FakePop3Server server;

    QList<StoreResult> pickup() { return p.pickup(server); }
    // The server's id "v-1" gives the base name "v1" of the stored files, as in "v1.htm".
    void addVirusMail() { server.addMessageFile(fixturePath("screening/virus.eml"), "v-1"); }
    // The Status field of the message's inbox record.
    QString inboxStatus() const {
        // An empty inbox gives an empty line here. If no record can be parsed, the status is empty
        // too, so the calling check fails and nothing crashes.
        const auto record = store::MessageRecord::parse(p.inboxLines().value(0));
        return record ? record->Status : QString();
    }
};

// The two options that make the checker copy: the switch and the address it goes to. Tests add
// others around them.
const QStringList kChecker = {"PForward,0,1", "PTxtCheckerMail,0,check@lab.org"};

} // namespace

TEST(AttachmentScreening, ProhibitedTypes) {
    // Mode 1 prohibits the listed endings, mode 2 everything but the listed ones; 0 and 3 prohibit
    // nothing. Endings are compared without regard to letter case and need no dot: "xe" matches
    // "apexe". With a colon, the part before it and the whole name both count: in mode 2
    // "a.pdf:b.pdf" passes, but "a.pdf:x.exe" and "a.exe:x.pdf" do not, because one side is not
    // permitted.
    const struct {
        int mode;
        QStringList types;
        QString name;
        bool prohibited;
    } cases[] = {
        {1, {".EXE"}, "Setup.exe", true},
        {1, {".exe"}, "exe", false},
        {1, {".exe"}, "a.pdf", false},
        {1, {"", ".exe"}, "b.exe", true},
        {1, {"xe"}, "apexe", true},
        {1, {}, "b.exe", false},
        {2, {}, "a.pdf", true},
        {2, {".pdf", ".tar.gz"}, "a.PDF", false},
        {2, {".pdf", ".tar.gz"}, "a.gz", true},
        {2, {".pdf", ".tar.gz"}, "b.tar.gz", false},
        {0, {".exe"}, "virus.exe", false},
        {3, {".exe"}, "virus.exe", false},
        // Judged as the recipient's system keeps the file.
        {1, {".exe"}, "setup.exe.", true},
        {1, {".exe"}, "setup.exe ", true},
        {1, {".exe"}, "setup.exe::$DATA", true},
        {1, {".exe"}, "setup.exe:", true},
        {1, {".exe"}, "invoice.pdf:x.exe", true},
        {1, {".eml"}, "Re: Budget Q3.eml", true},
        {1, {".exe"}, "Re: Budget Q3.eml", false},
        {1, {".exe"}, "setup.exe. .", true},
        {1, {".exe"}, "setup.exe.txt", false},
        {2, {".pdf"}, "a.pdf.", false},
        {2, {".pdf"}, "a.pdf:x.exe", true},
        {2, {".pdf"}, "a:b.pdf", true},
        {2, {".pdf"}, "a.pdf:b.pdf", false},
        {2, {".pdf"}, "a.exe:x.pdf", true},
    };
    for (const auto& c : cases) {
        // Filled by hand, so the rule is tested without a profile or its option files.
        ScreeningSettings s;
        s.ScreenMode = c.mode;
        s.TypeList = c.types;
        EXPECT_EQ(IsProhibitedAttachment(s, c.name), c.prohibited)
            << c.mode << " " << c.name.toStdString();
    }
}

// Names a sender gives so that a check of the ending passes while a Windows recipient's system
// still saves the file as an ".exe": each is prohibited, and stored and listed under a name that
// keeps what follows a colon ("_" in its place), so a file keeps its own ending.
TEST(AttachmentScreening, ANameThatEndsInExeOnceCleanedIsProhibited) {
    // Dots and spaces are dropped at the end of a name and kept inside it: "setup.exe. ." becomes
    // "setup.exe", while "Setup.EXE .:Zone.Identifier" keeps the space and dot before its "_".
    const struct {
        QByteArray parameter; // of Content-Disposition
        QString stored;
        bool prohibited;
    } cases[] = {
        {"filename=\"setup.exe.\"", "setup.exe", true},
        {"filename=\"setup.exe \"", "setup.exe", true},
        {"filename*=UTF-8''setup.exe%20", "setup.exe", true},
        {"filename=\"setup.exe::$DATA\"", "setup.exe__$DATA", true},
        {"filename=\"setup.exe. .\"", "setup.exe", true},
        {"filename=\"Setup.EXE .:Zone.Identifier\"", "Setup.EXE ._Zone.Identifier", true},
        {"filename=\"invoice.pdf:x.exe\"", "invoice.pdf_x.exe", true},
        {"filename=\"Re: Budget Q3.eml\"", "Re_ Budget Q3.eml", false},
        // A comment after an unquoted name is no part of it; a quoted name keeps its
        // parentheses.
        {"filename=setup.exe (comment)", "setup.exe", true},
        {"filename=setup.exe ((nested) \\) comment)", "setup.exe", true},
        {"filename=\"Invoice (2).pdf\"", "Invoice (2).pdf", false},
        {"filename=\"Invoice (2).pdf\" (scanned)", "Invoice (2).pdf", false},
        {"filename=\"setup.exe\"", "setup.exe", true},
        {"filename=\"setup.exe.txt\"", "setup.exe.txt", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameter.toStdString());
        // A new profile and server for each row, since every row uses the same message id and
        // looks at the whole folder.
        FakePickup f;
        f.p.blockTypes({"*.exe"});
        f.p.quarantineActions({"PDelete,0,1"}); // removes a message with a prohibited attachment
        f.server.addMessage("From: a@b.org\r\nSubject: tool\r\nMIME-Version: 1.0\r\n"
                            "Content-Type: multipart/mixed; boundary=\"b\"\r\n\r\n"
                            "--b\r\nContent-Type: text/plain\r\n\r\nhello\r\n"
                            "--b\r\nContent-Type: application/octet-stream\r\n"
                            "Content-Disposition: attachment; " +
                                c.parameter + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
                                QByteArray("MZ tool").toBase64() + "\r\n--b--\r\n",
                            "t-1");
        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
        // The delete action makes the verdict visible: the server is empty exactly when the
        // attachment was found to be prohibited.
        EXPECT_EQ(f.server.messages.isEmpty(), c.prohibited);
        const auto record = store::MessageRecord::parse(f.p.inboxLines().value(0));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->attachmentNames(), QStringList{c.stored});
        // The complete listing is compared, so a second file under the sender's uncleaned name
        // would fail here. The attachment is stored as the base name followed directly by the
        // cleaned name.
        EXPECT_EQ(QDir(f.p.folder()).entryList(QDir::Files),
                  (QStringList{"t1.hre", "t1.htm", "t1" + c.stored}));
        EXPECT_EQ(readBytes(f.p.folder() + "t1" + c.stored), "MZ tool");
    }
}

TEST(AttachmentScreening, SettingsReadForTheMailbox) {
    ScreeningProfile p;
    // The star is taken off, so "*.exe" is kept as ".exe". A lone "*" leaves nothing to compare
    // and is dropped; as an empty ending it would match every name.
    p.blockTypes({"*.exe", "*", "*.com"});
    p.write(p.files().SquasherOptions(),
            {"PTxtSquashChars,0,80", "Psize,1,True", "PCboMax,0,2 mb"});
    PickupRun run = p.newRun();
    EXPECT_EQ(run.screening.ScreenMode, 1);
    EXPECT_EQ(run.screening.TypeList, (QStringList{".exe", ".com"}));
    EXPECT_TRUE(run.screening.bSizeLimitOn);
    // "2 mb" counts in thousands: 2 × 1000 × 1000 bytes, not 2 × 1024 × 1024.
    EXPECT_DOUBLE_EQ(run.screening.MaxAttachmentSize, 2000000);

    // Another mailbox is not screened; without "Forward Attachments" no size limit is read.
    p.mailbox = "Ann@x.org";
    p.host.setOption("PAttachments", 0, "0");
    // The changed mailbox and option take effect with a new run; the earlier one keeps what it
    // read.
    run = p.newRun();
    EXPECT_EQ(run.screening.ScreenMode, 0);
    EXPECT_TRUE(run.screening.TypeList.isEmpty());
    EXPECT_FALSE(run.screening.bSizeLimitOn);
    // The size setting is still in the profile but is not read, so the preset value stands.
    EXPECT_DOUBLE_EQ(run.screening.MaxAttachmentSize, 100000000);

    // "Only these:" without a permitted list prohibits everything.
    p.mailbox = "ann@x.org";
    // Replaces the earlier options, so the mode is 2 and there is no list of types.
    p.write(p.files().ScreeningOptions(), {"Ptypes,2,True"});
    run = p.newRun();
    EXPECT_EQ(run.screening.ScreenMode, 2);
    EXPECT_TRUE(IsProhibitedAttachment(run.screening, "a.txt"));
}

TEST(AttachmentScreening, ForwardableListsAndSizes) {
    // The sizes lie around the limit of 10 kb, which is 10000 bytes: 9999 and 10000 fit, 10001
    // does not. "virus.exe" is small enough, so its type alone keeps it out of the lists.
    const QByteArray raw = mailWith(
        {{"small.bin", 9999}, {"exact.bin", 10000}, {"large.bin", 10001}, {"virus.exe", 10}});
    const struct {
        const char* name;
        bool forwardAttachments;
        QStringList sizeLines;
        QStringList forwardable, sized;
    } cases[] = {
        {"limit of 10 kb",
         true,
         {"Psize,1,True", "PCboMax,0,10 kb"},
         {"small.bin", "exact.bin", "large.bin"},
         {"small.bin", "exact.bin"}},
        {"no limit",
         true,
         {"Psize,1,False", "PCboMax,0,10 kb"},
         {"small.bin", "exact.bin", "large.bin"},
         {"small.bin", "exact.bin", "large.bin"}},
        {"forward attachments unticked", false, {"Psize,1,True", "PCboMax,0,10 kb"}, {}, {}},
    };
    for (const auto& c : cases) {
        ScreeningProfile p;
        p.blockTypes({"*.exe"});
        p.write(p.files().SquasherOptions(), c.sizeLines);
        p.host.setOption("PAttachments", 0, c.forwardAttachments ? "1" : "0");
        PickupRun run = p.newRun();
        const ReceivedMessage m = screened(run, p, raw);
        // Prohibited files are noted in all three cases, even when no attachments are forwarded.
        EXPECT_TRUE(m.bHasProhibited) << c.name;
        EXPECT_EQ(m.prohibitedAttachments, QStringList{"virus.exe"}) << c.name;
        EXPECT_EQ(m.ForwardableAttachments, c.forwardable) << c.name;
        // The size limit shortens this list only; "large.bin" stays in the unsized one and in the
        // header list.
        EXPECT_EQ(m.SizedForwardableAttachments, c.sized) << c.name;
        // One line per forwardable attachment, with its Content-ID and name. The prohibited file
        // was the fourth, so "c4" is missing.
        EXPECT_EQ(m.ForwardableAttachmentHeaders,
                  c.forwardAttachments ? "c1,small.bin\r\nc2,exact.bin\r\nc3,large.bin\r\n" : "")
            << c.name;
    }
}

TEST(AttachmentScreening, WarningBlockByteForByte) {
    EXPECT_EQ(ProhibitedAttachmentWarning("ann@x.org", {"virus.exe"}),
              "--- MESSAGE SENT TO ann@x.org CONTAINED THESE PROHIBITED ATTACHMENTS: ---\r\n"
              "\r\n"
              "virus.exe\r\n"
              "\r\n"
              "--- END WARNING ---\r\n");
    // Names stand one to a line, and the address is put in as given.
    EXPECT_EQ(ProhibitedAttachmentWarning("b", {"x.exe", "y.com"}),
              "--- MESSAGE SENT TO b CONTAINED THESE PROHIBITED ATTACHMENTS: ---\r\n\r\n"
              "x.exe\r\ny.com\r\n\r\n--- END WARNING ---\r\n");
    // Without prohibited names the result is empty text, not a block without entries, so it can be
    // added without a check.
    EXPECT_EQ(ProhibitedAttachmentWarning("b", {}), "");

    // The storing step leaves it on the message for the forwards' information files.
    ScreeningProfile p;
    p.blockTypes({"*.exe"});
    PickupRun run = p.newRun();
    ReceivedMessage m = screened(run, p, readBytes(fixturePath("screening/virus.eml")));
    // Runs after the screening has filled the list of prohibited names. The text left on the
    // message must equal the one built from the mailbox and that list.
    ProcessReceivedMessage(run, p.host, p.state, m);
    EXPECT_EQ(m.ProhibitedAttachmentWarning, ProhibitedAttachmentWarning(p.mailbox, {"virus.exe"}));
}

TEST(AttachmentScreening, CheckerCopyOfABlockedMessage) {
    FakePickup f;
    f.p.blockTypes({"*.exe"});
    f.p.quarantineActions(kChecker);
    f.addVirusMail();
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});

    const QString folder = f.p.folder();
    // The checker copy has files of its own under the prefix "af": "v1.htm" is matched by
    // "afv1.htm", and so on for the header file and both attachments. It does not lean on the
    // files of the original.
    for (const char* file : {".htm", ".hre", "virus.exe", "Report.PDF"})
        EXPECT_EQ(readBytes(folder + "af" + "v1" + file), readBytes(folder + "v1" + file)) << file;
    ASSERT_EQ(f.p.outboxLines().size(), 1);
    const QString record = f.p.outboxLines()[0];
    // The record is comma-separated, so a comma inside a field is written as "%2C", as in the
    // subject and the date. Both attachments are listed, the prohibited one included, because the
    // checker is meant to see it.
    EXPECT_EQ(record, "afv1,1,check@lab.org,sales@shop.example.com,sales@shop.example.com,,,text,"
                      "Fw: Invoice 42%2C overdue,Sat%2C 9 Mar 2024 14:00:00 +0100,"
                      "virus.exe; Report.PDF,7000,ann@x.org");
    EXPECT_EQ(f.inboxStatus(), "2");
    // The outbox row of the copy is added before the second row, and it must be the same record as
    // the one in the file.
    ASSERT_EQ(f.p.host.addedRows.size(), 2);
    EXPECT_EQ(f.p.host.addedRows[0].listName, "Mail Out");
    EXPECT_EQ(f.p.host.addedRows[0].record.line(), record);
    EXPECT_EQ(f.server.messages.size(), 1); // the mailbox leaves mail on the server
}

TEST(AttachmentScreening, SenderOfTheCheckerCopy) {
    // With -1 and 0 the copy is sent in the name of the original sender, with 1 in that of the
    // fixed address, and with 2 in that of the checker. The fixed address goes into the record
    // with its "%2C" unchanged.
    const struct {
        int originalFrom;
        QString fixed;
        QString from;
    } cases[] = {
        {-1, "", "sales@shop.example.com"},
        {0, "", "sales@shop.example.com"},
        {1, "me%2C@x.org", "me%2C@x.org"},
        {2, "", "check@lab.org"},
    };
    for (const auto& c : cases) {
        FakePickup f;
        f.p.blockTypes({"*.exe"});
        f.p.quarantineActions(kChecker);
        f.addVirusMail();
        // The run is built by hand because the sender settings have to be changed between reading
        // the profile and handling the messages. pickup() would leave no room for that.
        PickupRun run = f.p.newRun();
        run.nOriginalFrom = c.originalFrom;
        run.sOriginalFrom = c.fixed;
        // Does what the pickup does before its loop: the session must be connected and have the
        // headers before messageLoop works through the messages.
        f.p.state.POP3 = std::make_unique<FakePop3Session>(f.server);
        f.p.state.POP3->Connect();
        f.p.state.POP3->DownloadHeaders();
        f.p.messageLoop(run);
        const auto record = store::MessageRecord::parse(f.p.outboxLines().value(0));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->From, c.from) << c.originalFrom;
    }
}

TEST(AttachmentScreening, AllActionsInOrder) {
    FakePickup f;
    // The option holds the path of the reply text, so the file is written first.
    const QString reply = f.p.profile.write("notice.htm", "<p>Blocked.</p>");
    f.p.blockTypes({"*.exe"});
    f.p.quarantineActions({"PReply,0,1", "PTxtReplyMessage,0," + reply, "PTxtFrom,0,desk@x.org",
                           "PDelete,0,1", kChecker[0], kChecker[1]});
    f.addVirusMail();
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});

    const QStringList outbox = f.p.outboxLines();
    // The order of the records is that of the actions: the reply with prefix "aa" comes first,
    // then the checker copy with "af".
    ASSERT_EQ(outbox.size(), 2);
    EXPECT_TRUE(outbox[0].startsWith("aav1,6,sales@shop.example.com,desk@x.org,"));
    EXPECT_TRUE(outbox[1].startsWith("afv1,1,check@lab.org,"));
    EXPECT_EQ(readBytes(f.p.folder() + "aav1.htm"), "<p>Blocked.</p>");
    // A status for both actions together; the checker copy alone gave "2" above.
    EXPECT_EQ(f.inboxStatus(), "7");
    EXPECT_TRUE(f.server.messages.isEmpty()); // removed although the mailbox leaves mail
}

TEST(AttachmentScreening, WhenTheFiltersComeAndWhetherTheActionsFollow) {
    // The last row has the don't-process option set as well, and the filter still takes the
    // message. That option keeps the filters out only when the screening comes before them.
    const struct {
        const char* name;
        bool afterFilters;
        bool dontProcess;
        bool actions; // the checker copy is made
    } cases[] = {
        {"screening first: a stop filter takes the message", false, false, false},
        {"screening first, filters not processed: the actions run", false, true, true},
        {"screening after the filters: they run all the same", true, true, false},
    };
    for (const auto& c : cases) {
        FakePickup f;
        f.p.blockTypes({"*.exe"}, c.afterFilters);
        QStringList actions = kChecker;
        // Lets the actions run and leaves the filters out; without it the filter below comes first
        // and stops the message.
        if (c.dontProcess) actions.append("PDontProcess,0,1");
        f.p.quarantineActions(actions);
        // Matches the mail's subject "Invoice 42, overdue", as letter case does not count. The "1"
        // and "True" in the options make the filter stop the others and remove the message from
        // the server.
        f.p.addFilter("Stop", {"True,Email Subject contains,invoice"}, ",True,,,,1,True,,,,");
        f.addVirusMail();
        ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored}) << c.name;
        EXPECT_EQ(f.p.outboxLines().size(), c.actions ? 1 : 0) << c.name;
        EXPECT_EQ(QFileInfo::exists(f.p.folder() + "afv1.htm"), c.actions) << c.name;
        // The status shows which side handled the message: "2" with the checker copy, "4" when the
        // filter took it.
        EXPECT_EQ(f.inboxStatus(), c.actions ? "2" : "4") << c.name;
        // The stopping filter removes the message from the server; the actions do not ask it.
        EXPECT_EQ(f.server.messages.isEmpty(), !c.actions) << c.name;
    }
}

TEST(AttachmentScreening, AMessageHandledAgainGetsNoSecondCopy) {
    FakePickup f;
    const QString reply = f.p.profile.write("notice.htm", "<p>Blocked.</p>");
    f.p.blockTypes({"*.exe"});
    f.p.quarantineActions({"PReply,0,1", "PTxtReplyMessage,0," + reply, "PTxtFrom,0,desk@x.org",
                           kChecker[0], kChecker[1]});
    f.addVirusMail();
    // The first pickup queues the reply and the checker copy, and these two records must still be
    // the only ones at the end.
    f.pickup();
    ASSERT_EQ(f.p.outboxLines().size(), 2);

    // Its inbox copy purged, the message left on the server is stored again: it still counts as
    // replied and forwarded, and nothing is queued twice.
    QFile::remove(f.p.inbox());
    // With the inbox record and the body file gone, the next pickup stores the message anew. The
    // outbox is left alone, so a second reply or copy would show as a third record.
    QFile::remove(f.p.folder() + "v1.htm");
    ASSERT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored});
    EXPECT_EQ(f.p.outboxLines().size(), 2);
    EXPECT_EQ(f.inboxStatus(), "7");
}

TEST(AttachmentScreening, ACopyThatCannotBeWrittenLeavesNothingAndTheMessageOnTheServer) {
    // The first row makes both ways of duplicating a file fail, since a failed link alone can
    // still be made good by a copy. The last row fails the append to the record file, after the
    // files have been made.
    const struct {
        const char* name;
        QList<FsOp> ops;
        QString path;
    } cases[] = {
        {"an attachment of the copy, neither linked nor copied",
         {FsOp::Link, FsOp::Copy},
         "afv1Report.PDF"},
        {"an attachment of the copy, not synced", {FsOp::Sync}, "afv1Report.PDF"},
        {"the record", {FsOp::Append}, ".mhe"},
    };
    for (const auto& c : cases) {
        FakePickup f;
        // With mail removed after a pickup, a message that is still on the server can be there
        // only because the storing failed.
        f.p.leaveOnServer = false;
        f.p.blockTypes({"*.exe"});
        f.p.quarantineActions(kChecker);
        f.addVirusMail();
        {
            // The inner block limits the faults to the first pickup. `fs` is declared before
            // `seam`, so it still exists when the service is put back.
            FaultyFileSystem fs;
            for (const FsOp op : c.ops)
                fs.failOn(op, c.path);
            ScopedService<platform::FileSystem> seam(fs);
            EXPECT_EQ(f.pickup(), QList<StoreResult>{StoreResult::StoreFailed}) << c.name;
            // Shows that the planned fault was really met, so the failed result is not due to
            // something else.
            EXPECT_GT(fs.failures(), 0) << c.name;
        }
        // Nothing of the copy may remain, not even the files written before the fault, and neither
        // box has a record. Otherwise the next pickup could meet half a copy.
        EXPECT_EQ(QDir(f.p.folder()).entryList({"af*"}, QDir::Files), QStringList()) << c.name;
        EXPECT_TRUE(f.p.outboxLines().isEmpty()) << c.name;
        EXPECT_TRUE(f.p.inboxLines().isEmpty()) << c.name;
        EXPECT_EQ(f.server.messages.size(), 1) << c.name;

        // The next pickup makes the copy, once.
        EXPECT_EQ(f.pickup(), QList<StoreResult>{StoreResult::Stored}) << c.name;
        EXPECT_EQ(f.p.outboxLines().size(), 1) << c.name;
        // Header file, body and the two attachments make four files. More would mean leftovers
        // from the failed attempt, fewer an incomplete copy.
        EXPECT_EQ(QDir(f.p.folder()).entryList({"af*"}, QDir::Files).size(), 4) << c.name;
        EXPECT_TRUE(f.server.messages.isEmpty()) << c.name;
    }
}
