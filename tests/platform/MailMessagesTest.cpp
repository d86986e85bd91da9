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
