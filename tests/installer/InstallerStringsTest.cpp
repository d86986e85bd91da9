// The string lists and the text routines the installer's parts share.
#include "installer/PathUtils.h"
#include "installer/StringLists.h"

#include "tests/support/QtPrint.h"

#include <gtest/gtest.h>

using namespace installer;

// Handles start at 6 and go up by 3, and 0 means that no list was made. A number that is no
// multiple of three, such as 7, gives 0. A well-formed handle not given out yet, such as 15, gives
// -1 for length and clear but 0 for add.
TEST(InstallerStrings, ListHandlesAreMultiplesOfThree) {
    StringListRegistry lists;
    EXPECT_EQ(lists.ListCreate(), 0); // not prepared
    lists.ListsInit();
    EXPECT_EQ(lists.ListCreate(), 6);
    EXPECT_EQ(lists.ListCreate(), 9);
    EXPECT_EQ(lists.ListCreate(), 12);
    EXPECT_EQ(lists.ListLength(7), 0);
    EXPECT_EQ(lists.ListLength(15), -1);
    EXPECT_EQ(lists.ListClear(15), -1);
    EXPECT_EQ(lists.ListClear(8), 0);
    EXPECT_EQ(lists.ListAdd(15, "x"), 0);
    lists.ListsInit(); // a second call keeps the lists
    EXPECT_EQ(lists.ListLength(6), 0);
    // The next handle follows on from 12, so the second ListsInit did not restart the numbering
    // either.
    EXPECT_EQ(lists.ListCreate(), 15);
}

TEST(InstallerStrings, ListEntriesKeepOrderAndCutOnGet) {
    StringListRegistry lists;
    lists.ListsInit();
    const int h = lists.ListCreate();
    EXPECT_EQ(lists.ListAdd(h, "abcdef"), 1);
    EXPECT_EQ(lists.ListAdd(h, "second"), 1);
    EXPECT_EQ(lists.ListLength(h), 2);
    QString out;
    // The size counts a place for a terminator, so 4 leaves three characters, "abc". The result is
    // the full length of the entry, 6, which lets a caller notice the cut.
    EXPECT_EQ(lists.ListGet(h, 0, out, 4), 6);
    EXPECT_EQ(out, "abc");
    EXPECT_EQ(lists.ListGet(h, 1, out, 100), 6);
    EXPECT_EQ(out, "second");
    // An index past the end, a negative index and a size of zero are all refused with 0.
    for (auto [index, size] : {std::pair{2, 10}, {-1, 10}, {0, 0}})
        EXPECT_EQ(lists.ListGet(h, index, out, size), 0) << index << " " << size;
    EXPECT_EQ(lists.ListGet(h + 1, 0, out, 10), 0);
    EXPECT_EQ(lists.ListClear(h), 1);
    EXPECT_EQ(lists.ListLength(h), 0);
    lists.ListsFree();
    // Once the lists are freed, an old handle reads as empty and takes no more entries.
    EXPECT_EQ(lists.ListLength(h), 0);
    EXPECT_EQ(lists.ListAdd(h, "x"), 0);
}

// The result is the position of the match, counted from 0, or -1 when there is none. That makes 0
// a valid hit, so callers must compare with -1.
TEST(InstallerStrings, StrIStrIgnoresCase) {
    EXPECT_EQ(StrIStr("Setup.INF", ".inf"), 5);
    EXPECT_EQ(StrIStr("drivers.INF|x", ".Inf"), 7);
    EXPECT_EQ(StrIStr("setup.exe", ".inf"), -1);
    EXPECT_EQ(StrIStr("", "a"), -1);
}

// With the rule on, a value ending in a separator swallows the separator that follows the token:
// "/opt/pkg/" before "/setup.sh" gives one slash, and with the rule off it gives two. Tokens match
// in either case, and every occurrence is replaced.
TEST(InstallerStrings, ReplaceTokenTable) {
    struct Case {
        QString text, token, value;
        bool rule;
        QString expected;
    } cases[] = {
        {"{p}\\a|{P}b", "{P}", "C:\\T\\", true, "C:\\T\\a|C:\\T\\b"},
        {"{p}/a|{P}b", "{P}", "/tmp/t/", true, "/tmp/t/a|/tmp/t/b"},
        {"{P}\\setup.exe", "{P}", "C:\\Temp\\", true, "C:\\Temp\\setup.exe"},
        {"{P}/setup.sh", "{P}", "/opt/pkg/", true, "/opt/pkg/setup.sh"},
        {"{P}/setup.sh", "{P}", "/opt/pkg/", false, "/opt/pkg//setup.sh"},
        {"><\\x", "><", "", true, "\\x"},  // an empty value simply removes the token
        {"axb", "x", "xx", false, "axxb"}, // inserted text is not searched again
        {"no token here", "{S}", "/s/", true, "no token here"},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        // Here -1 means success; any other result is the size that would have been needed. The
        // limit of 512 is far above every row.
        EXPECT_EQ(ReplaceToken(text, c.token, c.value, 512, c.rule), -1) << qPrintable(c.text);
        EXPECT_EQ(text, c.expected) << qPrintable(c.text);
    }
}

TEST(InstallerStrings, ReplaceTokenTooLongLeavesTheText) {
    QString text = "{P}setup.exe";
    // Without its token the text has 9 characters and the value has 15, which makes 24, and one
    // more for the terminator gives 25. The next value has 13: it needs 23, so a limit of 22 fails
    // and 23 just fits.
    EXPECT_EQ(ReplaceToken(text, "{P}", "/a/long/folder/", 20, true), 25);
    EXPECT_EQ(text, "{P}setup.exe");
    EXPECT_EQ(ReplaceToken(text, "{P}", "/a/long/fold/", 22, true), 23);
    EXPECT_EQ(ReplaceToken(text, "{P}", "/a/long/fold/", 23, true), -1);
    EXPECT_EQ(text, "/a/long/fold/setup.exe");
}

TEST(InstallerStrings, PrependAndSeparatorTurns) {
    QString text = "world";
    PrependString(text, "hello ");
    EXPECT_EQ(text, "hello world");
    // Mixed separators show that each routine turns the other kind and leaves its own alone.
    QString path = "a/b\\c";
    ToBackslashes(path);
    EXPECT_EQ(path, "a\\b\\c");
    ToSlashes(path);
    EXPECT_EQ(path, "a/b/c");
}
