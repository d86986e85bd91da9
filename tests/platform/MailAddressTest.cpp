// Address lists as people type them: which pieces are addresses, their names, and what is
// reported as not an address.
#include "platform/mime/MailAddress.h"

#include <gtest/gtest.h>

using platform::mime::MailAddress;
using platform::mime::parseAddressList;
using platform::mime::parseMailbox;

TEST(MailAddressList, FormsListsAndPiecesThatAreNotAddresses) {
    const struct {
        QString text;
        // In the order of the text; empty pieces between separators, as in ";;, ", add nothing.
        QList<MailAddress> addresses;
        QString bad;
    } cases[] = {
        {"zoe@example.net", {{"", "zoe@example.net"}}, ""},
        {"Zoe Angstrom <zoe@example.net>", {{"Zoe Angstrom", "zoe@example.net"}}, ""},
        {"  <zoe@example.net>  ", {{"", "zoe@example.net"}}, ""},
        {"\"Last, First\" <lf@example.net>", {{"Last, First", "lf@example.net"}}, ""},
        {"\"Say \\\"hi\\\"; now\" <q@example.net>", {{"Say \"hi\"; now", "q@example.net"}}, ""},
        {QString::fromUtf8("Zoë Ångström <z@example.net>"),
         {{QString::fromUtf8("Zoë Ångström"), "z@example.net"}},
         ""},
        {"a@x.org, B <b@x.org>; c@x.org;;, ",
         {{"", "a@x.org"}, {"B", "b@x.org"}, {"", "c@x.org"}},
         ""},
        {"", {}, ""},
        // Not addresses: the first such piece is named, the others still read.
        {"a@x.org, Zoe <zoe@example.net", {{"", "a@x.org"}}, "Zoe <zoe@example.net"},
        {"\"Open <o@x.org>, b@x.org", {}, "\"Open <o@x.org>, b@x.org"},
        {"two words@x.org", {}, "two words@x.org"},
        {"Name <a@x.org> trailing", {}, "Name <a@x.org> trailing"},
        {"Name \"half\" <a@x.org>", {}, "Name \"half\" <a@x.org>"},
        {"<a b@x.org>", {}, "<a b@x.org>"},
        {"<>", {}, "<>"},
        {"Team: a@x.org;", {}, "Team: a@x.org"},
        {"a@x.org\r\nRCPT TO:<b@x.org>", {}, "a@x.org\r\nRCPT TO:<b@x.org>"},
    };
    // An opening quote that is never closed hides the separators after it, so that whole text is
    // one bad piece and its second address is not listed.
    for (const auto& c : cases) {
        const platform::mime::AddressList list = parseAddressList(c.text);
        EXPECT_EQ(list.addresses, c.addresses) << c.text.toStdString();
        EXPECT_EQ(list.bad, c.bad) << c.text.toStdString();
    }
}

// A single mailbox is wanted here, so an empty text and a list of two fail just as a malformed
// address does, and the result is then an empty MailAddress.
TEST(MailAddressList, OneMailboxAlone) {
    bool ok = false;
    EXPECT_EQ(parseMailbox("Reader <r@x.org>", &ok), (MailAddress{"Reader", "r@x.org"}));
    EXPECT_TRUE(ok);
    // The flag is still true from the check above, so the first round also proves that a failure
    // clears it.
    for (const char* text : {"", "a@x.org, b@x.org", "Reader <r@x.org"}) {
        EXPECT_EQ(parseMailbox(text, &ok), MailAddress{}) << text;
        EXPECT_FALSE(ok) << text;
    }
}

// What is written back reads as the same address, whatever the name holds.
TEST(MailAddressList, AnAddressWrittenBackReadsTheSame) {
    // The names hold what has a meaning in an address list: comma, semicolon, at sign, quote and
    // backslash. Written without quoting and escaping, "Lee, Ann; Q" would be read back as three
    // pieces.
    const MailAddress addresses[] = {{"", "r@x.org"},
                                     {"Reader", "r@x.org"},
                                     {"Lee, Ann; Q", "lee@x.org"},
                                     {"ann@home", "ann@x.org"},
                                     {"A \"quoted\" \\ name", "a@x.org"},
                                     {QString::fromUtf8("Zoë Ünal"), "zoe@x.org"}};
    for (const MailAddress& address : addresses) {
        // Starts false in each round, so a success left from the address before cannot pass for
        // this one.
        bool ok = false;
        EXPECT_EQ(parseMailbox(mailboxText(address), &ok), address)
            << mailboxText(address).toStdString();
        EXPECT_TRUE(ok);
    }
}
