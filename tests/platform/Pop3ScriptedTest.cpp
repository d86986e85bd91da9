// The libcurl POP3 session against scripted conversations: what a real server cannot be made to
// do on cue (stalls, drops, garbled or refusing replies), and the exact bytes the session sends.
#include "platform/FileSystem.h"
#include "platform/pop3/CurlPop3Session.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/HeldStopwatch.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/StalledNameLookup.h"
#include "tests/support/TempFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <chrono>
#include <gtest/gtest.h>

using namespace platform::pop3;
using namespace testing_support;

namespace {

const QByteArray kGreeting = "+OK POP3 ready\r\n";

// Greeting, CAPA without SASL, USER/PASS and the NOOP of Connect.
QList<ScriptStep> loggedIn(const QList<ScriptStep>& rest = {}) {
    QList<ScriptStep> steps = {
        send(kGreeting),           expect("CAPA\r\n"), send("+OK\r\nUSER\r\nTOP\r\nUIDL\r\n.\r\n"),
        expect("USER bob\r\n"),    send("+OK\r\n"),    expect("PASS s3cret\r\n"),
        send("+OK logged in\r\n"), expect("NOOP\r\n"), send("+OK\r\n")};
    return steps + rest;
}

// STAT, LIST, UIDL and TOP of a mailbox with the given messages (header blocks only).
QList<ScriptStep> listed(const QList<QByteArray>& headers) {
    QByteArray list, uidl;
    for (int i = 1; i <= headers.size(); ++i) {
        list += QByteArray::number(i) + ' ' + QByteArray::number(headers[i - 1].size()) + "\r\n";
        uidl += QByteArray::number(i) + " uid-" + QByteArray::number(i) + "\r\n";
    }
    QList<ScriptStep> steps = {
        expect("STAT\r\n"), send("+OK " + QByteArray::number(headers.size()) + " 100\r\n"),
        expect("LIST\r\n"), send("+OK\r\n" + list + ".\r\n"),
        expect("UIDL\r\n"), send("+OK\r\n" + uidl + ".\r\n")};
    for (int i = 1; i <= headers.size(); ++i) {
        steps << expect("TOP " + QByteArray::number(i) + " 0\r\n")
              << send("+OK\r\n" + headers[i - 1] + "\r\n.\r\n");
    }
    return steps;
}

struct Session : CurlPop3Session {
    explicit Session(const ScriptedServer& server, const testing_support::TempFolder& temp) {
        Server = "127.0.0.1";
        Port = server.port();
        UserName = "bob";
        Password = "s3cret";
        LogFile = temp.file("pop3.log");
        TempFolder = temp.path();
        ConnectTimeoutMs = 2000;
        ResponseTimeoutMs = 2000;
    }
};

} // namespace

