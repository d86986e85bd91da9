/*
 * Pins the text that MailErrorText gives for each known mail error number and for numbers outside
 * its table. The known codes have gaps between them, so one test walks through the table and the
 * other probes the gaps, both ends and a negative number.
 */
#include "engine/MailErrorText.h"

#include <gtest/gtest.h>

using engine::MailErrorText;

TEST(MailErrorText, EveryCodeOfTheTable) {
    const struct {
        long code;
        const char* text;
    } table[] = {
        {1, "Error connecting to host"},
        {2, "Bad user name"},
        {3, "A pending operation is in progress"},
        {4, "Bad user name or password"},
        {5, "Error parsing message"},
        {6, "Already connected to a mail server"},
        {7, "The operation was canceled"},
        {8, "Connection lost"},
        {9, "Exception"},
        {11, "Could not resolve host"},
        {12, "Time out while trying to resolve host"},
        {13, "Time out while trying to connect to host"},
        {16, "Not connected"},
        {21, "Message deleted"},
        {32, "A socket error has occurred"},
        {128, "Could not create thread"},
        {401, "Error creating Message object"},
        {512, "Out of memory"},
        {1024, "No authorization mode"},
        {1055, "Invalid response from server"},
    };
    for (const auto& row : table)
        EXPECT_EQ(MailErrorText(row.code), row.text) << row.code;
}

TEST(MailErrorText, AnyOtherCodeIsUnknownWithItsNumber) {
    // The lookup is exact: neighbours of table codes have no text of their own.
    for (long code : {0L, 10L, 14L, 20L, 22L, 400L, 1023L, 1056L, -4L, 2147483647L})
        EXPECT_EQ(MailErrorText(code), "Unknown Error Code " + QString::number(code)) << code;
    // The loop builds its expected text with QString::number; this line spells one result out in
    // full, so the wording and the plain decimal form are also checked literally.
    EXPECT_EQ(MailErrorText(10), "Unknown Error Code 10");
}
