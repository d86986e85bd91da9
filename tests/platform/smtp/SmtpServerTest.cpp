// The real component against aiosmtpd on 127.0.0.1 (started once for this binary).
#include "platform/smtp/CurlSmtpComponent.h"
#include "tests/platform/smtp/ParsedMail.h"
#include "tests/support/RefusingPort.h"
#include "tests/support/SmtpServerEnvironment.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

using namespace platform;
using testing_support::ReceivedMail;
using testing_support::RefusingPort;
using testing_support::SmtpServerEnvironment;
using testing_support::SmtpTestServer;
using testing_support::TempFolder;

namespace {

const QString kUser = QStringLiteral("alice");
// Has letters outside ASCII, so a logon works only if client and server agree on UTF-8.
const QString kPassword = QString::fromUtf8("S3cr3t-Pässwörd");
const QString kRefused = QStringLiteral("refused@example.net");

// Null until the environment below has started the server and filled it in. Tests and fixtures may
// use it; static initialisers may not.
SmtpTestServer* server = nullptr;

// Reads the constants above while static objects are being set up, so they have to stay defined
// before the environment in this file.
SmtpTestServer::Options serverOptions() {
    SmtpTestServer::Options options;
    options.user = kUser;
    options.password = kPassword;
    options.refusedRecipients = {kRefused};
    options.tls = true;
    return options;
}

// The variable exists only so that the registration runs before the tests start. GoogleTest owns
// the environment and deletes it, so nothing here may.
[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new SmtpServerEnvironment(server, serverOptions()));

class SmtpServer : public ::testing::Test {
protected:
    // The server outlives the single test, so mail left by an earlier one has to go before
    // messages are counted.
    void SetUp() override { server->clear(); }

    // A component with a message ready for the listener.
    std::unique_ptr<CurlSmtpComponent> component(const QString& listener = "open") {
        auto smtp = std::make_unique<CurlSmtpComponent>();
        // All components of one test write to the same log file, so a check at the end of a test
        // sees every dialogue it held.
        smtp->setLogFile(log());
        smtp->setMailServer("127.0.0.1");
        smtp->setPort(server->port(listener));
        smtp->setFrom("sender@example.com");
        smtp->setSubject("Test");
        smtp->setBodyText("Hello\r\n");
        smtp->AddRecipient("", "to@example.com", SmtpComponent::To);
        return smtp;
    }
    // AuthLogin asks for a logon but does not fix the mechanism: with this same setting the tests
    // see AUTH PLAIN on the "auth" listener and AUTH LOGIN on the "login" one.
    void logOn(SmtpComponent& smtp, const QString& password = kPassword) {
        smtp.setAuthMode(SmtpComponent::AuthLogin);
        smtp.setAuthUser(kUser);
        smtp.setAuthPassword(password);
    }
    QString log() const { return folder.file("smtp.log"); }
    QByteArray logBytes() const { return folder.read("smtp.log"); }

    // GoogleTest makes a new fixture object for each test, so each starts with its own folder and
    // no log.
    TempFolder folder;
};

QByteArray base64(const QString& text) {
    return text.toUtf8().toBase64();
}

} // namespace

TEST_F(SmtpServer, LogsOnAndNeverLogsThePassword) {
    for (const char* listener : {"auth", "login"}) {
        server->clear();
        auto smtp = component(listener);
        logOn(*smtp);
        EXPECT_EQ(smtp->Send(), 0) << listener;
        EXPECT_EQ(server->received(listener).size(), 1) << listener;
    }
    // Read after both sends, so it holds the PLAIN and the LOGIN dialogue together.
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("> AUTH PLAIN")) << log.constData();
    EXPECT_TRUE(log.contains("> AUTH LOGIN")) << log.constData();
    EXPECT_TRUE(log.contains("< 235")) << log.constData();
    // The password could show up in three forms: as plain UTF-8, as the base64 that LOGIN sends,
    // and as the base64 of NUL, user, NUL, password that PLAIN sends. The last has to be searched
    // for by itself, because encoding the joined text gives other characters than encoding the
    // password alone.
    for (const QByteArray& secret : {kPassword.toUtf8(), base64(kPassword),
                                     ('\0' + kUser + '\0' + kPassword).toUtf8().toBase64()})
        EXPECT_FALSE(log.contains(secret)) << secret.constData();
}