TEST(Pop3ScriptedLogin, UserPassLoginIsSentExactlyAndTheLogKeepsNoPassword) {
    TempFolder temp;
    FakeClock clock(QDateTime(QDate(2024, 3, 4), QTime(10, 5, 9)));
    platform::ScopedService<platform::Clock> clockSeam(clock);
    temp.write("pop3.log", "earlier session\r\n");
    ScriptedServer server(loggedIn({expect("QUIT\r\n"), send("+OK bye\r\n")}));
    {
        Session s(server, temp);
        EXPECT_EQ(s.Connect(), MailOk);
        EXPECT_EQ(s.Connect(), MailAlreadyConnected);
        EXPECT_EQ(s.Disconnect(), MailOk);
    }
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_TRUE(server.completed());
    const QByteArray log = temp.read("pop3.log");
    EXPECT_TRUE(log.startsWith("earlier session\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("2024-03-04 10:05:09 > USER bob\r\n")) << log.toStdString();
    EXPECT_FALSE(log.contains("s3cret")) << log.toStdString();
}

TEST(Pop3ScriptedLogin, RefusalsAndBadGreetingsGiveTheirCodes) {
    const QByteArray capa = "+OK\r\nUSER\r\n.\r\n";
    const struct {
        const char* name;
        QList<ScriptStep> script;
        int authMode;
        int code;
    } cases[] = {
        {"user rejected",
         {send(kGreeting), expect("CAPA\r\n"), send(capa), expect("USER bob\r\n"),
          send("-ERR no such user\r\n")},
         0,
         MailBadUserName},
        {"password rejected",
         {send(kGreeting), expect("CAPA\r\n"), send(capa), expect("USER bob\r\n"), send("+OK\r\n"),
          expect("PASS s3cret\r\n"), send("-ERR [AUTH] bad password\r\n")},
         0,
         MailBadLogin},
        {"greeting refuses", {send("-ERR too busy\r\n")}, 0, MailInvalidResponse},
        {"not a POP3 server", {send("SSH-2.0-OpenSSH_9.2\r\n")}, 0, MailInvalidResponse},
        {"APOP without a timestamp",
         {send(kGreeting), expect("CAPA\r\n"), send(capa)},
         AuthModeApop,
         MailNoAuthMode},
        {"closed before the greeting", {drop()}, 0, MailConnectionLost},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        ScriptedServer server(c.script);
        Session s(server, temp);
        s.AuthMode = c.authMode;
        EXPECT_EQ(s.Connect(), c.code) << c.name;
        EXPECT_EQ(server.failure().toStdString(), "") << c.name;
        EXPECT_EQ(s.DownloadHeaders(), MailNotConnected) << c.name;
    }
}

// A stored user name or password unescapes "%0D%0A" to a line break: sent as it stands, the
// rest of it would reach the server as a command of its own (a DELE, say).
TEST(Pop3ScriptedLogin, ALineBreakInTheLoginIsRefusedBeforeAnythingIsSent) {
    const struct {
        const char* name;
        QString user;
        QString password;
        int authMode;
        int code;
    } cases[] = {
        {"user name", "bob\r\nDELE 1", "s3cret", 0, MailBadUserName},
        {"user name, bare LF", "bob\nDELE 1", "s3cret", 0, MailBadUserName},
        {"APOP user name", "bob\rDELE 1", "s3cret", AuthModeApop, MailBadUserName},
        {"password", "bob", "s3cret\r\nDELE 1", 0, MailBadLogin},
        {"password with a NUL", "bob", QString::fromUtf8("s3\0cret", 7), 0, MailBadLogin},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        ScriptedServer server({send(kGreeting), expect("CAPA\r\n"), send("+OK\r\nUSER\r\n.\r\n"),
                               expect("USER bob\r\n")});
        {
            Session s(server, temp);
            s.UserName = c.user;
            s.Password = c.password;
            s.AuthMode = c.authMode;
            EXPECT_EQ(s.Connect(), c.code) << c.name;
            EXPECT_EQ(s.DownloadHeaders(), MailNotConnected) << c.name;
        }
        EXPECT_FALSE(server.received().contains("DELE")) << c.name;
        EXPECT_FALSE(temp.read("pop3.log").contains("s3cret")) << c.name;
    }
}

TEST(Pop3ScriptedLogin, ApopSendsTheDigestOfTimestampAndPassword) {
    const QByteArray stamp = "<1896.697170952@dbc.mtview.ca.us>";
    const QByteArray digest =
        QCryptographicHash::hash(stamp + "s3cret", QCryptographicHash::Md5).toHex();
    TempFolder temp;
    ScriptedServer server({send("+OK POP3 server ready " + stamp + "\r\n"), expect("CAPA\r\n"),
                           send("+OK\r\nUSER\r\nSASL PLAIN\r\n.\r\n"),
                           expect("APOP bob " + digest + "\r\n"), send("+OK\r\n"),
                           expect("NOOP\r\n"), send("+OK\r\n")});
    Session s(server, temp);
    s.AuthMode = AuthModeApop;
    EXPECT_EQ(s.Connect(), MailOk);
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_FALSE(temp.read("pop3.log").contains(digest));
}

TEST(Pop3ScriptedLogin, RefusedPortAndUnusableNames) {
    TempFolder temp;
    const struct {
        QString server;
        int port;
        int code;
    } cases[] = {
        {"127.0.0.1", freeLoopbackPort(), MailConnectFailed},
        {"no-such-host.invalid", 110, MailCannotResolve},
        {"bad host/name?x", 110, MailCannotResolve},
        {"", 110, MailCannotResolve},
        {"127.0.0.1", 70000, MailConnectFailed},
    };
    for (const auto& c : cases) {
        CurlPop3Session s;
        s.Server = c.server;
        s.Port = c.port;
        s.LogFile = temp.file("pop3.log");
        EXPECT_EQ(s.Connect(), c.code) << c.server.toStdString() << ":" << c.port;
    }
}

TEST(Pop3ScriptedLogin, NoGreetingTimesOutOrStopsOnAbort) {
    TempFolder temp;
    {
        ScriptedServer server({stall()});
        Session s(server, temp);
        s.ResponseTimeoutMs = 300;
        EXPECT_EQ(s.Connect(), MailConnectTimeout);
    }
    ScriptedServer server({stall()});
    Session s(server, temp);
    int events = 0;
    s.StatusMessage = [&](const QString&, int, int, int kind) {
        EXPECT_EQ(kind, StatusBytesOfMessage);
        if (++events == 3) s.Abort(0);
    };
    EXPECT_EQ(s.Connect(), MailCanceled);
    EXPECT_EQ(events, 3);
}

// A name server that does not answer holds a lookup for many seconds; Stop must not wait for it.
TEST(Pop3ScriptedLogin, AbortDuringAStalledNameLookupReturnsAtOnce) {
    TempFolder temp;
    StalledNameLookup lookup;
    CurlPop3Session s;
    s.Server = kStalledHost;
    s.LogFile = temp.file("pop3.log");
    s.StatusMessage = [&](const QString&, int, int, int) {
        if (lookup.started()) s.Abort(0);
    };
    HeldStopwatch took;
    took.start();
    EXPECT_EQ(s.Connect(), MailCanceled);
    EXPECT_LT(took.elapsedMs(), 1000);
    EXPECT_TRUE(lookup.started());
}

TEST(Pop3ScriptedHeaders, ListsUidsSizesAndReportsEachHeader) {
    TempFolder temp;
    const QList<QByteArray> headers = {"Subject: one\r\nFrom: a@x.test\r\n",
                                       "Subject: two\r\nFrom: b@x.test\r\n"};
    ScriptedServer server(loggedIn(listed(headers)));
    Session s(server, temp);
    QList<int> reported;
    s.StatusMessage = [&](const QString&, int n, int of, int kind) {
        if (kind == StatusMessageOfMessages) reported << n * 100 + of;
    };
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_EQ(s.Messages.Count(), 2);
    EXPECT_EQ(reported, (QList<int>{102, 202}));
    EXPECT_EQ(s.MessageUid(2), "uid-2");
    EXPECT_EQ(s.MessageSize(1), headers[0].size());
    EXPECT_EQ(s.MessageUid(3), "");
    EXPECT_EQ(s.MessageSize(0), 0);
}

TEST(Pop3ScriptedHeaders, GarbledStatAndServersWithoutUidlOrTop) {
    TempFolder temp;
    {
        ScriptedServer server(loggedIn({expect("STAT\r\n"), send("+OK many\r\n")}));
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk);
        EXPECT_EQ(s.DownloadHeaders(), MailInvalidResponse);
    }
    // The CAPA list leaves UIDL and TOP out: they are not asked for (a refusal would end the
    // session), and the header objects stay empty.
    ScriptedServer server({send(kGreeting), expect("CAPA\r\n"), send("+OK\r\nUSER\r\n.\r\n"),
                           expect("USER bob\r\n"), send("+OK\r\n"), expect("PASS s3cret\r\n"),
                           send("+OK\r\n"), expect("NOOP\r\n"), send("+OK\r\n"), expect("STAT\r\n"),
                           send("+OK 1 10\r\n"), expect("LIST\r\n"), send("+OK\r\n1 10\r\n.\r\n"),
                           expect("RETR 1\r\n"), send("+OK\r\nSubject: x\r\n\r\n.\r\n")});
    Session s(server, temp);
    ASSERT_EQ(s.Connect(), MailOk);
    EXPECT_EQ(s.DownloadHeaders(), MailOk);
    EXPECT_EQ(s.Messages.Count(), 1);
    EXPECT_EQ(s.MessageUid(1), "");
    EXPECT_EQ(s.MessageSize(1), 10);
    EXPECT_EQ(s.Messages.item(1)->Subject, "");
    EXPECT_EQ(s.DownloadMessage(1), 1);
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_TRUE(server.completed());
}

// A small message is read from memory and never written; a large one goes through a work file,
// written once. Both arrive byte for byte.
TEST(Pop3ScriptedDownload, DotStuffedLinesArriveByteForByte) {
    const QByteArray dotted = ".\r\n..\r\n...x\r\n.\r\nend\r\n";
    const QByteArray stuffed = "..\r\n...\r\n....x\r\n..\r\nend\r\n";
    const QByteArray large = QByteArray(1200 * 1024, 'a') + "\r\n";
    const struct {
        const char* name;
        QByteArray tail; // after the dotted lines
        bool workFile;
    } cases[] = {{"small", {}, false}, {"large", large, true}};
    for (const auto& c : cases) {
        const QByteArray message = "Subject: dots\r\n\r\n" + dotted + c.tail;
        TempFolder temp;
        ScriptedServer server(loggedIn(
            listed({"Subject: dots\r\n"}) +
            QList<ScriptStep>{expect("RETR 1\r\n"),
                              send("+OK\r\nSubject: dots\r\n\r\n" + stuffed + c.tail + ".\r\n"),
                              expect("QUIT\r\n"), send("+OK\r\n")}));
        RecordingFileSystem spy(".eml");
        platform::ScopedService<platform::FileSystem> seam(spy);
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk) << c.name;
        ASSERT_EQ(s.DownloadHeaders(), MailOk) << c.name;
        EXPECT_EQ(s.DownloadMessage(1), 1) << c.name;
        EXPECT_EQ(spy.written, c.workFile ? message : QByteArray()) << c.name;
        ASSERT_NE(s.Messages.message(1), nullptr) << c.name;
        EXPECT_EQ(s.Messages.message(1)->BodyText, QString::fromLatin1(dotted + c.tail)) << c.name;
        // The work file is gone once the message is read.
        EXPECT_EQ(QDir(temp.path()).entryList({"*.eml"}, QDir::Files), QStringList()) << c.name;
        EXPECT_EQ(s.Disconnect(), MailOk) << c.name;
        // The download's log lines, which may wait for a later write, are there once it ends.
        const QByteArray log = temp.read("pop3.log");
        EXPECT_TRUE(log.contains("DownloadMessage 1: " + QByteArray::number(message.size()) +
                                 " bytes, result 1"))
            << c.name;
        EXPECT_TRUE(log.contains("> QUIT")) << c.name;
    }
}

