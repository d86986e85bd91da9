/*
 * Covers the two lists stored for a profile: its mailboxes and its filters. A filter line is read
 * against the mailbox list, so the mailboxes have to be loaded first, and names that are not among
 * them drop out. Everything else in a filter line comes back as it was stored. Files are replaced
 * whole, and a failed replacement leaves the old one.
 */
#include "core/ProfileLists.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

// The second mailbox is off, yet filters may still name it: being listed is what counts.
const QList<MailboxRecord> kMailboxes = {
    {true, "a@example.test"}, {false, "b@example.test"}, {true, "x@y.test (2)"}};

} // namespace

TEST(ProfileLists, MailboxLines) {
    struct Case {
        const char* line;
        std::optional<MailboxRecord> row;
    };
    // Any text in the first field switches the mailbox on, though writing uses "on" alone. Fields
    // after the second are ignored, and a line without a comma gives no record.
    const Case cases[] = {
        {"on,a@example.test", MailboxRecord{true, "a@example.test"}},
        {",a@example.test", MailboxRecord{false, "a@example.test"}},
        {"yes,a@example.test", MailboxRecord{true, "a@example.test"}},
        {"on,x@y.test (2),old,fields", MailboxRecord{true, "x@y.test (2)"}},
        {"on,a%2Cb@example.test", MailboxRecord{true, "a%2Cb@example.test"}}, // not escaped
        {"on", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(parseMailboxLine(c.line), c.row);
    }
    EXPECT_EQ(mailboxLine({true, "x@y.test (2)"}), "on,x@y.test (2)");
    EXPECT_EQ(mailboxLine({false, "b@example.test"}), ",b@example.test");
}

TEST(ProfileLists, FilterLineFieldsReachTheRow) {
    const std::optional<FilterRecord> row = parseFilterLine(
        "on,Boss%2C urgent%0D%0Anotes,a@example.test%2Cx@y.test (2),True,,to%2C1@e.test,"
        "cc%0D%0A@e.test,,1,True,1,C:\\r.htm,me@e.test,True",
        kMailboxes);
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->active);
    EXPECT_EQ(row->name, "Boss, urgent\r\nnotes");
    // The names are kept in two forms, joined by a comma and a space here and by a bare comma in
    // mailboxList.
    EXPECT_EQ(row->mailboxNames, "a@example.test, x@y.test (2)");
    EXPECT_EQ(row->mailboxList, "a@example.test,x@y.test (2)");
    // The options stay as stored: escaped addresses, no field added or removed.
    EXPECT_EQ(row->options,
              "True,,to%2C1@e.test,cc%0D%0A@e.test,,1,True,1,C:\\r.htm,me@e.test,True");
}

TEST(ProfileLists, FilterLinesKeepOnlyListedMailboxes) {
    struct Case {
        const char* field;
        const char* names;
        const char* tag;
    };
    const Case cases[] = {
        {"gone@example.test%2Cb@example.test", "b@example.test", "b@example.test"},
        {"zz@example.test", "", ""},
        {"", "", ""},
        {"B@example.test", "", ""}, // names are compared exactly
        {"x@y.test (2)%2Ca@example.test", "x@y.test (2), a@example.test",
         "x@y.test (2),a@example.test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The inserted text is not searched for marks again, so a %2C in the field arrives intact.
        const auto row = parseFilterLine(QStringLiteral(",F,%1,False").arg(c.field), kMailboxes);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->mailboxNames, c.names);
        EXPECT_EQ(row->mailboxList, c.tag);
    }
    // With no mailboxes at all every name drops out.
    EXPECT_EQ(parseFilterLine(",F,a@example.test,x", {})->mailboxList, "");
}

TEST(ProfileLists, FilterLinesWriteBackAsStored) {
    // The lines differ in their number of option fields, which must not change. %41 has to come
    // back as it stands, so only the escapes for commas and line breaks may be decoded.
    for (const char* line : {
             "on,Boss%2C urgent%0D%0Anotes,a@example.test%2Cx@y.test (2),True,,b%2Cc,d,,1,,,,,",
             ",All mail,,False,False,fw@example.test,,,,,,,,True",
             "on,Grown,a@example.test,False,False,t@e.test,,,,,,,,False,,",
             "on,%41 name,a@example.test,%41",
         }) {
        SCOPED_TRACE(line);
        const auto row = parseFilterLine(line, kMailboxes);
        ASSERT_TRUE(row);
        EXPECT_EQ(filterLine(*row), line);
        EXPECT_EQ(parseFilterLine(filterLine(*row), kMailboxes), row); // loads and saves agree
    }
    EXPECT_EQ(parseFilterLine("on", kMailboxes), std::nullopt);
    EXPECT_EQ(parseFilterLine("", kMailboxes), std::nullopt);
    // A line of two fields has no mailbox and no option field; saved, both stand empty.
    EXPECT_EQ(filterLine(*parseFilterLine("on,Two", kMailboxes)), "on,Two,,");
}

TEST(ProfileLists, FilesAreReadAndWrittenWhole) {
    TempFolder dir;
    const QString mailboxes = dir.file("P.prl");
    const QString filters = dir.file("PFilters.csv");
    // A missing file reads as an empty list.
    EXPECT_TRUE(ReadMailboxList(mailboxes).isEmpty());
    EXPECT_TRUE(ReadProfileFilters(filters, kMailboxes).isEmpty());

    ASSERT_TRUE(WriteMailboxList(mailboxes, kMailboxes));
    EXPECT_EQ(dir.read("P.prl"), "on,a@example.test\r\n,b@example.test\r\non,x@y.test (2)\r\n");
    EXPECT_EQ(ReadMailboxList(mailboxes), kMailboxes);

    // Options are the third member here but come last in the file, after the mailbox field.
    const QList<FilterRecord> rows = {{true, "F,1", "True", "a@example.test", "a@example.test"},
                                      {false, "G", "", "", ""}};
    ASSERT_TRUE(WriteProfileFilters(filters, rows));
    EXPECT_EQ(dir.read("PFilters.csv"), "on,F%2C1,a@example.test,True\r\n,G,,\r\n");
    EXPECT_EQ(ReadProfileFilters(filters, kMailboxes), rows);

    ASSERT_TRUE(WriteMailboxList(mailboxes, {}));
    EXPECT_EQ(dir.read("P.prl"), "");
    // An empty path, such as ProfileFiles gives for a refused name, is reported as a failure.
    EXPECT_FALSE(WriteMailboxList(QString(), kMailboxes));
}

TEST(ProfileLists, FailedWriteKeepsTheOldFile) {
    TempFolder dir;
    const QString path = dir.write("P.prl", "on,old@example.test\r\n");
    FaultyFileSystem faulty;
    platform::ScopedService<platform::FileSystem> installed(faulty);
    // The new text is complete before the rename puts it in place, so a fault at this step must
    // leave the old list untouched.
    faulty.failOn(FsOp::Rename);
    EXPECT_FALSE(WriteMailboxList(path, kMailboxes));
    EXPECT_EQ(dir.read("P.prl"), "on,old@example.test\r\n");
}
