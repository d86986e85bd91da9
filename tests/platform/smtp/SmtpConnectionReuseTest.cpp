// One component sends several messages over one kept connection; a failed message ends it and
// a connection the server closes is made again. Scripted, so the commands and the connections
// are checked byte by byte.
#include "platform/smtp/CurlSmtpComponent.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

QList<ScriptStep> greeting() {
    return {send("220 scripted ESMTP\r\n"), expectStart("EHLO "),
            send("250-scripted\r\n250 SIZE 1000000\r\n")};
}

// The greeting of a server that wants a logon, and the client's logon.
QList<ScriptStep> greetingWithLogon() {
    return {send("220 scripted ESMTP\r\n"),
            expectStart("EHLO "),
            send("250-scripted\r\n250 AUTH PLAIN\r\n"),
            expect("AUTH PLAIN\r\n"),
            send("334 \r\n"),
            expectStart(""),
            send("235 welcome\r\n")};
}

// Message `n` (sender me<n>@example.com) taken by the server.
QList<ScriptStep> message(int n) {
    return {expectStart("MAIL FROM:<me" + QByteArray::number(n) + "@example.com>"),
            send("250 ok\r\n"),
            expect("RCPT TO:<you@example.com>\r\n"),
            send("250 ok\r\n"),
            expect("DATA\r\n"),
            send("354 go ahead\r\n"),
            skipThrough(".\r\n"),
            send("250 queued\r\n")};
}

// The close after a failed message.
QList<ScriptStep> quit() {
    return {expect("QUIT\r\n"), send("221 bye\r\n")};
}

// The close at the end of the run.
QList<ScriptStep> endOfRun() {
    return QList<ScriptStep>{expect("NOOP\r\n"), send("250 ok\r\n")} + quit();
}

struct Sender {
    TempFolder folder;
    CurlSmtpComponent smtp;

    explicit Sender(const ScriptedServer& server, bool logon = false) {
        smtp.setLogFile(folder.file("smtp.log"));
        smtp.setMailServer("127.0.0.1");
        smtp.setPort(server.port());
        smtp.setTimeouts(5, 2);
        if (logon) {
            smtp.setAuthMode(SmtpComponent::AuthLogin);
            smtp.setAuthUser("user");
            smtp.setAuthPassword("secret");
        }
    }
    int send(int n) {
        smtp.Clear(SmtpComponent::ClearRecipients);
        smtp.setFrom(QStringLiteral("me%1@example.com").arg(n));
        smtp.AddRecipient("", "you@example.com", SmtpComponent::To);
        smtp.setBodyText(QStringLiteral("Message %1\r\n").arg(n));
        return smtp.Send();
    }
    QString log() { return QString::fromUtf8(folder.read("smtp.log")); }
};

// The log's result lines, one a Send.
QStringList results(const QString& log) {
    QStringList out;
    for (const QString& line : log.split("\r\n"))
        if (line.contains(" Result ")) out.append(line.section(" Result ", 1));
    return out;
}

} // namespace

TEST(SmtpConnectionReuse, SeveralMessagesGoOverOneConnectionWithTheCommandsInOrder) {
    ScriptedServer server(greeting() + message(1) + message(2) + message(3) + endOfRun());
    {
        Sender s(server);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(s.send(n), 0) << s.log().toStdString();
        const QString log = s.log();
        EXPECT_EQ(results(log), QStringList({"0", "0", "0"}));
        EXPECT_EQ(log.count("> EHLO "), 1);
        // Each message's lines follow its own "Send to" line.
        const QStringList sends = log.split(" Send to ");
        ASSERT_EQ(sends.size(), 4);
        for (int n = 1; n <= 3; ++n)
            EXPECT_TRUE(sends[n].contains(QStringLiteral("> MAIL FROM:<me%1@").arg(n))) << n;
    }
    EXPECT_TRUE(server.waitUntilClosed());
    EXPECT_TRUE(server.completed()) << server.failure().toStdString();
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_EQ(server.connections(), 1);
}

