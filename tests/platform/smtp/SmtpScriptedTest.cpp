// The real SMTP component against scripted conversations: server faults that aiosmtpd cannot be
// made to show on cue. Whatever goes wrong, Send must report a failure with a text.
#include "platform/smtp/CurlSmtpComponent.h"
#include "platform/smtp/SmtpResultCode.h"
#include "tests/support/HeldStopwatch.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/StalledNameLookup.h"
#include "tests/support/TempFolder.h"

#include <chrono>
#include <gtest/gtest.h>

using namespace platform;
using namespace testing_support;

namespace {

// Greeting and EHLO accepted, without a logon.
QList<ScriptStep> greeted(const QList<ScriptStep>& rest = {}) {
    return QList<ScriptStep>{send("220 scripted ESMTP\r\n"), expectStart("EHLO "),
                             send("250-scripted\r\n250 SIZE 1000000\r\n")} +
           rest;
}

// MAIL, RCPT and DATA accepted, the message read through its final ".".
QList<ScriptStep> messageSent(const QList<ScriptStep>& rest = {}) {
    return greeted({expectStart("MAIL FROM:<me@example.com>"), send("250 ok\r\n"),
                    expect("RCPT TO:<you@example.com>\r\n"), send("250 ok\r\n"), expect("DATA\r\n"),
                    send("354 go ahead\r\n"), skipThrough(".\r\n")}) +
           rest;
}

// The server's last refusal, then the client's polite QUIT answered.
QList<ScriptStep> refusal(const QByteArray& reply) {
    return {send(reply), expect("QUIT\r\n"), send("221 bye\r\n")};
}

} // namespace

TEST(SmtpScripted, EveryServerFaultComesBackAsAFailureWithAText) {
    const struct {
        const char* what;
        QList<ScriptStep> script;
        int code;
    } cases[] = {
        {"greeting refused", {send("554 no service\r\n")}, 5},
        {"dropped before the greeting", {drop()}, 18},
        {"dropped after EHLO", {send("220 hi\r\n"), expectStart("EHLO "), drop()}, 18},
        {"garbled reply, then dropped",
         {send("220 hi\r\n"), expectStart("EHLO "), send("hello there\r\n"), drop()},
         18},
        {"sender refused",
         greeted(QList<ScriptStep>{expectStart("MAIL FROM:")} + refusal("553 not you\r\n")), 7},
        {"DATA refused",
         greeted(QList<ScriptStep>{expectStart("MAIL FROM:"), send("250 ok\r\n"),
                                   expectStart("RCPT TO:"), send("250 ok\r\n"),
                                   expect("DATA\r\n")} +
                 refusal("554 no data\r\n")),
         18},
        {"message refused after its end", messageSent(refusal("552 too big\r\n")), 4},
        // The server may or may not have kept it: not reported as sent, so it is tried again.
        {"dropped before confirming the message", messageSent({drop()}), 18},
        {"silent after the message", messageSent({stall()}), 27},
    };
    for (const auto& c : cases) {
        ScriptedServer server(c.script);
        TempFolder folder;
        CurlSmtpComponent smtp;
        smtp.setLogFile(folder.file("smtp.log"));
        smtp.setMailServer("127.0.0.1");
        smtp.setPort(server.port());
        smtp.setTimeouts(5, 1);
        smtp.setFrom("me@example.com");
        smtp.AddRecipient("", "you@example.com", SmtpComponent::To);
        smtp.setBodyText("Hello\r\n");
        const int code = smtp.Send();
        EXPECT_EQ(code, c.code) << c.what << "\n" << folder.read("smtp.log").constData();
        EXPECT_FALSE(SmtpResultCode().value(code).isEmpty()) << c.what;
        EXPECT_TRUE(server.waitUntilClosed()) << c.what;
        EXPECT_EQ(server.failure().toStdString(), "") << c.what;
    }
}

// A name server that does not answer holds a lookup for many seconds; Cancel must not wait for it.
TEST(SmtpScripted, CancelDuringAStalledNameLookupReturnsAtOnce) {
    StalledNameLookup lookup;
    CurlSmtpComponent smtp;
    smtp.setMailServer(kStalledHost);
    smtp.setFrom("me@example.com");
    smtp.AddRecipient("", "you@example.com", SmtpComponent::To);
    smtp.setBodyText("Hello\r\n");
    QObject::connect(&smtp, &SmtpComponent::Progress, [&] {
        if (lookup.started()) smtp.Cancel();
    });
    HeldStopwatch took;
    took.start();
    EXPECT_EQ(smtp.Send(), smtp_code::Cancelled);
    EXPECT_LT(took.elapsedMs(), 1000);
    EXPECT_TRUE(lookup.started());
}