TEST_F(SmtpServer, RefusedLogonsAndMissingOnesComeBackAsCodes) {
    const struct {
        const char* what;
        const char* listener;
        bool logOn;
        QString password;
        // A logon that the server does not offer gives 25 and stops the send; the message must not
        // go out without the logon that was asked for.
        int code;
    } cases[] = {
        {"wrong password", "auth", true, "wrong", 24},
        {"wrong password, LOGIN", "login", true, "wrong", 24},
        {"no logon where one is required", "auth", false, "", 24},
        {"logon asked where none is offered", "open", true, kPassword, 25},
    };
    for (const auto& c : cases) {
        auto smtp = component(c.listener);
        if (c.logOn) logOn(*smtp, c.password);
        EXPECT_EQ(smtp->Send(), c.code) << c.what;
        // Checks the server's side as well: a failure code is of little use if the message was
        // delivered anyway.
        EXPECT_TRUE(server->received(c.listener).isEmpty()) << c.what;
    }
    EXPECT_FALSE(logBytes().contains(kPassword.toUtf8()));
    EXPECT_FALSE(logBytes().contains(base64(kPassword)));
}

TEST_F(SmtpServer, UnreachableOrSilentServersFail) {
    RefusingPort refusing;
    auto smtp = component();
    // Replaces the port that component() chose. Nothing accepts connections there yet, so the send
    // fails with 9.
    smtp->setPort(refusing.port());
    EXPECT_EQ(smtp->Send(), 9);

    refusing.listenSilently();
    smtp->setTimeouts(5, 1);
    // The connection now succeeds but no greeting follows, which is a reply timeout, 27, and not a
    // failure to connect. The same component is used again, so the earlier failure must not stick
    // to it.
    EXPECT_EQ(smtp->Send(), 27);
}

TEST_F(SmtpServer, MessagesThatCannotGoOutAreNeverSent) {
    const struct {
        const char* what;
        // Runs on a component that is otherwise ready to send, so each row has one fault and the
        // code can only come from that.
        std::function<void(SmtpComponent&, const TempFolder&)> change;
        int code;
    } cases[] = {
        {"no server", [](SmtpComponent& s, const TempFolder&) { s.setMailServer(""); }, 15},
        {"sender with a line break",
         [](SmtpComponent& s, const TempFolder&) { s.setFrom("a@b.c\r\nRCPT TO:<x@y.z>"); }, 7},
        {"recipient in brackets",
         [](SmtpComponent& s, const TempFolder&) { s.AddRecipient("", "<x@y.z>", 2); }, 8},
        {"unreadable body file",
         [](SmtpComponent& s, const TempFolder& f) { s.BodyFromFile(f.file("none.txt")); }, 10},
        {"unreadable attachment",
         [](SmtpComponent& s, const TempFolder& f) {
             // The first file can be read and only the second is missing: one good attachment must
             // not let an incomplete message through.
             s.AddAttachment(f.write("there.txt", "x"), "", 0);
             s.AddAttachment(f.file("gone.pdf"), "", 0);
         },
         10},
    };
    for (const auto& c : cases) {
        auto smtp = component();
        c.change(*smtp, folder);
        EXPECT_EQ(smtp->Send(), c.code) << c.what;
    }
    // Looked at once after all rows, as the server keeps whatever it receives until it is cleared.
    EXPECT_TRUE(server->received("open").isEmpty());
}