TEST(Pop3ScriptedDownload, AbortInsideAByteReportStopsAStalledDownloadAtOnce) {
    TempFolder temp;
    ScriptedServer server(loggedIn(
        listed({"Subject: big\r\n"}) +
        QList<ScriptStep>{expect("RETR 1\r\n"),
                          send("+OK\r\nSubject: big\r\n\r\n" + QByteArray(3000, 'a') + "\r\n"),
                          stall()}));
    Session s(server, temp);
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    int reports = 0;
    s.StatusMessage = [&](const QString&, int got, int, int kind) {
        if (kind == StatusBytesOfMessage && got > 0 && ++reports == 2) s.Abort(0);
    };
    HeldStopwatch took;
    took.start();
    EXPECT_EQ(s.DownloadMessage(1), -MailCanceled);
    EXPECT_LT(took.elapsedMs(), 1000);
    EXPECT_EQ(reports, 2);
    // The connection is gone: no QUIT, nothing more.
    EXPECT_EQ(s.DownloadMessage(1), -MailNotConnected);
    EXPECT_EQ(s.Disconnect(), MailOk);
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_TRUE(server.received().endsWith("RETR 1\r\n"));
}

TEST(Pop3ScriptedDownload, AStalledDownloadNobodyStopsEndsAtTheResponseTimeout) {
    TempFolder temp;
    ScriptedServer server(loggedIn(
        listed({"Subject: big\r\n"}) +
        QList<ScriptStep>{expect("RETR 1\r\n"), send("+OK\r\nSubject: big\r\n\r\nsome"), stall()}));
    Session s(server, temp);
    s.ResponseTimeoutMs = 1000;
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    int reports = 0;
    s.StatusMessage = [&](const QString&, int, int, int) { ++reports; };
    EXPECT_EQ(s.DownloadMessage(1), -MailConnectionLost);
    // Reports kept coming while it waited (one every tenth of a second, fewer on a busy machine).
    EXPECT_GE(reports, 3);
}

