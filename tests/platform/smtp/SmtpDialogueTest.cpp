/*
 * Feeds SmtpDialogue the two sides of an SMTP exchange as chunks and checks the log lines and the
 * state it derives from them. Client data sets the current step, and server replies then settle
 * it, so the order of the calls matters.
 */
#include "platform/smtp/SmtpDialogue.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(SmtpDialogue, LogonExchangesAreMaskedUntilTheVerdict) {
    // A 334 asks for more, so the client's next line is masked; the 235 ends that, and MAIL FROM
    // is readable again.
    SmtpDialogue d;
    d.serverData("220 hi\r\n");
    d.clientData("EHLO me\r\n");
    d.serverData("250-hi\r\n250-AUTH LOGIN PLAIN\r\n");
    d.serverData("250 OK\r\n");
    d.clientData("AUTH LOGIN\r\n");
    d.serverData("334 VXNlcm5hbWU6\r\n");
    d.clientData("dXNlcg==\r\n");
    d.serverData("334 UGFzc3dvcmQ6\r\n");
    d.clientData("c2VjcmV0\r\n");
    d.serverData("235 2.7.0 ok\r\n");
    d.clientData("MAIL FROM:<a@b.c>\r\n");
    EXPECT_EQ(d.lines(), QStringList({"< 220 hi", "> EHLO me", "< 250-hi", "< 250-AUTH LOGIN PLAIN",
                                      "< 250 OK", "> AUTH LOGIN", "< 334 VXNlcm5hbWU6", "> ****",
                                      "< 334 UGFzc3dvcmQ6", "> ****", "< 235 2.7.0 ok",
                                      "> MAIL FROM:<a@b.c>"}));
    EXPECT_TRUE(d.authOffered());
    EXPECT_TRUE(d.authSent());
    EXPECT_TRUE(d.helloAccepted());
    EXPECT_EQ(d.authReply(), 235);
    EXPECT_EQ(d.failedReply(), 0);
}

TEST(SmtpDialogue, AnInitialResponseIsMaskedAndARefusalEndsTheMask) {
    SmtpDialogue d;
    d.clientData("AUTH PLAIN AHVzZXIAc2VjcmV0\r\n");
    d.serverData("535 5.7.8 no\r\n");
    d.clientData("QUIT\r\n");
    // The mechanism stays readable and just the data after it is masked.
    EXPECT_EQ(d.lines(), QStringList({"> AUTH PLAIN ****", "< 535 5.7.8 no", "> QUIT"}));
    EXPECT_EQ(d.failedStep(), "AUTH");
    EXPECT_EQ(d.failedReply(), 535);
}

TEST(SmtpDialogue, RepliesSplitAcrossChunksAreReadWhole) {
    SmtpDialogue d;
    d.clientData("RCPT TO:<x@y.z>\r\n");
    d.serverData("55");
    // "55" has no line end yet, so it does not count as a reply.
    EXPECT_EQ(d.failedReply(), 0);
    d.serverData("0 5.1.1 unknown\r\n");
    EXPECT_EQ(d.failedStep(), "RCPT");
    EXPECT_EQ(d.failedReply(), 550);
    EXPECT_EQ(d.lines().last(), "< 550 5.1.1 unknown");
}

TEST(SmtpDialogue, ServerTextCannotForgeLogLines) {
    SmtpDialogue d;
    d.serverData("220 hi\r2026-01-01 Result 0\x1b[2J\r\n");
    // The bare CR and the escape character each become "?", which keeps the server's text on one
    // log line.
    EXPECT_EQ(d.lines(), QStringList{"< 220 hi?2026-01-01 Result 0?[2J"});
}
