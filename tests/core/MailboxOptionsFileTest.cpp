/*
 * Checks the file that holds a mailbox's advanced options, one "name,index,value" line per
 * control. The reader starts from defaults and changes them only where a line holds a usable
 * value, while two writers produce the full set of the dialog or the two schedule lines of the
 * wizard. Several tests write with one side and read with the other, since both must agree on
 * escaping and on which index of a pair carries the meaning.
 */
#include "core/MailboxOptionsFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::TempFolder;

namespace {

// What an untouched dialog form writes, in the order of its controls. It serves both as reader
// input and as the expected output of the writer, so a change to it affects both tests.
const QStringList kDesignFile = {
    "PScheduleOn,1,False",    "PScheduleOn,0,True",  "PCboAlternateAccount,0,",
    "PThisAccount,1,False",   "PThisAccount,0,True", "PTxtCollectFirst,0,50",
    "PCounter,1,False",       "PCounter,0,True",     "PFilterDefaults,1,False",
    "PFilterDefaults,0,True", "PTxtAdvancedCc,0,",   "PTxtAdvancedTo,0,",
    "PTxtAdvancedBcc,0,",     "POriginal,2,False",   "PTxtOriginalFrom,0,",
    "POriginal,1,False",      "POriginal,0,True",
};

// Every line ends in CR LF, the last included, and no lines give an empty file, not a single blank
// line.
QByteArray fileOf(const QStringList& lines) {
    return lines.isEmpty() ? QByteArray() : (lines.join("\r\n") + "\r\n").toUtf8();
}

// The folder lives only for this call, which is enough because the options are returned by value
// and do not need the file afterwards.
MailboxOptions read(const QStringList& lines) {
    TempFolder dir;
    return ReadMailboxOptions(dir.write("a@x.orgADV.prf", fileOf(lines)));
}

} // namespace