TEST(Pop3ScriptedDownload, CutShortRefusedAndDroppedMessagesFail) {
    const QByteArray header = "Subject: x\r\n";
    const struct {
        const char* name;
        QList<ScriptStep> retr;
        int result;
    } cases[] = {
        {"closed after a line end, no terminator",
         {send("+OK\r\nSubject: x\r\n\r\nline\r\n"), drop()},
         -MailConnectionLost},
        {"closed inside a line",
         {send("+OK\r\nSubject: x\r\n\r\nli"), drop()},
         -MailConnectionLost},
        {"closed before the reply", {drop()}, -MailConnectionLost},
        // libcurl answers a refusal with QUIT and ends the session.
        {"refused",
         {send("-ERR no such message\r\n"), expect("QUIT\r\n"), send("+OK\r\n")},
         -MailInvalidResponse},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        QList<ScriptStep> script = loggedIn(listed({header})) << expect("RETR 1\r\n");
        script += c.retr;
        ScriptedServer server(script);
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk) << c.name;
        ASSERT_EQ(s.DownloadHeaders(), MailOk) << c.name;
        EXPECT_EQ(s.DownloadMessage(1), c.result) << c.name;
        EXPECT_EQ(s.Messages.message(1), nullptr) << c.name;
        EXPECT_EQ(s.DownloadMessage(1), -MailNotConnected) << c.name;
        EXPECT_EQ(s.Disconnect(), MailOk) << c.name;
        ASSERT_TRUE(server.waitUntilClosed()) << c.name;
        EXPECT_EQ(server.failure().toStdString(), "") << c.name;
        EXPECT_EQ(server.completed(), true) << c.name;
        EXPECT_EQ(QDir(temp.path()).entryList({"*.eml"}, QDir::Files), QStringList()) << c.name;
    }
}