TEST_F(SmtpServer, ARefusedRecipientStopsTheMessageForEveryone) {
    auto smtp = component();
    smtp->AddRecipient("", "cc@example.com", SmtpComponent::Cc);
    // Placed between good recipients, so the refusal comes after some were accepted and before the
    // last one. Sending to the rest would leave someone out without notice.
    smtp->AddRecipient("", kRefused, SmtpComponent::Bcc);
    smtp->AddRecipient("", "late@example.com", SmtpComponent::To);
    EXPECT_EQ(smtp->Send(), 8);
    EXPECT_TRUE(server->received("open").isEmpty());
    // Without DATA the server has no message to deliver, even to the recipients it had already
    // accepted.
    EXPECT_FALSE(logBytes().contains("> DATA"));

    // Clears the recipients but leaves sender, subject and body, so the second send shows that the
    // component is still usable after a refusal.
    smtp->Clear(SmtpComponent::ClearRecipients);
    smtp->AddRecipient("", "to@example.com", SmtpComponent::To);
    EXPECT_EQ(smtp->Send(), 0);
    EXPECT_EQ(server->received("open").size(), 1);
}

TEST_F(SmtpServer, CancelStopsOnlyTheSendUnderWay) {
    auto smtp = component();
    smtp->Cancel();
    EXPECT_EQ(smtp->Send(), 0) << "a Cancel outside a send is forgotten";

    // A message large enough to go out in several pieces, cancelled half-way.
    smtp->AddAttachment(folder.write("big.bin", QByteArray(2 << 20, 'z')), "", 0);
    bool midway = false;
    auto connection =
        QObject::connect(smtp.get(), &SmtpComponent::Progress, [&](qint64 sent, qint64 total) {
            // Waits until part of the message is out but not all of it, and cancels once. The flag
            // also proves later that such a moment came, since 20 alone would not show when the
            // send was stopped.
            if (sent > 0 && sent < total && !midway) {
                midway = true;
                smtp->Cancel();
            }
        });
    EXPECT_EQ(smtp->Send(), 20);
    EXPECT_TRUE(midway);
    QObject::disconnect(connection);

    connection = QObject::connect(smtp.get(), &SmtpComponent::Progress,
                                  [&](qint64, qint64) { smtp->Cancel(); });
    EXPECT_EQ(smtp->Send(), 20) << "cancelled at the first event";
    // Has to be disconnected, or this handler would cancel the last send of the test as well.
    QObject::disconnect(connection);
    // Still the one message from the first send; neither cancelled send was delivered.
    EXPECT_EQ(server->received("open").size(), 1);

    smtp->Cancel();
    EXPECT_EQ(smtp->Send(), 0);
    EXPECT_EQ(server->received("open").size(), 2);
}

TEST_F(SmtpServer, ProgressRunsFromZeroToTheTotalOnTheCallingThread) {
    auto smtp = component();
    smtp->AddAttachment(folder.write("big.bin", QByteArray(1 << 20, 'p')), "", 0);
    QList<QPair<qint64, qint64>> events;
    bool otherThread = false;
    // Connected without a receiver object, so the handler runs on whichever thread emits the
    // signal. That is what lets it notice an event from a worker thread.
    QObject::connect(smtp.get(), &SmtpComponent::Progress, [&](qint64 sent, qint64 total) {
        events.append({sent, total});
        otherThread =
            otherThread || QThread::currentThread() != QCoreApplication::instance()->thread();
    });
    ASSERT_EQ(smtp->Send(), 0);
    // At least a start, a step on the way and an end; two events would mean no progress was shown
    // in between.
    ASSERT_GE(events.size(), 3);
    const qint64 total = events.first().second;
    // The total counts the bytes of the built message, with headers and encoding, so it is more
    // than the 1048576 bytes of the file.
    EXPECT_GT(total, 1 << 20);
    EXPECT_EQ(events.first().first, 0);
    EXPECT_EQ(events.last(), qMakePair(total, total));
    for (qsizetype i = 1; i < events.size(); ++i) {
        // Equal neighbours are allowed, but the count may not go back.
        EXPECT_GE(events[i].first, events[i - 1].first);
        EXPECT_EQ(events[i].second, total);
    }
    EXPECT_FALSE(otherThread);
}