TEST(SmtpConnectionReuse, AMessageRefusedMidRunEndsItsConnectionAndTheNextGoOnANewOne) {
    const struct {
        const char* what;
        QList<ScriptStep> refusal;
        int code;
    } cases[] = {
        {"sender refused", {expectStart("MAIL FROM:<me2@"), send("553 not you\r\n")}, 7},
        {"recipient refused",
         {expectStart("MAIL FROM:<me2@"), send("250 ok\r\n"), expectStart("RCPT TO:"),
          send("550 no such user\r\n")},
         8},
        {"message refused after its end",
         {expectStart("MAIL FROM:<me2@"), send("250 ok\r\n"), expectStart("RCPT TO:"),
          send("250 ok\r\n"), expect("DATA\r\n"), send("354 go\r\n"), skipThrough(".\r\n"),
          send("552 too big\r\n")},
         4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server(greeting() + message(1) + c.refusal + quit() +
                              QList<ScriptStep>{nextConnection()} + greeting() + message(3) +
                              message(4) + endOfRun());
        {
            Sender s(server);
            EXPECT_EQ(s.send(1), 0);
            EXPECT_EQ(s.send(2), c.code);
            EXPECT_EQ(s.send(3), 0) << s.log().toStdString();
            EXPECT_EQ(s.send(4), 0);
            EXPECT_EQ(results(s.log()).size(), 4);
        }
        EXPECT_TRUE(server.waitUntilClosed());
        EXPECT_TRUE(server.completed()) << server.failure().toStdString();
        EXPECT_EQ(server.connections(), 2);
    }
}

TEST(SmtpConnectionReuse, AServerClosingBetweenMessagesMakesTheRunReconnectAndGoOn) {
    const struct {
        const char* what;
        QList<ScriptStep> closing;
        bool logon;
    } cases[] = {
        {"closed without a word", {drop()}, false},
        {"closed with a 421", {send("421 closing\r\n"), drop()}, false},
        {"closed when the next message began",
         {expectStart("MAIL FROM:<me2@"), send("421 idle too long\r\n"), drop()},
         false},
        {"closed, then a logon again", {drop()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<ScriptStep> hello = c.logon ? greetingWithLogon() : greeting();
        ScriptedServer server(hello + message(1) + c.closing + QList<ScriptStep>{nextConnection()} +
                              hello + message(2) + message(3) + endOfRun());
        {
            Sender s(server, c.logon);
            for (int n = 1; n <= 3; ++n)
                EXPECT_EQ(s.send(n), 0) << n << "\n" << s.log().toStdString();
            EXPECT_EQ(results(s.log()), QStringList({"0", "0", "0"}));
        }
        EXPECT_TRUE(server.waitUntilClosed());
        EXPECT_TRUE(server.completed()) << server.failure().toStdString();
        EXPECT_EQ(server.failure().toStdString(), "");
        EXPECT_EQ(server.connections(), 2);
    }
}

// The message went out; a server that then never answers the closing QUIT must not hold the end
// of the run for the whole reply timeout.
TEST(SmtpConnectionReuse, AServerSilentAtTheClosingQuitDoesNotHoldTheEndOfTheRun) {
    ScriptedServer server(
        greeting() + message(1) +
        QList<ScriptStep>{expect("NOOP\r\n"), send("250 ok\r\n"), expect("QUIT\r\n"), stall()});
    const auto start = std::chrono::steady_clock::now();
    {
        Sender s(server);
        s.smtp.setTimeouts(5, 30);
        EXPECT_EQ(s.send(1), 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
}

// A stop that comes once the whole message is out waits a little for the server's reply: a
// message the server took counts as sent (and is not sent again); a server that stays silent
// is cut off once that wait is over.
TEST(SmtpConnectionReuse, ACancelOnceTheWholeMessageIsOutWaitsForTheServersReply) {
    const struct {
        const char* what;
        bool answers;
        int code;
    } cases[] = {{"the server takes it", true, 0}, {"the server stays silent", false, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The reply to the final "." comes late, or never.
        QList<ScriptStep> script = greeting() + message(1);
        const ScriptStep reply = script.takeLast();
        script += hold();
        if (c.answers) script += QList<ScriptStep>{reply} + endOfRun();
        ScriptedServer server(script);
        auto took = std::chrono::steady_clock::duration::zero();
        {
            Sender s(server);
            QObject::connect(&s.smtp, &SmtpComponent::Progress, [&] {
                if (!server.holding()) return;
                s.smtp.Cancel();
                if (c.answers) server.release();
            });
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(s.send(1), c.code) << s.log().toStdString();
            took = std::chrono::steady_clock::now() - start;
            server.release();
            EXPECT_TRUE(s.log().contains("waiting up to 2 s for the server's reply"))
                << s.log().toStdString();
        }
        EXPECT_TRUE(server.waitUntilClosed());
        EXPECT_EQ(server.failure().toStdString(), "");
        EXPECT_EQ(server.connections(), 1);
        if (c.answers) {
            EXPECT_TRUE(server.completed());
        } else {
            // The reply timeout of the Sender (2 s) bounds the wait.
            EXPECT_GE(took, std::chrono::seconds(2));
            EXPECT_LT(took, std::chrono::seconds(10));
        }
    }
}