// A work file that takes every byte but keeps none: as when the disk drops what it was given.
class LosingFileSystem : public platform::RealFileSystem {
public:
    bool writeFile(const QString& path, const QByteArray& data) override {
        return path.endsWith(".eml") || RealFileSystem::writeFile(path, data);
    }
    bool appendFile(const QString& path, const QByteArray& data) override {
        return path.endsWith(".eml") || RealFileSystem::appendFile(path, data);
    }
};

TEST(Pop3ScriptedDownload, AMessageWhoseWorkFileFailsIsNotKept) {
    FaultyFileSystem failing;
    failing.failOn(FsOp::Write, ".eml");
    LosingFileSystem losing;
    const struct {
        const char* name;
        platform::FileSystem& fs;
    } cases[] = {{"the work file cannot be written", failing},
                 {"the work file cannot be read back", losing}};
    for (const auto& c : cases) {
        TempFolder temp;
        // Large enough for a work file (a small message is never written).
        const QByteArray body(1200 * 1024, 'b');
        ScriptedServer server(
            loggedIn(listed({"Subject: 1\r\n"}) +
                     QList<ScriptStep>{expect("RETR 1\r\n"),
                                       send("+OK\r\nSubject: 1\r\n\r\n" + body + "\r\n.\r\n"),
                                       expect("QUIT\r\n"), send("+OK\r\n")}));
        platform::ScopedService<platform::FileSystem> seam(c.fs);
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk) << c.name;
        ASSERT_EQ(s.DownloadHeaders(), MailOk) << c.name;
        EXPECT_EQ(s.DownloadMessage(1), -MailMessageObjectFailed) << c.name;
        EXPECT_EQ(s.Messages.message(1), nullptr) << c.name;
        // The reply was read to its end: the session goes on.
        EXPECT_EQ(s.Disconnect(), MailOk) << c.name;
        ASSERT_TRUE(server.waitUntilClosed()) << c.name;
        EXPECT_EQ(server.failure().toStdString(), "") << c.name;
        EXPECT_TRUE(server.completed()) << c.name;
    }
}

TEST(Pop3ScriptedDisconnect, FlaggedMessagesAreDeletedBeforeQuit) {
    TempFolder temp;
    const QList<QByteArray> headers = {"Subject: 1\r\n", "Subject: 2\r\n", "Subject: 3\r\n"};
    ScriptedServer server(loggedIn(
        listed(headers) +
        QList<ScriptStep>{expect("RETR 2\r\n"), send("+OK\r\nSubject: 2\r\n\r\nb\r\n.\r\n"),
                          expect("DELE 1\r\n"), send("+OK\r\n"), expect("DELE 2\r\n"),
                          send("+OK\r\n"), expect("QUIT\r\n"), send("+OK\r\n")}));
    Session s(server, temp);
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    s.Messages.item(1)->DeleteFromServer = true;
    const auto header2 = s.Messages.item(2);
    ASSERT_EQ(s.DownloadMessage(2), 2);
    header2->DeleteFromServer = true; // flagged on the header object taken before the download
    EXPECT_EQ(s.Disconnect(), MailOk);
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
    EXPECT_TRUE(server.completed());
}

