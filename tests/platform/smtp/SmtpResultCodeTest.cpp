/*
 * Checks how the outcome of a send becomes a result code, and the code a text. SmtpResultCode() is
 * a table indexed by code; smtpResultFor picks the code from a TransferOutcome, which holds the
 * curl result and how far the connection got, and from an SmtpDialogue, which holds what client
 * and server said. The dialogues are fed in by hand, so no network is used. The tests go from the
 * table itself, to every curl error, to refusals by the server, and last to outcomes with an empty
 * dialogue.
 */
#include "platform/smtp/SmtpResultCode.h"
#include "platform/smtp/SmtpFailure.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(SmtpResultCode, HoldsTheFixedTextsIn106Slots) {
    const QStringList& table = SmtpResultCode();
    // Has to stop the test on a wrong size, since the codes below are used as indexes without a
    // further check.
    ASSERT_EQ(table.size(), 106);
    const struct {
        int code;
        const char* text;
    } listed[] = {
        {1, "An exception has occurred"},
        {2, "An error has resulted because there was no message specified"},
        {3, "The process has run out of memory."},
        {4, "An error has occurred due to a problem with the message body or attachments."},
        {5, "There was a problem initiating the conversation with the mail server. Ensure the "
            "setting of the Domain property is correct."},
        {7, "The from address was not formatted correctly or was rejected by the SMTP mail "
            "server. Some SMTP mail servers will only accept mail from particular addresses or "
            "domains. SMTP mail servers may also reject a from address if the server can not "
            "successfully do a reverse lookup on the from address."},
        {8, "An error was reported in response to a recipient address. The SMTP server may "
            "refuse to handle mail for unknown recipients."},
        {9, "There was an error connecting to the SMTP mail server."},
        {10, "There was an error opening a file. If you have specified file attachments, ensure "
             "that they exist and that you have access to them."},
        {11, "There was an error opening a file. If you have specified file attachments, ensure "
             "that they exist and that you have access to them."},
        {12, "There was an error writing to a file. Ensure that you have sufficient disk space."},
        {15, "No mail server specified"},
        {16, "Could not create socket."},
        {17, "Could not resolve host."},
        {18, "Connected but server sent back bad response."},
        {19, "Could not create thread."},
        {20, "Cancelled as a result of calling the Cancel() method."},
        {21, "The operation timed-out while the host was being resolved."},
        {22, "The operation timed-out while connecting."},
        {24, "ESMTP Authentication failed."},
        {25, "The selected ESMTP Authentication mode is not supported by the server."},
        {26, "ESMTP Authentication protocol error."},
        {27, "Socket Timeout Error"},
    };
    // Collects the codes that have a text, so that the loop below can demand an empty string in
    // the other slots: 0, 6, 13, 14, 23 and 28 to 105.
    QList<int> withText;
    for (const auto& l : listed) {
        EXPECT_EQ(table[l.code], QString::fromLatin1(l.text)) << l.code;
        withText.append(l.code);
    }
    for (int code = 0; code < table.size(); ++code) {
        if (!withText.contains(code)) {
            EXPECT_TRUE(table[code].isEmpty()) << code;
        }
    }
}

namespace {

// Plays a conversation into a dialogue, client before server within each pair. An empty half is
// skipped, which is how a pair can stand for the greeting, or for the reply after the message
// data, where the client sends no command.
SmtpDialogue dialogue(const QList<QPair<QByteArray, QByteArray>>& exchange) {
    SmtpDialogue d;
    for (const auto& [client, server] : exchange) {
        if (!client.isEmpty()) d.clientData(client);
        if (!server.isEmpty()) d.serverData(server);
    }
    return d;
}

} // namespace

TEST(SmtpFailure, EveryTransportFailureGetsACodeWithAText) {
    const SmtpDialogue silent;
    // A dialogue in which nothing was refused, so the code has to come from the curl error and the
    // connection state alone.
    const SmtpDialogue greeted = dialogue({{"", "220 hi\r\n"}, {"EHLO me\r\n", "250 ok\r\n"}});
    // Starts at 1 because 0 is CURLE_OK. CURL_LAST is the end marker of the enum and not an error,
    // so errors added by a newer libcurl are covered without a change here.
    for (int c = 1; c < CURL_LAST; ++c) {
        for (bool connected : {false, true}) {
            for (const SmtpDialogue* d : {&silent, &greeted}) {
                TransferOutcome o;
                o.curl = CURLcode(c);
                // Both flags move together: either nothing was reached, or the name was resolved
                // and the connection made.
                o.resolved = connected;
                o.connected = connected;
                const int code = smtpResultFor(o, *d);
                EXPECT_NE(code, 0) << c;
                // value() gives an empty string for an index outside the table, so a code that is
                // out of range fails here too instead of crashing.
                EXPECT_FALSE(SmtpResultCode().value(code).isEmpty()) << c << " -> " << code;
            }
        }
    }
}