TEST_F(SmtpServer, ARichMessageArrivesWithEveryPartNameAndByte) {
    auto smtp = component();
    smtp->setTextFormat(0);
    smtp->setHtmlFormat(1);
    // Has lines that begin with dots, which SMTP treats specially, and a picture named by the
    // content id of the GIF attached below.
    const QString html =
        QString::fromUtf8("<html><body><p>Grüße</p>\r\n.\r\n..two dots\r\n<img src=\"cid:logo@v\">"
                          "</body></html>\r\n");
    smtp->setBodyText(html);
    QByteArray pdf, gif("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13);
    // 7 shares no factor with 256, so the bytes run through all 256 values before they repeat, NUL
    // and both line break characters among them.
    for (int i = 0; i < 70000; ++i)
        pdf.append(char(i * 7));
    // Puts the sequence that ends an SMTP message, followed by a NUL, inside binary data. Sent
    // unencoded it would cut the message short.
    gif.append(QByteArray("\r\n.\r\n\0\xff", 7));
    // One shown under another name than its file's (as a copy beside a taken name is).
    smtp->AddAttachment(folder.write("copy-1.pdf", pdf), "", 0, "report.pdf");
    smtp->AddAttachment(folder.write(QString::fromUtf8("Überblick – März.txt"), "plain\r\n"), "",
                        0);
    smtp->AddAttachment(folder.write("logo.gif", gif), "Content-ID: <logo@v>\r\n",
                        SmtpComponent::InlineImage);
    smtp->AddRecipient("", "cc@example.com", SmtpComponent::Cc);
    smtp->AddRecipient("", "hidden@example.com", SmtpComponent::Bcc);
    ASSERT_EQ(smtp->Send(), 0);

    const QList<ReceivedMail> got = server->received("open");
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].mailFrom, "sender@example.com");
    // The hidden recipient belongs in the envelope, or the server would not deliver to it, but
    // must not appear in the content checked below.
    EXPECT_EQ(got[0].rcptTos,
              QStringList({"to@example.com", "cc@example.com", "hidden@example.com"}));
    EXPECT_TRUE(hasOnlyCrLf(got[0].content));
    EXPECT_FALSE(got[0].content.contains("hidden@example.com"));
    // The name of the file on disk stays private when another name was given for it.
    EXPECT_FALSE(got[0].content.contains("copy-1"));

    const ParsedMail mail = parseMail(got[0].content);
    ASSERT_TRUE(mail.ok);
    EXPECT_EQ(mail.countHeader("Bcc"), 0);
    EXPECT_EQ(mail.to, QStringList{"to@example.com"});
    EXPECT_EQ(mail.cc, QStringList{"cc@example.com"});
    // The picture was attached last but comes right after the HTML, because inline pictures are
    // grouped with it; the other two keep the order they were added in.
    EXPECT_EQ(mail.structure,
              "multipart/mixed[multipart/related[text/html,image/gif],application/pdf,text/plain]");
    EXPECT_EQ(QString::fromUtf8(mail.parts[0].bytes), html);
    const ParsedPart* report = mail.partNamed("report.pdf");
    const ParsedPart* text = mail.partNamed(QString::fromUtf8("Überblick – März.txt"));
    const ParsedPart* logo = mail.partNamed("logo.gif");
    ASSERT_TRUE(report && text && logo);
    EXPECT_EQ(report->bytes, pdf);
    EXPECT_EQ(text->bytes, "plain\r\n");
    EXPECT_EQ(text->disposition, "attachment");
    EXPECT_EQ(logo->bytes, gif);
    EXPECT_EQ(logo->contentId, "logo@v");
    EXPECT_EQ(logo->disposition, "inline");
}