// Each case starts with default options and changes only what its lines should affect. An empty
// function therefore states that the lines have no effect.
TEST(MailboxOptionsFile, ReaderTable) {
    const struct {
        const char* name;
        QStringList lines;
        std::function<void(MailboxOptions&)> expect; // changes from the defaults
    } cases[] = {
        {"the dialog's design values", kDesignFile,
         [](MailboxOptions& o) {
             // The count is read even though "PCounter" is off, so 50 appears while the limit
             // stays unset. Likewise "POriginal,0,True" gives 0, which differs from the default -1
             // for no choice stored.
             o.nCollectFirst = 50;
             o.nOriginalFrom = 0;
         }},
        {"a wizard's file, round the clock",
         {"PScheduleOn,0,True", "PScheduleOn,1,False"},
         [](MailboxOptions&) {}},
        {"a wizard's file, at the times below",
         {"PScheduleOn,0,False", "PScheduleOn,1,True"},
         [](MailboxOptions& o) { o.bScheduleOn = true; }},
        {"both schedule lines True",
         {"PScheduleOn,0,True", "PScheduleOn,1,True"},
         [](MailboxOptions& o) { o.bScheduleOn = true; }},
        {"switches set only by index 1 reading True",
         {"PCounter,0,True", "PThisAccount,1,true", "PFilterDefaults,1,True", "PCounter,1,True",
          "PThisAccount,1,True"},
         [](MailboxOptions& o) {
             // "PCounter,0,True" and the lower-case "true" have no effect; the later lines do the
             // work. "PFilterDefaults,1" works the other way round, as True there turns the
             // address filter off.
             o.bCountLimit = true;
             o.bFilterAddresses = false;
             o.bUseAlternate = true;
         }},
        {"names compared exactly, short lines skipped",
         {"pScheduleOn,1,True", "PScheduleOn,1", "PScheduleOn", "", "PCounter ,1,True"},
         [](MailboxOptions&) {}},
        {"the From choice",
         {"POriginal,2,False", "POriginal,1,True", "POriginal,0,False"},
         [](MailboxOptions& o) { o.nOriginalFrom = 1; }},
        {"valid addresses kept as stored",
         {"PTxtAdvancedTo,0,a@b.c%2C d@e.f", "PTxtAdvancedCc,0,c@d.e", "PTxtAdvancedBcc,0,b@c.d",
          "PTxtOriginalFrom,0,me@x.org"},
         [](MailboxOptions& o) {
             // The text is checked in unescaped form but kept as stored, so "%2C" remains in the
             // list. The alternate account further down is unescaped on reading.
             o.sAdvancedTo = "a@b.c%2C d@e.f";
             o.sAdvancedCc = "c@d.e";
             o.sAdvancedBcc = "b@c.d";
             o.sOriginalFrom = "me@x.org";
         }},
        // What is sent is the unescaped value: "%2E" stays "%2E" there, so the domain has no
        // dot, although a percent-decoding would make one.
        {"an invalid forward address",
         {"PTxtAdvancedTo,0,ann@x%2Eorg", "PTxtAdvancedCc,0,no-at-sign",
          "PTxtAdvancedBcc,0,a@b.c%0D%0ARCPT TO:<x@y.z>", "PTxtOriginalFrom,0,a+b@x%2Eorg"},
         [](MailboxOptions&) {}},
        {"named forward addresses, a quoted name holding \"@\" and \",\"",
         {"PTxtAdvancedTo,0,Ann Lee <ann@q.org>; bob@q.org",
          "PTxtAdvancedCc,0,\"ann@home\" <ann@q.org>",
          "PTxtAdvancedBcc,0,\"Lee%2C Ann\" <lee@q.org>"},
         [](MailboxOptions& o) {
             o.sAdvancedTo = "Ann Lee <ann@q.org>; bob@q.org";
             o.sAdvancedCc = "\"ann@home\" <ann@q.org>";
             o.sAdvancedBcc = "\"Lee%2C Ann\" <lee@q.org>";
         }},
        // Dropping such a list would send the forwards to nobody without a word: it loads as
        // stored, and the send step refuses the forward naming the piece.
        {"a stored list with one unusable piece",
         {"PTxtAdvancedTo,0,a@b.c; junk", "PTxtAdvancedCc,0,a@b.c%2C nothing",
          "PTxtAdvancedBcc,0,Ann Lee ann@q.org>"},
         [](MailboxOptions& o) {
             o.sAdvancedTo = "a@b.c; junk";
             o.sAdvancedCc = "a@b.c%2C nothing";
             o.sAdvancedBcc = "Ann Lee ann@q.org>";
         }},
        {"a list that holds no valid address",
         {"PTxtAdvancedTo,0,Ann <ann@nodot>", "PTxtAdvancedCc,0,junk; more junk",
          "PTxtAdvancedBcc,0,%3Cb@c%3E"},
         [](MailboxOptions&) {}},
        {"a later invalid address keeps the valid one",
         {"PTxtAdvancedTo,0,a@b.c", "PTxtAdvancedTo,0,nothing"},
         [](MailboxOptions& o) { o.sAdvancedTo = "a@b.c"; }},
        {"the alternate account, unescaped",
         {"PCboAlternateAccount,0,b%2Cc@x.org"},
         [](MailboxOptions& o) { o.sAlternateAccount = "b,c@x.org"; }},
    };
    // The fields are compared one by one, so a failure names the option that differs, and the
    // trace adds the case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MailboxOptions expected;
        c.expect(expected);
        const MailboxOptions got = read(c.lines);
        EXPECT_EQ(got.bScheduleOn, expected.bScheduleOn);
        EXPECT_EQ(got.bUseAlternate, expected.bUseAlternate);
        EXPECT_EQ(got.sAlternateAccount, expected.sAlternateAccount);
        EXPECT_EQ(got.bCountLimit, expected.bCountLimit);
        EXPECT_EQ(got.nCollectFirst, expected.nCollectFirst);
        EXPECT_EQ(got.bFilterAddresses, expected.bFilterAddresses);
        EXPECT_EQ(got.sAdvancedTo, expected.sAdvancedTo);
        EXPECT_EQ(got.sAdvancedCc, expected.sAdvancedCc);
        EXPECT_EQ(got.sAdvancedBcc, expected.sAdvancedBcc);
        EXPECT_EQ(got.nOriginalFrom, expected.nOriginalFrom);
        EXPECT_EQ(got.sOriginalFrom, expected.sOriginalFrom);
    }
}

