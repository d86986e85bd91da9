/*
 * Checks the short header summary that MessageDetailsText makes from a parsed message. Each case
 * builds a message from a sender name and a recipient list and compares the complete text, line
 * ends included.
 */
#include "engine/MessageDetailsText.h"

#include <gtest/gtest.h>

using engine::MessageDetailsText;
using platform::mime::MailMessage;
using platform::mime::MailRecipient;

namespace {

// Date, subject and sender address are the same in all cases, so differences in the text come only
// from the two arguments. The subject holds "<", ">" and "&" to show that they are not escaped.
MailMessage message(const QString& from, const QList<MailRecipient>& recipients) {
    MailMessage m;
    m.Date = "Mon, 4 Mar 2024 10:00:00 +0100";
    m.Subject = "Figures, <q> & more";
    m.From = from;
    m.FromAddr = "anna@example.org";
    m.Recipients = recipients;
    return m;
}

} // namespace

// Recipient type 1 goes to the To line, 2 to Cc, and 3 is left out. Without Cc recipients that
// line disappears, but an empty To line stays. A sender without a name is followed by an extra
// empty line.
TEST(MessageDetails, LinesOfTheSummary) {
    const struct {
        const char* name;
        QString from;
        QList<MailRecipient> recipients;
        QString text;
    } cases[] = {
        {"one named To, no Cc",
         "Anna Berg",
         {{1, "bob@example.net", "Bob"}},
         "Date: Mon, 4 Mar 2024 10:00:00 +0100\r\n"
         "To: Bob < bob@example.net >\r\n"
         "Subject: Figures, <q> & more\r\n"
         "From: Anna Berg < anna@example.org >\r\n"},
        {"two Cc without names, Bcc left out",
         "Anna Berg",
         {{1, "bob@example.net", ""},
          {2, "c@example.net", ""},
          {2, "d@example.net", ""},
          {3, "secret@example.net", "Secret"}},
         "Date: Mon, 4 Mar 2024 10:00:00 +0100\r\n"
         "To: bob@example.net\r\n"
         "Cc: c@example.net, d@example.net\r\n"
         "Subject: Figures, <q> & more\r\n"
         "From: Anna Berg < anna@example.org >\r\n"},
        {"no recipients, sender without a name",
         "",
         {{3, "secret@example.net", ""}},
         "Date: Mon, 4 Mar 2024 10:00:00 +0100\r\n"
         "To: \r\n"
         "Subject: Figures, <q> & more\r\n"
         "From: anna@example.org\r\n"
         "\r\n"},
        {"mixed names in both lists",
         "Anna",
         {{1, "b@x.org", "B"}, {1, "c@x.org", ""}, {2, "d@x.org", "D, the second"}},
         "Date: Mon, 4 Mar 2024 10:00:00 +0100\r\n"
         "To: B < b@x.org >, c@x.org\r\n"
         "Cc: D, the second < d@x.org >\r\n"
         "Subject: Figures, <q> & more\r\n"
         "From: Anna < anna@example.org >\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageDetailsText(message(c.from, c.recipients)), c.text) << c.name;
}
