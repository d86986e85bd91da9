#include "engine/MessageIdentity.h"
#include "store/MessageRecord.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TempFolder;

TEST(MessageIdentity, ChecksumIdOfTheWorkedExample) {
    const auto checksum = MessageKeyChecksum("ab", "c");
    ASSERT_TRUE(std::holds_alternative<long long>(checksum));
    EXPECT_EQ(std::get<long long>(checksum), 587);
    EXPECT_EQ(FallbackMessageId("ab", "c", 1234), "1821ab");
}

TEST(MessageIdentity, ServerIdsKeepLettersDigitsAndUnderscore) {
    const struct {
        QString uid, id;
    } cases[] = {
        {"a.b-c", "abc"}, {"AbC-12.x", "AbC12x"}, {"x_1", "x_1"}, {"caf\u00e9 7", "caf7"},
        {"...--", ""}, // punctuation alone: the fallback id serves
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MessageIdFromUid(c.uid), c.id) << c.uid.toStdString();
}

TEST(MessageIdentity, FallbackIdsAreNeverEmptyAndUseWindows1252Codes) {
    const struct {
        const char* name;
        QString from, subject;
        qint64 size;
        QString id;
    } cases[] = {
        // b pads to "\u00e9\u00e9", a to "b\u00e9": 98 + 3 x 233.
        {"Latin-1 letter", "b", "\u00e9", 3, "800b"},
        // The euro sign is 128 in Windows-1252, not its Unicode value.
        {"euro sign", "b", "\u20ac", 0, "482b"},
        {"long sender cut to 12", "averyveryverylongname@x.org", "s", 0, ""},
        {"empty subject: the sender's codes", "ab", "", 10, "205ab"},
        {"empty sender: the subject's codes", "", "c", 1, "100_"},
        {"both empty: the size alone and the key", "", "", 42, "42_"},
        {"sender without letters", "@@", "c", 0, ""},
    };
    for (const auto& c : cases) {
        const QString id = FallbackMessageId(c.from, c.subject, c.size);
        if (!c.id.isEmpty()) {
            EXPECT_EQ(id, c.id) << c.name;
        }
        EXPECT_FALSE(id.isEmpty()) << c.name;
        EXPECT_EQ(MessageIdFromUid(id), id) << c.name; // letters, digits and "_" only
    }
    EXPECT_TRUE(FallbackMessageId("averyveryverylongname@x.org", "s", 0).endsWith("averyveryver"));
    EXPECT_TRUE(FallbackMessageId("@@", "c", 0).endsWith("_"));
}

TEST(MessageIdentity, SeenIdsAreComparedExactly) {
    SeenMessageIds seen;
    const struct {
        QString id;
        bool reset;
        bool result;
    } steps[] = {
        {"", true, true},   {"", false, false}, {"x", false, true}, {"x", false, false},
        {"X", false, true}, {"", true, true},   {"x", false, true}, {"X", false, true},
    };
    for (const auto& s : steps)
        EXPECT_EQ(seen.IsNewMessageId(s.id, s.reset), s.result) << s.id.toStdString();
}

TEST(MessageIdentity, OneLoopNeverGivesAnIdTwice) {
    MessageIds ids;
    ids.beginLoop({}, "ann@x.org");
    const QString fallback = FallbackMessageId("bo@x.org", "Hi", 100);
    const struct {
        QString uid;
        QString id;
    } messages[] = {
        {"a.b-c", "abc"},
        // The same cleaned server id again, and no server id at all: the fallback, then its copies.
        {"a-b.c", fallback},
        {"", fallback + "_2"},
        {"...", fallback + "_3"},
        // A server id that an earlier fallback already took.
        {fallback, fallback + "_4"},
    };
    for (const auto& m : messages) {
        // A look ahead tells the id and gives nothing: the id is still there to give.
        EXPECT_EQ(ids.peekId(m.uid, "bo@x.org", "Hi", 100), m.id);
        EXPECT_EQ(ids.giveId(m.uid, "bo@x.org", "Hi", 100), m.id);
    }

    // The next loop gives the same ids to the same messages.
    ids.beginLoop({}, "ann@x.org");
    EXPECT_EQ(ids.giveId("a.b-c", "bo@x.org", "Hi", 100), "abc");
    EXPECT_EQ(ids.giveId("", "bo@x.org", "Hi", 100), fallback);
}

TEST(MessageIdentity, RecordedIdsAreTheMailboxsRecordsInTheIndex) {
    TempFolder profile;
    const QString index = profile.write(
        "Default.mhd", "a1,4,ann@x.org,f,,,,text,s,d,,7000,ann@x.org\r\n"
                       "b2,4,bo@x.org,f,,,,text,s,d,,7000,bo@x.org\r\n"
                       "c3,4,ann@x.org,f,,,,text,s,d,,7000\r\n" // 12 fields: not a record
                       ",4,ann@x.org,f,,,,text,s,d,,7000,ann@x.org\r\n");
    MessageIds ids;
    ids.beginLoop(index, "ann@x.org");
    EXPECT_TRUE(ids.isRecorded("a1"));
    EXPECT_FALSE(ids.isRecorded("b2")); // another mailbox's message
    EXPECT_FALSE(ids.isRecorded("c3"));
    EXPECT_FALSE(ids.isRecorded(""));
    ids.addRecorded("d4");
    EXPECT_TRUE(ids.isRecorded("d4"));

    ids.beginLoop(index, "bo@x.org");
    EXPECT_TRUE(ids.isRecorded("b2"));
    EXPECT_FALSE(ids.isRecorded("d4"));
}