// A missing file and an empty path both give defaults. The mailbox sends for itself even though
// the test function accepts every name, because no alternate was chosen.
TEST(MailboxOptionsFile, NoFileGivesTheDefaults) {
    TempFolder dir;
    const MailboxOptions o = ReadMailboxOptions(dir.file("a@x.orgADV.prf"));
    EXPECT_FALSE(o.bScheduleOn);
    EXPECT_FALSE(o.bCountLimit);
    EXPECT_EQ(o.nCollectFirst, -1);
    EXPECT_TRUE(o.bFilterAddresses);
    EXPECT_EQ(o.nOriginalFrom, -1);
    EXPECT_EQ(o.sendMailbox("a@x.org", [](const QString&) { return true; }), "a@x.org");
    EXPECT_EQ(ReadMailboxOptions(QString()).nCollectFirst, -1);
}

// A half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.51 gives 3. Results
// below 1 mean no count and are stored as -1, so 0.5, rounded to 0, ends there as well. The same
// holds for a number too large for the range.
TEST(MailboxOptionsFile, CollectCountIsRoundedHalfToEven) {
    const struct {
        QString stored;
        long count;
    } cases[] = {
        {"2.5", 2},        {"3.5", 4}, {"1.5", 2},  {"0.5", -1}, {"0.6", 1},
        {"3", 3},          {"50", 50}, {"0", -1},   {"", -1},    {"abc", -1},
        {"7 messages", 7}, {"-2", -1}, {"2.51", 3}, {"4.49", 4}, {"99999999999", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read({"PTxtCollectFirst,0," + c.stored}).nCollectFirst, c.count)
            << c.stored.toStdString();
    }
}

// The value has to be unescaped before its digits are taken. The comma is then dropped as a
// separator, not read as a decimal point, so "2,5" gives 25.
TEST(MailboxOptionsFile, CollectCountTypedWithACommaReadsAsTyped) {
    // The dialog stores the box escaped: "1,000" is "1%2C000" in the file, whose digits alone
    // would make 12000.
    TempFolder dir;
    const QString path = dir.file("a@x.orgADV.prf");
    MailboxOptionsForm form;
    form.onlyCollectFirst = true;
    for (const auto& [typed, count] : {std::pair{"1,000", 1000L}, {"2,5", 25L}}) {
        form.collectFirst = QString::fromUtf8(typed);
        ASSERT_TRUE(WriteMailboxOptions(path, form));
        EXPECT_EQ(ReadMailboxOptions(path).nCollectFirst, count) << typed;
    }
}

// The alternate is checked against the mailboxes at the time of sending, not when the file is
// read. If it is missing, unnamed or not chosen, the mailbox's own address is used.
TEST(MailboxOptionsFile, AlternateSendsOnlyWhileItIsAListedMailbox) {
    const QStringList listed = {"a@x.org", "b@x.org"};
    const auto isListed = [&](const QString& m) { return listed.contains(m); };
    const struct {
        const char* name;
        QStringList lines;
        QString sender;
    } cases[] = {
        {"chosen and listed", {"PThisAccount,1,True", "PCboAlternateAccount,0,b@x.org"}, "b@x.org"},
        {"an alternate that names a deleted mailbox",
         {"PThisAccount,1,True", "PCboAlternateAccount,0,gone@x.org"},
         "a@x.org"},
        {"not chosen", {"PThisAccount,1,False", "PCboAlternateAccount,0,b@x.org"}, "a@x.org"},
        {"chosen without a name", {"PThisAccount,1,True", "PCboAlternateAccount,0,"}, "a@x.org"},
        {"no part of a name", {"PThisAccount,1,True", "PCboAlternateAccount,0,b@x"}, "a@x.org"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.lines).sendMailbox("a@x.org", isListed), c.sender) << c.name;
}

