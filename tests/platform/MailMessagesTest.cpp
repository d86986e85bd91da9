// The POP3 session's message collection: which object item k is, and which flags survive.
#include "platform/pop3/MailMessages.h"

#include <gtest/gtest.h>

using platform::mime::MailHeader;
using platform::mime::MailMessage;
using platform::pop3::MailMessages;

TEST(Pop3MailMessages, DeleteFlagsOutliveTheDownloadedMessage) {
    MailMessages messages;
    for (int k = 1; k <= 3; ++k)
        messages.append(MailHeader());
    ASSERT_EQ(messages.setMessage(1, std::make_shared<MailMessage>()), 1);
    EXPECT_EQ(messages.item(1), messages.message(1)) << "item 1 is now the downloaded message";
    messages.item(1)->DeleteFromServer = true; // flagged on the message, then let go of
    auto kept = std::make_shared<MailMessage>();
    ASSERT_EQ(messages.setMessage(2, kept), 2);
    kept->DeleteFromServer = true; // flagged on a copy the caller still holds
    ASSERT_EQ(messages.setMessage(3, std::make_shared<MailMessage>()), 3);

    EXPECT_EQ(messages.message(1), nullptr);
    EXPECT_TRUE(messages.isFlaggedForDeletion(1));
    EXPECT_TRUE(messages.isFlaggedForDeletion(2));
    EXPECT_FALSE(messages.isFlaggedForDeletion(3));
    EXPECT_EQ(messages.setMessage(4, std::make_shared<MailMessage>()), -1);
    messages.DeleteAll();
    EXPECT_EQ(messages.Count(), 0);
    EXPECT_EQ(messages.item(1), nullptr);
}

// Texts of every length class around the one-byte and two-byte lengths, across several steps of
// the start index, each read back whole.
TEST(Pop3MailMessages, PackedTextsGiveBackEveryTextWhole) {
    platform::pop3::PackedTexts texts;
    const int lengths[] = {0, 1, 127, 128, 129, 300, 16383, 16384, 70000,
                           5, 0, 2,   3,   4,   6,   7,     8,     9};
    QList<QByteArray> added;
    for (int round = 0; round < 3; ++round) {
        for (const int length : lengths) {
            QByteArray text(length, Qt::Uninitialized);
            for (int k = 0; k < length; ++k)
                text[k] = char('a' + (k + int(added.size())) % 26);
            texts.append(text);
            added.append(text);
        }
    }
    ASSERT_EQ(texts.size(), added.size());
    for (qsizetype i = 0; i < added.size(); ++i)
        EXPECT_EQ(texts.at(i).toByteArray(), added[i]) << i;
    EXPECT_TRUE(texts.at(-1).isEmpty());
    EXPECT_TRUE(texts.at(added.size()).isEmpty());
    texts.clear();
    EXPECT_EQ(texts.size(), 0);
    texts.append("again");
    EXPECT_EQ(texts.at(0), QByteArrayView("again"));
}