TEST_F(SmtpServer, ASubjectWithLineBreaksArrivesAsOneHeaderLine) {
    auto smtp = component();
    // The double CRLF would end the headers and start the body if it went out as it is. The whole
    // run of breaks becomes a single space.
    smtp->setSubject("Invoice\r\nBcc: victim@example.net\r\n\r\nfake body");
    ASSERT_EQ(smtp->Send(), 0);
    const QList<ReceivedMail> got = server->received("open");
    ASSERT_EQ(got.size(), 1);
    // The address in the subject must not become a recipient of the envelope either.
    EXPECT_EQ(got[0].rcptTos, QStringList{"to@example.com"});
    const ParsedMail mail = parseMail(got[0].content);
    EXPECT_EQ(mail.subject, "Invoice Bcc: victim@example.net fake body");
    EXPECT_EQ(mail.countHeader("Subject"), 1);
    EXPECT_EQ(mail.countHeader("Bcc"), 0);
    EXPECT_EQ(QString::fromUtf8(mail.parts[0].bytes), "Hello\r\n");
}

TEST_F(SmtpServer, APlainBodyWithDotLinesArrivesWhole) {
    // 7-bit text goes out as it is: a lone "." line would end the message early unless stuffed.
    const QString body = QStringLiteral("first\r\n.\r\n..\r\n.\tx\r\nlast\r\n");
    auto smtp = component();
    smtp->setBodyText(body);
    ASSERT_EQ(smtp->Send(), 0);
    const QList<ReceivedMail> got = server->received("open");
    ASSERT_EQ(got.size(), 1);
    // The blank line that ends the headers has to be followed directly by the body, which shows
    // that it went out unencoded and that the dots doubled on the way were removed again.
    EXPECT_TRUE(got[0].content.endsWith("\r\n\r\n" + body.toUtf8())) << got[0].content.constData();
}

TEST_F(SmtpServer, TheLogIsAppendedToWithEachDialogue) {
    // Written to the path the component logs to, so that opening the log must keep what is there.
    folder.write("smtp.log", "earlier line\r\n");
    auto smtp = component();
    ASSERT_EQ(smtp->Send(), 0);
    ASSERT_EQ(smtp->Send(), 0);
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.startsWith("earlier line\r\n"));
    // Two sends have to leave two of each line: one would mean the log was started afresh.
    EXPECT_EQ(log.count("> MAIL FROM:<sender@example.com>"), 2);
    EXPECT_EQ(log.count("> RCPT TO:<to@example.com>"), 2);
    EXPECT_EQ(log.count("< 250 2.0.0 Message accepted"), 2);
    EXPECT_EQ(log.count(" Result 0"), 2);
}

TEST_F(SmtpServer, Port465SpeaksTlsAndVerifiesTheCertificate) {
    const QString tlsPort = QString::number(server->port("tls"));
    auto smtp = component();
    // On this port TLS starts with the connection itself. The test server listens on a port of its
    // own choice, so the next call redirects the connection.
    smtp->setPort(465);
    // Each entry reads host:port:real host:real port. Only the connection is redirected; the
    // certificate is still checked against the name given as mail server, which lets one local
    // server play two hosts.
    smtp->setConnectTo(
        {"localhost:465:127.0.0.1:" + tlsPort, "mail.example.test:465:127.0.0.1:" + tlsPort});
    // The first two rows each lack one condition, trust or the right name, and both end in 9. Only
    // the third meets both.
    const struct {
        const char* what;
        const char* server;
        bool trusted;
        int code;
    } cases[] = {
        {"self-signed, not trusted", "localhost", false, 9},
        {"trusted, but made out to another name", "mail.example.test", true, 9},
        {"trusted and made out to the server", "localhost", true, 0},
    };
    for (const auto& c : cases) {
        smtp->setMailServer(c.server);
        smtp->setTrustedCertificates(c.trusted ? server->certificate() : QString());
        EXPECT_EQ(smtp->Send(), c.code) << c.what;
    }
    // Only the row with a trusted certificate and a matching name got as far as delivering its
    // message.
    EXPECT_EQ(server->received("tls").size(), 1);
    const QByteArray log = logBytes();
    EXPECT_TRUE(log.contains("self-signed certificate")) << log.constData();
    EXPECT_TRUE(log.contains("mail.example.test")) << log.constData();
}