// An untouched form must give the design lines byte for byte. A filled one then replaces the file
// and is read back, which ties the form's fields to the options they become.
TEST(MailboxOptionsFile, WritesTheDialogsLinesInItsControlOrder) {
    TempFolder dir;
    const QString path = dir.file("a@x.orgADV.prf");
    ASSERT_TRUE(WriteMailboxOptions(path, MailboxOptionsForm()));
    EXPECT_EQ(dir.read("a@x.orgADV.prf"), fileOf(kDesignFile));

    MailboxOptionsForm form;
    form.scheduleAtTimesBelow = true;
    form.alternateAccount = "b@x.org";
    form.alternativeAccount = true;
    form.collectFirst = "2.5";
    form.onlyCollectFirst = true;
    form.useSettingsBelow = true;
    form.advancedTo = "t@x.org, u@x.org";
    // The writer does not judge addresses: this text is stored escaped, on one line, and it is the
    // reader that drops it as invalid.
    form.advancedCc = "bad,\r\ntext";
    form.originalFrom = 1;
    form.originalFromAddress = "me@x.org";
    ASSERT_TRUE(WriteMailboxOptions(path, form));
    const QStringList lines = QString::fromUtf8(dir.read("a@x.orgADV.prf")).split("\r\n");
    // Splitting after the final CR LF leaves an empty 18th element. The escaped line break in the
    // Cc text adds none.
    EXPECT_EQ(lines.size(), 18); // 17 lines and the end of the last
    EXPECT_EQ(lines[10], "PTxtAdvancedCc,0,bad%2C%0D%0Atext");
    EXPECT_EQ(lines[11], "PTxtAdvancedTo,0,t@x.org%2C u@x.org");
    // The three buttons are written from index 2 down to 0 with the address line between the first
    // two, so index 1 stands at position 15.
    EXPECT_EQ(lines[13], "POriginal,2,False");
    EXPECT_EQ(lines[15], "POriginal,1,True");

    // What the dialog writes is what the next pickup reads.
    const MailboxOptions o = ReadMailboxOptions(path);
    EXPECT_TRUE(o.bScheduleOn);
    EXPECT_TRUE(o.bUseAlternate);
    EXPECT_EQ(o.sAlternateAccount, "b@x.org");
    EXPECT_TRUE(o.bCountLimit);
    // The typed "2.5" went through the file as text and is rounded to even only on reading.
    EXPECT_EQ(o.nCollectFirst, 2);
    EXPECT_FALSE(o.bFilterAddresses);
    EXPECT_EQ(o.sAdvancedTo, "t@x.org%2C u@x.org");
    EXPECT_EQ(o.sAdvancedCc, "");
    EXPECT_EQ(o.nOriginalFrom, 1);
    EXPECT_EQ(o.sOriginalFrom, "me@x.org");
}

// The wizard writes index 0 before index 1, the reverse of the dialog, which does not matter to
// the reader as it goes by name and index. The second call replaces the file instead of adding to
// it.
TEST(MailboxOptionsFile, WritesTheWizardsTwoLines) {
    TempFolder dir;
    const QString path = dir.file("a@x.orgADV.prf");
    ASSERT_TRUE(WriteWizardMailboxOptions(path, false));
    EXPECT_EQ(dir.read("a@x.orgADV.prf"), "PScheduleOn,0,True\r\nPScheduleOn,1,False\r\n");
    ASSERT_TRUE(WriteWizardMailboxOptions(path, true));
    EXPECT_EQ(dir.read("a@x.orgADV.prf"), "PScheduleOn,0,False\r\nPScheduleOn,1,True\r\n");
    EXPECT_TRUE(ReadMailboxOptions(path).bScheduleOn);
    // Without a path both writers report failure through their return value.
    EXPECT_FALSE(WriteWizardMailboxOptions(QString(), true));
    EXPECT_FALSE(WriteMailboxOptions(QString(), MailboxOptionsForm()));
}