TEST(SmtpFailure, TheRefusedStepDecidesTheCode) {
    const QByteArray greet = "220 hi\r\n";
    const QByteArray ehlo = "EHLO me\r\n";
    // Offers PLAIN and LOGIN, so a failed logon in these rows comes from the server's reply and
    // not from a lack of mechanisms.
    const QByteArray ehloOk = "250-hi\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 100\r\n";
    // The curl error alone is too coarse. CURLE_SEND_ERROR appears with 7, 8, 18 and 24, depending
    // on the refused command, and CURLE_LOGIN_DENIED gives 24 for a 535 reply, 25 for 504 and 26
    // for 454. A 530 reply to MAIL FROM counts as a missing logon, 24, and not as a bad sender, 7.
    // A refused EHLO does not count once HELO has been accepted.
    const struct {
        const char* what;
        QList<QPair<QByteArray, QByteArray>> exchange;
        CURLcode curl;
        int code;
    } cases[] = {
        {"greeting refused", {{"", "554 go away\r\n"}}, CURLE_WEIRD_SERVER_REPLY, 5},
        {"EHLO and HELO refused",
         {{"", greet}, {ehlo, "500 what\r\n"}, {"HELO me\r\n", "550 no\r\n"}},
         CURLE_REMOTE_ACCESS_DENIED,
         5},
        {"logon refused",
         {{"", greet}, {ehlo, ehloOk}, {"AUTH PLAIN AGFAYg==\r\n", "535 5.7.8 no\r\n"}},
         CURLE_LOGIN_DENIED,
         24},
        {"mechanism refused",
         {{"", greet}, {ehlo, ehloOk}, {"AUTH PLAIN AGFAYg==\r\n", "504 5.5.4 no\r\n"}},
         CURLE_LOGIN_DENIED,
         25},
        {"logon broken",
         {{"", greet}, {ehlo, ehloOk}, {"AUTH LOGIN\r\n", "454 4.7.0 later\r\n"}},
         CURLE_LOGIN_DENIED,
         26},
        {"sender refused",
         {{"", greet}, {ehlo, ehloOk}, {"MAIL FROM:<a@b.c>\r\n", "553 no\r\n"}},
         CURLE_SEND_ERROR,
         7},
        {"logon required",
         {{"", greet}, {ehlo, ehloOk}, {"MAIL FROM:<a@b.c>\r\n", "530 5.7.0 auth first\r\n"}},
         CURLE_SEND_ERROR,
         24},
        {"recipient refused after EHLO fell back to HELO",
         {{"", greet},
          {ehlo, "502 no\r\n"},
          {"HELO me\r\n", "250 ok\r\n"},
          {"MAIL FROM:<a@b.c>\r\n", "250 ok\r\n"},
          {"RCPT TO:<x@y.z>\r\n", "550 unknown\r\n"}},
         CURLE_SEND_ERROR,
         8},
        {"DATA refused",
         {{"", greet}, {ehlo, ehloOk}, {"DATA\r\n", "554 no\r\n"}},
         CURLE_SEND_ERROR,
         18},
        {"message refused",
         {{"", greet}, {ehlo, ehloOk}, {"DATA\r\n", "354 go\r\n"}, {"", "552 too big\r\n"}},
         CURLE_WEIRD_SERVER_REPLY,
         4},
        {"QUIT refused after a good transfer is no failure reply",
         {{"", greet}, {"QUIT\r\n", "500 eh\r\n"}},
         CURLE_RECV_ERROR,
         18},
        {"no usable mechanism, no AUTH sent",
         {{"", greet}, {ehlo, "250-hi\r\n250 AUTH GSSAPI\r\n"}},
         CURLE_LOGIN_DENIED,
         25},
    };
    for (const auto& c : cases) {
        TransferOutcome o;
        o.curl = c.curl;
        // The connection is up in every row, so no result can be explained by a failure to resolve
        // or connect.
        o.resolved = o.connected = true;
        EXPECT_EQ(smtpResultFor(o, dialogue(c.exchange)), c.code) << c.what;
    }
}

TEST(SmtpFailure, TransportStatesDecideWithoutAFailureReply) {
    const struct {
        const char* what;
        // After the curl result come four flags, in this order: cancelled by the user, stopped
        // because a logon was not possible, name resolved, connected.
        TransferOutcome outcome;
        // Rows with the same curl result differ only by their flags. A timeout gives 21 before the
        // name is resolved, 22 before the connection is made and 27 after it; an aborted callback
        // gives 20 when cancelled and 25 when stopped for the logon.
        int code;
    } cases[] = {
        {"success", {CURLE_OK, false, false, true, true}, 0},
        {"cancelled", {CURLE_ABORTED_BY_CALLBACK, true, false, true, true}, 20},
        {"stopped for a missing logon", {CURLE_ABORTED_BY_CALLBACK, false, true, true, true}, 25},
        {"resolve timeout", {CURLE_OPERATION_TIMEDOUT, false, false, false, false}, 21},
        {"connect timeout", {CURLE_OPERATION_TIMEDOUT, false, false, true, false}, 22},
        {"reply timeout", {CURLE_OPERATION_TIMEDOUT, false, false, true, true}, 27},
        {"unknown host", {CURLE_COULDNT_RESOLVE_HOST, false, false, false, false}, 17},
        {"refused", {CURLE_COULDNT_CONNECT, false, false, true, false}, 9},
        {"bad certificate", {CURLE_PEER_FAILED_VERIFICATION, false, false, true, true}, 9},
        {"memory", {CURLE_OUT_OF_MEMORY, false, false, true, true}, 3},
        {"dropped after connecting", {CURLE_GOT_NOTHING, false, false, true, true}, 18},
    };
    // The dialogue is empty, so nothing the server said can decide the code.
    for (const auto& c : cases)
        EXPECT_EQ(smtpResultFor(c.outcome, SmtpDialogue()), c.code) << c.what;
}