TEST(Pop3ScriptedDisconnect, ASessionReleasedWithoutDisconnectSendsNothingMore) {
    TempFolder temp;
    ScriptedServer server(loggedIn(listed({"Subject: 1\r\n"})));
    {
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk);
        ASSERT_EQ(s.DownloadHeaders(), MailOk);
        s.Messages.item(1)->DeleteFromServer = true;
    }
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_TRUE(server.received().endsWith("TOP 1 0\r\n")) << server.received().toStdString();
}

TEST(Pop3ScriptedCalls, AConnectionDroppedBetweenCallsIsNotMadeAgain) {
    TempFolder temp;
    ScriptedServer server(loggedIn({drop()}));
    Session s(server, temp);
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_TRUE(server.waitUntilClosed());
    // A new connection could number the messages differently: the session ends instead.
    EXPECT_EQ(s.DownloadHeaders(), MailConnectionLost);
    EXPECT_EQ(s.DownloadHeaders(), MailNotConnected);
    EXPECT_EQ(server.failure().toStdString(), "");
}

TEST(Pop3ScriptedCalls, ACallFromInsideAnEventIsRefused) {
    TempFolder temp;
    ScriptedServer server(loggedIn(listed({"Subject: 1\r\n"})));
    Session s(server, temp);
    int inner = 0;
    s.StatusMessage = [&](const QString&, int, int, int kind) {
        if (kind == StatusMessageOfMessages) inner = s.DownloadMessage(1);
    };
    ASSERT_EQ(s.Connect(), MailOk);
    EXPECT_EQ(s.DownloadHeaders(), MailOk);
    EXPECT_EQ(inner, -MailCallPending);
}

TEST(Pop3ScriptedShutdown, AProgramEndInsideADownloadLeavesNoWorkFileAndNoUnwrittenLogLine) {
    TempFolder temp;
    // More than one piece of the work file, so part of the message is on disk when it stalls.
    const QByteArray body(1536 * 1024, 'a');
    ScriptedServer server(
        loggedIn(listed({"Subject: big\r\n"}) +
                 QList<ScriptStep>{expect("RETR 1\r\n"), send("+OK\r\nSubject: big\r\n\r\n" + body),
                                   stall()}));
    Session s(server, temp);
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    const QDir folder(temp.path());
    bool ended = false;
    QStringList workFilesBefore, workFilesAfter;
    QByteArray logAfter;
    s.StatusMessage = [&](const QString&, int got, int, int kind) {
        if (ended || kind != StatusBytesOfMessage || got <= 1024 * 1024) return;
        workFilesBefore = folder.entryList({"*.eml"}, QDir::Files);
        // What the program's end does inside the event, before nothing runs any more.
        s.Abort(0);
        s.closeFiles();
        ended = true;
        workFilesAfter = folder.entryList({"*.eml"}, QDir::Files);
        logAfter = temp.read("pop3.log");
    };
    s.DownloadMessage(1);
    ASSERT_TRUE(ended);
    EXPECT_EQ(workFilesBefore.size(), 1) << "the download was partly on disk";
    EXPECT_EQ(workFilesAfter, QStringList());
    EXPECT_TRUE(logAfter.contains("> RETR 1\r\n"));
    EXPECT_TRUE(logAfter.contains("- Program ends\r\n"));
    EXPECT_FALSE(logAfter.contains("s3cret"));
}

// The login of a server that offers PIPELINING, and the listing of `count` messages.
QList<ScriptStep> pipeliningListed(int count) {
    QList<QByteArray> headers;
    for (int i = 1; i <= count; ++i)
        headers << "Subject: " + QByteArray::number(i) + "\r\n";
    QList<ScriptStep> steps = loggedIn(listed(headers));
    steps[2] = send("+OK\r\nUSER\r\nTOP\r\nUIDL\r\nPIPELINING\r\n.\r\n");
    return steps;
}

QByteArray numberedMessage(int n) {
    return "+OK\r\nSubject: " + QByteArray::number(n) + "\r\n\r\nbody " + QByteArray::number(n) +
           "\r\n.\r\n";
}

