// The libcurl POP3 session against a real dovecot (plain and TLS ports), started once for the
// whole binary.
#include "platform/pop3/CurlPop3Session.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/RecordingFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QHash>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform::pop3;
using namespace testing_support;

namespace {

// The server's own answers to LIST and UIDL, read over a bare socket: number -> "size uid".
QHash<int, QString> serverListing(int port, const QByteArray& user, const QByteArray& password) {
    // A bare socket keeps CurlPop3Session out of the expected values, so a mistake in the session
    // cannot hide in both sides of the comparison.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    QByteArray in;
    // Reads until the collected bytes end with `end`. This suits a dialogue where one command is
    // answered before the next is sent, as the terminator is then the last thing to arrive. A
    // closed connection or an error ends the wait, and what came so far stays in `in`.
    const auto readUntil = [&](const QByteArray& end) {
        char buffer[4096];
        while (!in.endsWith(end)) {
            const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            in.append(buffer, n);
        }
    };
    // Sends one command and returns its answer. `in` is emptied first, otherwise the end of the
    // previous answer would satisfy readUntil at once. The 2 added to the length is the CR LF, and
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test binary.
    const auto ask = [&](const QByteArray& line, const QByteArray& end) {
        in.clear();
        ::send(s, (line + "\r\n").constData(), size_t(line.size() + 2), MSG_NOSIGNAL);
        readUntil(end);
        return in;
    };
    QHash<int, QString> listing;
    // If the connection fails the listing stays empty, which the caller notices by its size.
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server speaks first in POP3. Its greeting has to be read here, or it would be taken
        // for the answer to USER and each later answer would be off by one.
        readUntil("\r\n");
        ask("USER " + user, "\r\n");
        ask("PASS " + password, "\r\n");
        const QList<QByteArray> sizes = ask("LIST", "\r\n.\r\n").split('\n');
        const QList<QByteArray> uids = ask("UIDL", "\r\n.\r\n").split('\n');
        // Row 0 is the +OK line. "+OK, 1 120, 2 130, ." splits into five pieces, the last one
        // empty after the final line feed, so k runs over 1, 2 and 3. Row 3 is the lone dot, which
        // has one field and is dropped by the size check below.
        for (int k = 1; k + 1 < sizes.size() && k + 1 < uids.size(); ++k) {
            // trimmed() takes off the CR that splitting at the line feed leaves behind.
            const QList<QByteArray> size = sizes[k].trimmed().split(' ');
            const QList<QByteArray> uid = uids[k].trimmed().split(' ');
            if (size.size() == 2 && uid.size() == 2)
                listing.insert(size[0].toInt(), QString::fromLatin1(size[1] + ' ' + uid[1]));
        }
        ask("QUIT", "\r\n");
    }
    ::close(s);
    return listing;
}

// Tests share one server but not a mailbox: the user is named after the running test, and the
// mailbox is emptied before the test starts. A failed assertion in SetUp keeps the test body from
// running against a server that is not there.
class Pop3Dovecot : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
        // dovecot folds user names to lower case.
        user = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .toLower();
        server.setUser(user, "pw-" + user);
        server.clearMailbox(user);
    }

    // A session for the test's user on the plain port.
    std::unique_ptr<CurlPop3Session> session() {
        // The session comes back unconnected, so a test can still change its fields before it
        // calls Connect.
        auto s = std::make_unique<CurlPop3Session>();
        s->Server = "127.0.0.1";
        s->Port = server.port();
        s->UserName = user;
        s->Password = "pw-" + user;
        s->LogFile = temp.file("pop3.log");
        s->TempFolder = temp.file("temp");
        return s;
    }

    QByteArray message(int n, const QByteArray& body = "Hello\n") const {
        return "From: Sender " + QByteArray::number(n) + " <s" + QByteArray::number(n) +
               "@example.test>\nTo: bob@example.test\nSubject: message " + QByteArray::number(n) +
               "\nDate: Mon, 1 Jan 2024 10:00:00 +0000\n\n" + body;
    }

    DovecotServer& server = DovecotServer::shared();
    QString user;
    TempFolder temp;
};

} // namespace

