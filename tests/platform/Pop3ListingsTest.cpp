// The readers of a server's LIST and UIDL replies on what servers really send and what a broken
// or hostile one might: every line that names a message and a value counts, any other is
// skipped, and nothing is made for numbers the reply cannot back.
#include "platform/pop3/Pop3Listings.h"

#include <gtest/gtest.h>

using namespace platform::pop3;

TEST(Pop3Listings, SizesComeFromTheLinesThatFit) {
    const struct {
        const char* name;
        QByteArray body;
        int limit;
        std::vector<qint64> sizes;
        int listed;
    } cases[] = {
        {"in order", "1 100\r\n2 200\r\n", 2, {100, 200}, 2},
        {"out of order, LF only", "2 200\n1 100\n", 2, {100, 200}, 2},
        {"blanks, tabs and more fields", "  1\t 100  extra\r\n2 200", 2, {100, 200}, 2},
        {"broken lines skipped",
         "x 5\r\n1\r\n0 10\r\n-1 10\r\n2 -5\r\n2 2x\r\n\r\n1 100\r\n",
         2,
         {100, 0},
         1},
        {"a number named twice counts once, the last size holds",
         "1 100\r\n1 150\r\n",
         1,
         {150},
         1},
        {"numbers past the limit count, their sizes are not kept",
         "1 100\r\n3 300\r\n3 301\r\n",
         2,
         {100, 0},
         2},
        {"a limit of none", "1 100\r\n", 0, {}, 1},
        {"a number too large for an int", "99999999999 5\r\n1 7\r\n", 1, {7}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ListedSizes listing = listSizes(c.body, c.limit);
        EXPECT_EQ(listing.sizes, c.sizes);
        EXPECT_EQ(listing.listed, c.listed);
    }
}

TEST(Pop3Listings, AStatCountTheListingCannotBackMakesNoRoomForIt) {
    // A server's STAT may claim two billion messages; three lines back three at most.
    const ListedSizes listing = listSizes("1 10\r\n2 20\r\n3 30\r\n", 2'000'000'000);
    EXPECT_LE(listing.sizes.size(), 4u);
    EXPECT_EQ(listing.listed, 3);
    EXPECT_EQ(listing.sizes[2], 30);
}

TEST(Pop3Listings, UniqueIdsArePrintableAndShort) {
    const QByteArray seventy(70, 'a');
    const QByteArray body = "2 second extra\r\n1 \x01hidden\r\n3 " + seventy + "\r\n4 " + seventy +
                            "b\r\n6 past the count\r\nx 5\r\n5 caf\xc3\xa9\r\n";
    const std::vector<QByteArrayView> ids = uidlIds(body, 5);
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], QByteArrayView());
    EXPECT_EQ(ids[1], "second");
    EXPECT_EQ(ids[2], seventy);
    EXPECT_EQ(ids[3], QByteArrayView()); // 71 characters
    EXPECT_EQ(ids[4], QByteArrayView()); // not ASCII
}