// The downloads the caller names go out ahead only where the server pipelines, and only those:
// without PIPELINING nothing is sent before the caller asks for it.
TEST(PickupPipelining, NamedDownloadsGoOutAheadOnlyWhereTheServerPipelines) {
    const struct {
        const char* name;
        bool pipelining;
        std::vector<int> named;
        QByteArray sentAfterTheFirst;
    } cases[] = {
        {"pipelining, two named", true, {2, 3}, "RETR 1\r\nRETR 2\r\nRETR 3\r\n"},
        {"pipelining, none named", true, {}, "RETR 1\r\n"},
        {"no pipelining, two named", false, {2, 3}, "RETR 1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        QList<ScriptStep> steps = pipeliningListed(3);
        if (!c.pipelining)
            steps = loggedIn(listed({"Subject: 1\r\n", "Subject: 2\r\n", "Subject: 3\r\n"}));
        ScriptedServer server(
            steps + QList<ScriptStep>{expectAlone("RETR 1\r\n"), send(numberedMessage(1))});
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk);
        ASSERT_EQ(s.DownloadHeaders(), MailOk);
        s.DownloadsAhead = c.named;
        ASSERT_EQ(s.DownloadMessage(1), 1);
        const QByteArray sent = server.sentSoFar();
        EXPECT_EQ(sent.mid(sent.indexOf("RETR 1")).toStdString(),
                  c.sentAfterTheFirst.toStdString());
        EXPECT_TRUE(s.DownloadsAhead.empty()) << "the download uses the names up";
        EXPECT_EQ(server.failure().toStdString(), "");
    }
}