// A forward, reply or checker copy of the mailbox keeps its files in the mailbox's folder under
// its own id: a received message whose server id cleans to that id takes the fallback instead.
TEST(MessageIdentity, AnIdAnOutgoingCopyHoldsIsNotGiven) {
    TempFolder profile;
    const QString inbox = profile.write("Default.mhd", "");
    const QString outbox =
        profile.write("Default.mhe", "0fwabc,10,ann@x.org,f,,,,text,s,d,a.pdf,7000,ann@x.org\r\n"
                                     "1fwabc,10,ann@x.org,f,,,,text,s,d,,7000,bo@x.org\r\n");
    MessageIds ids;
    ids.beginLoop(inbox, "ann@x.org", outbox);
    const QString fallback = FallbackMessageId("bo@x.org", "Hi", 100);
    EXPECT_EQ(ids.giveId("0fwabc", "bo@x.org", "Hi", 100), fallback);
    EXPECT_EQ(ids.giveId("1fwabc", "bo@x.org", "Ho", 100), "1fwabc") << "another mailbox's copy";
    // "0fwab" + "c.htm" would be the copy's page; "0fwabca.pdf" its attachment.
    EXPECT_TRUE(ids.isAnotherMessagesFile("0fwab", "0fwabc.htm"));
    EXPECT_TRUE(ids.isAnotherMessagesFile("0fwab", "0fwabca.pdf"));
    EXPECT_FALSE(ids.isRecorded("0fwabc"));
}

TEST(MessageIdentity, AFallbackIdOnRecordForAnotherDateGoesToTheNextCopy) {
    TempFolder profile;
    const QString fallback = FallbackMessageId("bo@x.org", "Hi", 100);
    const QString index = profile.write(
        "Default.mhd",
        (fallback + ",4,ann@x.org,bo@x.org,,,,text,Hi,Mon%2C 1 Jan,,7000,ann@x.org\r\n").toUtf8());
    MessageIds ids;
    ids.beginLoop(index, "ann@x.org");
    EXPECT_EQ(ids.giveId("", "bo@x.org", "Hi", 100, "Mon, 1 Jan"), fallback); // the same message
    ids.beginLoop(index, "ann@x.org");
    EXPECT_EQ(ids.giveId("", "bo@x.org", "Hi", 100, "Tue, 2 Jan"), fallback + "_2");
    ids.addRecorded(fallback + "_2", "Tue, 2 Jan");
    EXPECT_EQ(ids.giveId("", "bo@x.org", "Hi", 100, "Wed, 3 Jan"), fallback + "_3");
}

TEST(MessageIdentity, AServerIdOnRecordForAnotherDateGivesTheFallbackId) {
    TempFolder profile;
    const QString index = profile.write(
        "Default.mhd", "u1,4,ann@x.org,bo@x.org,,,,text,Hi,Mon%2C 1 Jan,,7000,ann@x.org\r\n");
    const QString fallback = FallbackMessageId("bo@x.org", "Hi", 100);
    MessageIds ids;
    ids.beginLoop(index, "ann@x.org");
    EXPECT_EQ(ids.giveId("u-1", "bo@x.org", "Hi", 100, "Mon, 1 Jan"), "u1"); // the same message
    ids.beginLoop(index, "ann@x.org");
    EXPECT_EQ(ids.giveId("u-1", "bo@x.org", "Hi", 100, "Tue, 2 Jan"), fallback);
}

TEST(MessageIdentity, DatesAreComparedAsTheRecordStoresThem) {
    // "%2C" in a header reads back from the record as ",": compared as stored, each message is
    // still the one on record.
    TempFolder profile;
    const QString date = "Mon, 1 Jan 2024 (50%2C)";
    const QString fallback = FallbackMessageId("bo@x.org", "Hi", 100);
    const QString rest =
        ",4,ann@x.org,bo@x.org,,,,text,Hi,Mon%2C 1 Jan 2024 (50%2C),,7000,ann@x.org";
    const QString index =
        profile.write("Default.mhd", ("u1" + rest + "\r\n" + fallback + rest + "\r\n").toUtf8());
    MessageIds ids;
    ids.beginLoop(index, "ann@x.org");
    EXPECT_EQ(ids.giveId("u-1", "bo@x.org", "Hi", 100, date), "u1");
    EXPECT_EQ(ids.giveId("", "bo@x.org", "Hi", 100, date), fallback);
}
