// The fake POP3 session that engine tests use keeps the real session's contract.
#include "tests/support/FakePop3Session.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace platform::pop3;
using namespace testing_support;

namespace {

// Drives the fake session through connecting, listing, downloading and disconnecting against a
// server object that the test fills and scripts. The mailbox starts each test with three messages;
// sessions work on it by reference, so a test reads the outcome from the server after the session
// has ended. Messages are numbered from 1 in session calls but from 0 in the server's list.
struct Mailbox : FakePop3Server {
    Mailbox() {
        EXPECT_TRUE(addMessageFile(fixturePath("mime/plain-lf.eml"), "u1"));
        EXPECT_TRUE(addMessageFile(fixturePath("mime/attachments.eml"), "u2"));
        addMessage("Subject: third\r\n\r\nbody\r\n", "u3");
    }
};

} // namespace

TEST(Pop3Fake, SessionsComeFromTheFactoryAndReadTheirMessages) {
    Mailbox server;
    FakePop3Factory factory(server);
    platform::ScopedService<Pop3SessionFactory> seam(factory);
    TempFolder temp;
    auto s = newPop3Session();
    s->Server = "pop.example.test";
    s->Port = 995;
    s->TempFolder = temp.path();
    QList<int> reports;
    s->StatusMessage = [&](const QString&, int a, int b, int kind) {
        // Packs both numbers into one: message 2 of 3 is reported as 23.
        if (kind == StatusMessageOfMessages) reports << a * 10 + b;
    };
    ASSERT_EQ(s->Connect(), MailOk);
    ASSERT_EQ(s->DownloadHeaders(), MailOk);
    EXPECT_EQ(reports, (QList<int>{13, 23, 33}));
    EXPECT_EQ(server.login.server, "pop.example.test");
    EXPECT_EQ(server.login.port, 995);
    EXPECT_EQ(s->Messages.Count(), 3);
    EXPECT_EQ(s->Messages.item(3)->Subject, "third");
    EXPECT_EQ(s->MessageUid(2), "u2");
    // 14 bytes of subject, two line ends (4), "body" (4) and a last line end (2) make 24.
    EXPECT_EQ(s->MessageSize(3), 24);
    EXPECT_EQ(s->DownloadMessage(2), 2);
    ASSERT_NE(s->Messages.message(2), nullptr);
    EXPECT_FALSE(s->Messages.message(2)->Attachments.isEmpty());
    // The flag alone removes nothing; the message moves to the removed list when the session
    // disconnects.
    s->Messages.item(1)->DeleteFromServer = true;
    EXPECT_EQ(s->Disconnect(), MailOk);
    EXPECT_EQ(server.messages.size(), 2);
    EXPECT_EQ(server.removed.size(), 1);
    EXPECT_EQ(server.calls,
              (QStringList{"Connect", "DownloadHeaders", "DownloadMessage 2", "Disconnect"}));
}

TEST(Pop3Fake, ScriptedFailuresAndReleaseWithoutDisconnect) {
    Mailbox server;
    // Index 1 is message 2, whose download returns the code negated, since positive results are
    // message numbers.
    server.messages[1].failWith = MailConnectionLost;
    {
        FakePop3Session s(server);
        ASSERT_EQ(s.Connect(), MailOk);
        ASSERT_EQ(s.DownloadHeaders(), MailOk);
        s.Messages.item(1)->DeleteFromServer = true;
        EXPECT_EQ(s.DownloadMessage(2), -MailConnectionLost);
        // The lost connection ended the session, so even an intact message is refused.
        EXPECT_EQ(s.DownloadMessage(3), -MailNotConnected);
    }
    // Released without Disconnect, the session leaves its flagged message on the server.
    EXPECT_EQ(server.messages.size(), 3);
    EXPECT_EQ(server.sessionsAlive, 0);
    server.connectResult = MailBadLogin;
    FakePop3Session s(server);
    EXPECT_EQ(s.Connect(), MailBadLogin);
    EXPECT_EQ(s.DownloadHeaders(), MailNotConnected);
}

TEST(Pop3Fake, AbortInsideAnEventStopsAStalledDownload) {
    Mailbox server;
    server.messages[0].stalls = true;
    int reports = 0;
    server.onEvent = [&](FakePop3Session& s, int, int, int kind) {
        if (kind == StatusBytesOfMessage && ++reports == 5) s.Abort(0);
    };
    FakePop3Session s(server);
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    // Counts from the download on, so reports from connecting or listing cannot use up the five.
    reports = 0;
    EXPECT_EQ(s.DownloadMessage(1), -MailCanceled);
    EXPECT_EQ(reports, 5);
    EXPECT_EQ(s.Disconnect(), MailOk);
    EXPECT_EQ(server.messages.size(), 3);
}