// Where the server pipelines, the RETRs of the downloads the caller names go out several in one
// write, up to a depth of eight, refilled when half of them are answered. Each reply is taken by
// the download that asks for it; when the caller asks for another message than it named, the
// replies ahead are read and let go (a refusal too), and only what it names from then on goes
// out ahead.
TEST(PickupPipelining, TheNextRetrsGoOutTogetherAndEachReplyIsTakenByItsOwnDownload) {
    const auto retr = [](int n) { return expect("RETR " + QByteArray::number(n) + "\r\n"); };
    const auto retrs = [&](int from, int to) {
        QList<ScriptStep> steps;
        for (int n = from; n <= to; ++n)
            steps << retr(n);
        return steps;
    };
    const auto messages = [](int from, int to) {
        QList<ScriptStep> steps;
        for (int n = from; n <= to; ++n)
            steps << send(numberedMessage(n));
        return steps;
    };
    const struct {
        const char* name;
        int count;
        QList<ScriptStep> script; // after the listing
        QList<int> downloads;
        std::vector<int> firstNamed; // named at the first download; later, the downloads to come
    } cases[] = {
        // Eight RETRs before the first of their replies, then three more once four are read:
        // only together.
        {"in order",
         12,
         QList<ScriptStep>{retr(1), send(numberedMessage(1))} + retrs(2, 9) + messages(2, 5) +
             retrs(10, 12) + messages(6, 12),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        // Message 3 passed over: its refusal and the replies after it are let go.
        {"one passed over",
         5,
         QList<ScriptStep>{retr(1), send(numberedMessage(1))} + retrs(2, 5) +
             QList<ScriptStep>{send(numberedMessage(2)), send("-ERR no such message\r\n"),
                               send(numberedMessage(4)), send(numberedMessage(5)), retr(4),
                               send(numberedMessage(4)), retr(5), send(numberedMessage(5))},
         {1, 2, 4, 5},
         {2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        ScriptedServer server(pipeliningListed(c.count) + c.script +
                              QList<ScriptStep>{expect("QUIT\r\n"), send("+OK\r\n")});
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk);
        ASSERT_EQ(s.DownloadHeaders(), MailOk);
        for (qsizetype k = 0; k < c.downloads.size(); ++k) {
            const int n = c.downloads[k];
            SCOPED_TRACE(n);
            s.DownloadsAhead =
                k == 0 ? c.firstNamed
                       : std::vector<int>(c.downloads.begin() + k + 1, c.downloads.end());
            ASSERT_EQ(s.DownloadMessage(n), n);
            EXPECT_EQ(s.Messages.message(n)->Subject, QString::number(n));
            EXPECT_EQ(s.Messages.message(n)->BodyText, "body " + QString::number(n) + "\r\n");
        }
        EXPECT_EQ(s.Disconnect(), MailOk);
        ASSERT_TRUE(server.waitUntilClosed());
        EXPECT_EQ(server.failure().toStdString(), "");
        EXPECT_TRUE(server.completed());
    }
}

// Replies to RETRs sent together come while the session sends nothing, so the kernel would hold
// its acknowledgements back; a server that waits for them before a short write (this one does,
// as most do unless told otherwise) would wait that long for every reply. The session
// acknowledges at once: hundreds of short replies take a fraction of a second, not seconds.
TEST(PickupPipelining, RepliesToRetrsSentTogetherDoNotWaitForAcknowledgements) {
    TempFolder temp;
    const int count = 1000;
    QList<ScriptStep> retrs;
    for (int n = 1; n <= count; ++n)
        retrs << expect("RETR " + QByteArray::number(n) + "\r\n") << send(numberedMessage(n));
    ScriptedServer server(pipeliningListed(count) + retrs +
                          QList<ScriptStep>{expect("QUIT\r\n"), send("+OK\r\n")});
    Session s(server, temp);
    ASSERT_EQ(s.Connect(), MailOk);
    ASSERT_EQ(s.DownloadHeaders(), MailOk);
    HeldStopwatch took;
    took.start();
    for (int n = 1; n <= count; ++n) {
        s.DownloadsAhead.clear();
        for (int next = n + 1; next <= std::min(count, n + kMostDownloadsAhead); ++next)
            s.DownloadsAhead.push_back(next);
        ASSERT_EQ(s.DownloadMessage(n), n);
    }
    // They take under a tenth of a second; held acknowledgements make the server wait up to
    // 40 ms at a time, from half a second to several seconds for these.
    EXPECT_LT(took.elapsedMs(), 600);
    EXPECT_EQ(s.Disconnect(), MailOk);
    ASSERT_TRUE(server.waitUntilClosed());
    EXPECT_EQ(server.failure().toStdString(), "");
}

// A refusal inside a pipeline ends the session as any refusal does, with QUIT, once the replies
// already on their way are read; removals answered before it stand.
TEST(PickupPipelining, ARefusalInsideAPipelineEndsTheSessionWithQuit) {
    const QList<ScriptStep> pipelining = {send(kGreeting),
                                          expect("CAPA\r\n"),
                                          send("+OK\r\nUSER\r\nTOP\r\nUIDL\r\nPIPELINING\r\n.\r\n"),
                                          expect("USER bob\r\n"),
                                          send("+OK\r\n"),
                                          expect("PASS s3cret\r\n"),
                                          send("+OK\r\n"),
                                          expect("NOOP\r\n"),
                                          send("+OK\r\n"),
                                          expect("STAT\r\n"),
                                          send("+OK 3 30\r\n"),
                                          expect("LIST\r\n"),
                                          send("+OK\r\n1 10\r\n2 10\r\n3 10\r\n.\r\n"),
                                          expect("UIDL\r\n"),
                                          send("+OK\r\n1 a\r\n2 b\r\n3 c\r\n.\r\n")};
    const QList<ScriptStep> tops = {expect("TOP 1 0\r\n"), expect("TOP 2 0\r\n"),
                                    expect("TOP 3 0\r\n")};
    const struct {
        const char* name;
        QList<ScriptStep> rest;
        int headers;
        int disconnect;
    } cases[] = {
        {"a TOP refused",
         tops + QList<ScriptStep>{send("+OK\r\nSubject: 1\r\n\r\n.\r\n"), send("-ERR gone\r\n"),
                                  send("+OK\r\nSubject: 3\r\n\r\n.\r\n"), expect("QUIT\r\n"),
                                  send("+OK\r\n")},
         MailInvalidResponse, MailOk},
        {"a DELE refused",
         tops + QList<ScriptStep>{send("+OK\r\nSubject: 1\r\n\r\n.\r\n"),
                                  send("+OK\r\nSubject: 2\r\n\r\n.\r\n"),
                                  send("+OK\r\nSubject: 3\r\n\r\n.\r\n"), expect("DELE 1\r\n"),
                                  expect("DELE 2\r\n"), expect("DELE 3\r\n"), send("+OK\r\n"),
                                  send("-ERR locked\r\n"), send("+OK\r\n"), expect("QUIT\r\n"),
                                  send("+OK\r\n")},
         MailOk, MailInvalidResponse},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        ScriptedServer server(pipelining + c.rest);
        Session s(server, temp);
        ASSERT_EQ(s.Connect(), MailOk) << c.name;
        EXPECT_EQ(s.DownloadHeaders(), c.headers) << c.name;
        for (int k = 1; k <= s.Messages.Count(); ++k)
            s.Messages.item(k)->DeleteFromServer = true;
        EXPECT_EQ(s.Disconnect(), c.disconnect) << c.name;
        ASSERT_TRUE(server.waitUntilClosed()) << c.name;
        EXPECT_EQ(server.failure().toStdString(), "") << c.name;
        EXPECT_TRUE(server.completed()) << c.name;
        EXPECT_TRUE(server.received().endsWith("QUIT\r\n")) << c.name;
    }
}