TEST_F(Pop3Dovecot, LoginsGiveTheirCodes) {
    // The passwords are spelled out as "pw-" and the test's name in lower case, as SetUp builds
    // them. Renaming the test means changing them here and in the log checks below.
    const struct {
        const char* name;
        QString password;
        int authMode;
        int code;
    } cases[] = {
        {"password login", "pw-loginsgivetheircodes", 0, MailOk},
        {"wrong password", "wrong", 0, MailBadLogin},
        {"APOP login", "pw-loginsgivetheircodes", AuthModeApop, MailOk},
        {"APOP, wrong password", "wrong", AuthModeApop, MailBadLogin},
    };
    for (const auto& c : cases) {
        auto s = session();
        s->Password = c.password;
        s->AuthMode = c.authMode;
        EXPECT_EQ(s->Connect(), c.code) << c.name;
        s->Disconnect();
    }
    auto refused = session();
    // A port without a listener must give a code of its own, distinct from that of a rejected
    // password.
    refused->Port = freeLoopbackPort();
    EXPECT_EQ(refused->Connect(), MailConnectFailed);
    const QByteArray log = temp.read("pop3.log");
    // The user name stays readable in the log while the APOP digest after it is masked.
    EXPECT_TRUE(log.contains("APOP loginsgivetheircodes ********")) << log.toStdString();
    EXPECT_FALSE(log.contains("pw-loginsgivetheircodes")) << log.toStdString();
    EXPECT_FALSE(log.contains("wrong")) << log.toStdString();
    // The SASL PLAIN credentials, with and without the authorization id.
    const QByteArray credentials =
        QByteArray("loginsgivetheircodes") + '\0' + "pw-loginsgivetheircodes";
    // Base64 would hide the password from the plain search above, so the encoded forms are
    // searched for as well. SASL PLAIN joins authorization id, user and password with NUL bytes;
    // the first form leaves the authorization id empty, the second repeats the user there.
    EXPECT_FALSE(log.contains(('\0' + credentials).toBase64())) << log.toStdString();
    EXPECT_FALSE(log.contains(("loginsgivetheircodes" + ('\0' + credentials)).toBase64()));
}

