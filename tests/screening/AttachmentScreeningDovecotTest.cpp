// Pickups of a mailbox on a real dovecot whose message carries a prohibited attachment: the
// session set-up, the message loop and the sync as the pickup runs them, the screening and the
// filters loaded first.
#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "engine/Pop3SessionSetup.h"
#include "tests/engine/ScreeningProfile.h"
#include "tests/support/DovecotServer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace engine;
using namespace testing_support;

namespace {

// Each test has its own user, with one message already delivered, and a mailbox record that points
// at the dovecot server. Tests set the quarantine actions and filters first and then call
// pickup(), which may run more than once on the same profile.
class AttachmentScreeningDovecot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        user = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .toLower();
        server.setUser(user, "pw-" + user);
        server.clearMailbox(user);
        server.deliver(user, readBytes(fixturePath("screening/virus.eml")));

        // No SMTP server: nothing sends the outbox, which keeps its records.
        core::CommsRecord comms;
        comms.PopServer = "127.0.0.1";
        comms.UserName = user;
        comms.Password = "pw-" + user;
        comms.SmtpServer = "";
        // With this setting the tests expect the message to be on the server still after a pickup,
        // which also lets a second pickup find it again.
        comms.LeaveOnServer = "1";
        comms.PopPort = QString::number(server.port());
        QDir().mkpath(p.folder());
        ASSERT_TRUE(
            core::WriteCommsRecord(core::CommsRecordPath(p.profile.path(), p.mailbox), comms));
        // Of the fixture's two attachments this pattern matches virus.exe and not Report.PDF.
        p.blockTypes({"*.exe"});
    }

    // One pickup: the stored messages' ids.
    QStringList pickup() {
        // The run is new for each pickup, while p.state lives on in the fixture and gets a new
        // session here.
        PickupRun run = p.newRun();
        p.state.POP3 = OpenPop3Session(run, p.host, p.state);
        EXPECT_TRUE(p.state.POP3);
        // An EXPECT does not stop the function, and ASSERT cannot be used in one that returns a
        // value, so this return keeps a null session from being used below.
        if (!p.state.POP3) return {};
        p.state.POP3->TempFolder = p.profile.file("temp");
        EXPECT_TRUE(ConnectPop3(run, p.host, p.state)) << run.sErrorText.toStdString();
        EXPECT_TRUE(DownloadPop3Headers(run, p.host, p.state)) << run.sErrorText.toStdString();
        QStringList stored;
        for (StoreResult result : p.messageLoop(run)) {
            EXPECT_EQ(result, StoreResult::Stored);
            stored.append(run.sMessageId);
        }
        // The sync comes after the loop and before Disconnect, while the session is still open.
        EXPECT_TRUE(SyncStoredMessages(run, p.host));
        p.state.POP3->Disconnect();
        p.state.POP3.reset();
        return stored;
    }
    QString inboxStatus() const {
        // Reads the first inbox line only. A line that does not parse gives an empty status, so
        // the comparison fails instead of reading a missing record.
        const auto record = store::MessageRecord::parse(p.inboxLines().value(0));
        return record ? record->Status : QString();
    }

    DovecotServer& server = DovecotServer::shared();
    QString user;
    ScreeningProfile p;
};

const QStringList kChecker = {"PForward,0,1", "PTxtCheckerMail,0,check@lab.org"};

} // namespace

TEST_F(AttachmentScreeningDovecot, BlockedAttachmentGoesToTheChecker) {
    p.quarantineActions(kChecker);
    const QStringList ids = pickup();
    ASSERT_EQ(ids.size(), 1);
    const QString id = ids[0];
    // The forwarded copy's files carry "af" before the original id, and attachment names follow
    // directly: id X gives afX.htm and afXvirus.exe.
    const QString af = p.folder() + "af" + id;
    EXPECT_EQ(readBytes(af + ".htm"), readBytes(p.folder() + id + ".htm"));
    EXPECT_EQ(readBytes(af + ".hre"), readBytes(p.folder() + id + ".hre"));
    EXPECT_EQ(readBytes(af + "virus.exe"), "MZ fake program");
    EXPECT_EQ(readBytes(af + "Report.PDF"), "%PDF-1.4 tiny");
    // Commas separate the fields, so a comma inside a value is written as %2C: the subject reads
    // "Fw: Invoice 42, overdue". Both attachments are listed, the one that was not blocked too.
    EXPECT_EQ(p.outboxLines(),
              QStringList{"af" + id +
                          ",1,check@lab.org,sales@shop.example.com,sales@shop.example.com,,,text,"
                          "Fw: Invoice 42%2C overdue,Sat%2C 9 Mar 2024 14:00:00 +0100,"
                          "virus.exe; Report.PDF,7000,ann@x.org"});
    EXPECT_EQ(inboxStatus(), "2");
    EXPECT_EQ(server.messageCount(user), 1);
}

TEST_F(AttachmentScreeningDovecot, AStopFilterTakesTheMessageFromTheActions) {
    // PDelete joins the forward, so actions that ran in spite of the filter would show in the
    // outbox or in the server's count.
    p.quarantineActions(kChecker + QStringList{"PDelete,0,1"});
    // The filter says "invoice" and the subject has "Invoice", so the match has to ignore case.
    p.addFilter("Invoices", {"True,Email Subject contains,invoice"}, ",True,,,,1,,,,,");
    ASSERT_EQ(pickup().size(), 1);
    EXPECT_TRUE(p.outboxLines().isEmpty());
    EXPECT_TRUE(QDir(p.folder()).entryList({"af*"}, QDir::Files).isEmpty());
    EXPECT_EQ(inboxStatus(), "4");
    EXPECT_EQ(server.messageCount(user), 1); // neither the filter nor the actions removed it
}

TEST_F(AttachmentScreeningDovecot, OneReplyToTheSenderEvenWhenHandledAgain) {
    const QString reply = p.profile.write("blocked.htm", "<p>Your file was blocked.</p>");
    p.quarantineActions({"PReply,0,1", "PTxtReplyMessage,0," + reply, "PTxtFrom,0,desk@x.org"});
    const QStringList ids = pickup();
    ASSERT_EQ(ids.size(), 1);
    ASSERT_EQ(p.outboxLines().size(), 1);
    const auto record = store::MessageRecord::parse(p.outboxLines()[0]);
    ASSERT_TRUE(record);
    // The reply's id is "aa" and the id of the message it answers, so it stays the same when that
    // message is handled again.
    EXPECT_EQ(record->Id, "aa" + ids[0]);
    EXPECT_EQ(record->Status, "6");
    EXPECT_EQ(record->To, "sales@shop.example.com");
    EXPECT_EQ(record->From, "desk@x.org");
    EXPECT_EQ(record->Format, "html");
    EXPECT_EQ(readBytes(p.folder() + "aa" + ids[0] + ".htm"), "<p>Your file was blocked.</p>");
    EXPECT_EQ(inboxStatus(), "8");

    // The inbox copy purged, the message still on the server is stored again: no second reply.
    QFile::remove(p.inbox());
    QFile::remove(p.folder() + ids[0] + ".htm");
    // The message gets the same id as before, and with it the same reply id. The outbox was left
    // in place, so a second reply would make its count 2.
    EXPECT_EQ(pickup(), ids);
    EXPECT_EQ(p.outboxLines().size(), 1);
    EXPECT_EQ(inboxStatus(), "8");
}