TEST_F(Pop3Dovecot, CountUidsSizesAndHeadersAreTheServers) {
    // Bodies of 500, 1000 and 1500 letters give the messages different sizes, so swapped sizes
    // would show.
    for (int n = 1; n <= 3; ++n)
        server.deliver(user, message(n, QByteArray(n * 500, 'x') + "\n"));
    auto s = session();
    QList<QPair<int, int>> reports;
    s->StatusMessage = [&](const QString&, int i, int of, int kind) {
        if (kind == StatusMessageOfMessages) reports << qMakePair(i, of);
    };
    ASSERT_EQ(s->Connect(), MailOk);
    ASSERT_EQ(s->DownloadHeaders(), MailOk);
    EXPECT_EQ(reports, (QList<QPair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    // This logs in a second time while `s` is still connected. Neither side deletes anything, so
    // both describe the same three messages.
    const QHash<int, QString> listing =
        serverListing(server.port(), user.toLatin1(), ("pw-" + user).toLatin1());
    // Both counts are asserted before the loop, which indexes messages and listing from 1 to 3.
    ASSERT_EQ(s->Messages.Count(), 3);
    ASSERT_EQ(listing.size(), 3);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(QString::number(s->MessageSize(i)) + ' ' + s->MessageUid(i), listing[i]);
        EXPECT_EQ(s->Messages.item(i)->Subject, QString("message %1").arg(i));
        EXPECT_EQ(s->Messages.item(i)->FromAddr, QString("s%1@example.test").arg(i));
    }
    EXPECT_EQ(s->Disconnect(), MailOk);
}

TEST_F(Pop3Dovecot, FlaggedMessagesGoOnlyWithDisconnect) {
    // The mailbox is refilled for each round, so the round that deletes cannot affect the other.
    for (const bool disconnect : {false, true}) {
        server.clearMailbox(user);
        for (int n = 1; n <= 3; ++n)
            server.deliver(user, message(n));
        {
            // The inner block ends this session before `check` logs in, so `check` sees what the
            // server kept.
            auto s = session();
            ASSERT_EQ(s->Connect(), MailOk);
            ASSERT_EQ(s->DownloadHeaders(), MailOk);
            for (int i = 1; i <= 3; ++i)
                ASSERT_EQ(s->DownloadMessage(i), i);
            // Flagging the first and the last leaves the middle one. After Disconnect the survivor
            // is "message 2", now numbered 1; without it all three remain and number 1 is still
            // "message 1".
            s->Messages.item(1)->DeleteFromServer = true;
            s->Messages.item(3)->DeleteFromServer = true;
            if (disconnect) {
                EXPECT_EQ(s->Disconnect(), MailOk);
            }
        } // released: a session without Disconnect is cut
        auto check = session();
        ASSERT_EQ(check->Connect(), MailOk);
        ASSERT_EQ(check->DownloadHeaders(), MailOk);
        EXPECT_EQ(check->Messages.Count(), disconnect ? 1 : 3);
        EXPECT_EQ(check->Messages.item(1)->Subject, disconnect ? "message 2" : "message 1");
        check->Disconnect();
        EXPECT_EQ(server.messageCount(user), disconnect ? 1 : 3);
    }
}

// Dot-stuffed lines come back unstuffed and nothing else changes: the message as stored (its
// header block and its body) is the server's, byte for byte, whether it was read from memory or,
// being large, from a work file.
TEST_F(Pop3Dovecot, ADotBodyArrivesByteForByte) {
    // POP3 puts an extra dot before a line that starts with one, so "." travels as ".." and "..."
    // as "....". These lines show whether exactly one dot is taken off, and whether a lone dot in
    // the body is mistaken for the end of the message.
    const QByteArray dots = ".\n..\n...x\n.\n";
    QByteArray large = dots;
    // The body alone exceeds the in-memory limit before the loop stops, and the dot lines recur
    // throughout it.
    while (large.size() <= CurlPop3Session::kInMemoryBelow)
        large += "line of a large message\n" + dots;
    const struct {
        const char* what;
        QByteArray body;
        bool workFile;
    } cases[] = {{"small", dots + "last line\n", false}, {"large", large + "last line\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.clearMailbox(user);
        QByteArray held = readBytes(server.deliver(user, message(1, c.body)));
        ASSERT_FALSE(held.isEmpty());
        held.replace("\n", "\r\n"); // what the server sends and counts
        RecordingFileSystem spy(".eml");
        // Declared before the session, so the session is destroyed first and the spy last.
        platform::ScopedService<platform::FileSystem> seam(spy);
        auto s = session();
        ASSERT_EQ(s->Connect(), MailOk);
        ASSERT_EQ(s->DownloadHeaders(), MailOk);
        QList<QPair<int, int>> bytes;
        // Set only after the headers are in, so the reports collected belong to the download of
        // the message.
        s->StatusMessage = [&](const QString&, int got, int of, int kind) {
            if (kind == StatusBytesOfMessage) bytes << qMakePair(got, of);
        };
        ASSERT_EQ(s->DownloadMessage(1), 1);
        EXPECT_EQ(s->MessageSize(1), held.size());
        ASSERT_FALSE(bytes.isEmpty());
        // The last report must be complete, with the total counted in CR LF form: the size of
        // `held` after the replacement.
        EXPECT_EQ(bytes.last(), qMakePair(int(held.size()), int(held.size())));
        const auto downloaded = s->Messages.message(1);
        ASSERT_NE(downloaded, nullptr);
        // The "\r\n" put between them is the blank line that ends the header block; neither
        // Headers nor BodyText contains it.
        const QByteArray stored = (downloaded->Headers + "\r\n" + downloaded->BodyText).toUtf8();
        EXPECT_TRUE(stored == held) << "stored " << stored.size() << " bytes of " << held.size();
        EXPECT_EQ(downloaded->Subject, "message 1");
        if (c.workFile)
            EXPECT_TRUE(spy.written == held) << spy.written.size() << " bytes of " << held.size();
        else
            EXPECT_EQ(spy.written, QByteArray()) << "a small message is read from memory";
        EXPECT_EQ(s->Disconnect(), MailOk);
    }
}

TEST_F(Pop3Dovecot, Port995IsTlsWithAVerifiedCertificate) {
    server.deliver(user, message(1));
    // libcurl's connect-to form: host and port asked for, then host and port really used. The
    // session believes it talks to localhost:995 while the connection goes to the test server's
    // own TLS port.
    const QString route = QStringLiteral("localhost:995:127.0.0.1:%1").arg(server.tlsPort());
    // The first round trusts the server's own certificate. The second gets an empty CA file, so
    // the same server must be refused in Connect.
    for (const bool trusted : {true, false}) {
        auto s = session();
        s->Server = "localhost";
        s->Port = 995;
        s->ConnectTo = route;
        if (trusted)
            s->CaFile = server.certificateFile();
        else
            s->CaFile = temp.write("other-ca.pem", "");
        const int connected = s->Connect();
        if (!trusted) {
            EXPECT_EQ(connected, MailConnectFailed);
            continue;
        }
        ASSERT_EQ(connected, MailOk);
        ASSERT_EQ(s->DownloadHeaders(), MailOk);
        EXPECT_EQ(s->Messages.Count(), 1);
        EXPECT_EQ(s->DownloadMessage(1), 1);
        EXPECT_EQ(s->Disconnect(), MailOk);
    }
    // The plain port does not speak TLS.
    auto plain = session();
    plain->Server = "localhost";
    plain->Port = 995;
    // Port 995 calls for TLS from the first byte, but here the route ends at the plain port.
    // Connect must fail and not carry on unencrypted.
    plain->ConnectTo = QStringLiteral("localhost:995:127.0.0.1:%1").arg(server.port());
    plain->CaFile = server.certificateFile();
    EXPECT_EQ(plain->Connect(), MailConnectFailed);
}

TEST_F(Pop3Dovecot, MessagesWithAttachmentsAreRead) {
    const QByteArray mixed =
        "From: a@example.test\nSubject: with file\nMIME-Version: 1.0\n"
        "Content-Type: multipart/mixed; boundary=\"b1\"\n\n--b1\nContent-Type: text/plain\n\n"
        "See the file.\n--b1\nContent-Type: application/octet-stream; name=\"data.bin\"\n"
        "Content-Transfer-Encoding: base64\nContent-Disposition: attachment; "
        "filename=\"data.bin\"\n\nAAECAwQFBgcICQ==\n--b1--\n";
    server.deliver(user, mixed);
    auto s = session();
    ASSERT_EQ(s->Connect(), MailOk);
    ASSERT_EQ(s->DownloadHeaders(), MailOk);
    ASSERT_EQ(s->DownloadMessage(1), 1);
    const auto m = s->Messages.message(1);
    ASSERT_NE(m, nullptr);
    // The message has two parts, but the text part does not count as an attachment.
    ASSERT_EQ(m->Attachments.size(), 1);
    EXPECT_EQ(m->Attachments[0].FileName, "data.bin");
    // Sixteen base64 characters with two pads make 16 / 4 * 3 - 2 = 10 bytes.
    EXPECT_EQ(m->Attachments[0].size(), 10);
    EXPECT_TRUE(m->Attachments[0].Save(temp.file("data.bin"), 1));
    EXPECT_EQ(temp.read("data.bin"), QByteArray::fromHex("00010203040506070809"));
    EXPECT_EQ(s->Disconnect(), MailOk);
}
