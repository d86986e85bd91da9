/*
 * Feeds small option files to the readers for attachment screening, quarantine actions and size
 * limits, and compares the resulting values. Each file is written to a temporary folder in the
 * stored form, one "name,index,value" row per line, or one plain entry per line for lists. Broken
 * rows and missing files are part of the cases, because the readers must still return usable
 * defaults then.
 */
#include "core/QuarantineActionsFile.h"
#include "core/ScreeningFiles.h"
#include "core/SizeLimitFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace core;
using testing_support::TempFolder;

namespace {

// Joining puts CRLF only between lines, so the last one gets its own here.
QByteArray fileOf(const QStringList& lines) {
    return (lines.join("\r\n") + "\r\n").toUtf8();
}

} // namespace

TEST(AttachmentScreeningFiles, ModeAndOrderFromTheOptionFile) {
    // The mode is the index of the Ptypes row that holds "True", and PscreenFirst with index 1
    // decides whether screening comes after the filters. Names and values must match in case:
    // "ptypes", "true" and "TRUE" are passed over and leave mode 0. A row without a value is
    // skipped too, but the index "1.5" gives mode -1.
    const struct {
        const char* name;
        QStringList lines;
        int mode;
        bool after;
    } cases[] = {
        {"the dialog's file",
         {"Ptypes,0,False", "Ptypes,1,True", "Ptypes,2,False", "PscreenFirst,0,True",
          "PscreenFirst,1,False"},
         1,
         false},
        {"only these, after the filters",
         {"Ptypes,0,False", "Ptypes,2,True", "PscreenFirst,0,False", "PscreenFirst,1,True"},
         2,
         true},
        {"names and values are exact",
         {"ptypes,2,True", "Ptypes,1,true", "PscreenFirst,1,TRUE"},
         0,
         false},
        {"short lines", {"Ptypes,2", "PscreenFirst"}, 0, false},
        {"an index that is no whole number", {"Ptypes,1.5,True"}, -1, false},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps one case's file from being read by the next.
        TempFolder dir;
        const ScreeningOptions o = ReadScreeningOptions(dir.write("aDefault.prf", fileOf(c.lines)));
        EXPECT_EQ(o.ScreenMode, c.mode) << c.name;
        EXPECT_EQ(o.ScreenAfterFilters, c.after) << c.name;
    }
    TempFolder dir;
    EXPECT_EQ(ReadScreeningOptions(dir.file("missing.prf")).ScreenMode, 0);
}

TEST(AttachmentScreeningFiles, ScreenedMailboxesAndTypeLists) {
    TempFolder dir;
    const QString at = dir.write("atDefault.prf", "ann@x.org\r\nBo\r\n");
    EXPECT_TRUE(IsScreenedMailbox(at, "ann@x.org"));
    EXPECT_TRUE(IsScreenedMailbox(at, "Bo"));
    // An entry matches as a whole line and in its exact case, so neither "bo" nor the mere
    // beginning "ann" is found.
    EXPECT_FALSE(IsScreenedMailbox(at, "bo"));
    EXPECT_FALSE(IsScreenedMailbox(at, "ann"));
    EXPECT_FALSE(IsScreenedMailbox(dir.file("missing.prf"), "Bo"));

    const QString ai = dir.write("aiDefault.prf", "*.exe\r\n*\r\n\r\nexe\r\n*.EXE\r\n*.tar.gz\r\n");
    // Each entry loses its first character, whatever it is: "*.exe" becomes ".exe" and "exe"
    // becomes "xe". The lone "*" and the blank line have nothing left and are dropped. ".EXE"
    // stays beside ".exe", since case is kept.
    EXPECT_EQ(ReadTypeList(ai), (QStringList{".exe", "xe", ".EXE", ".tar.gz"}));
    EXPECT_TRUE(ReadTypeList(dir.file("missing.prf")).isEmpty());
}

TEST(AttachmentScreeningFiles, BlockedAttachmentActions) {
    TempFolder dir;
    // The comma in the file name is deliberate. It also separates the fields of a row, so the path
    // is stored with "%2C" and must come back decoded. The file really exists, unlike the gone.htm
    // further down, whose path is read as empty.
    const QString reply = dir.write("re,ply.htm", "<p>blocked</p>");
    QString storedReply = reply;
    storedReply.replace(",", "%2C");
    const QString path =
        dir.write("attadvDefault.prf",
                  fileOf({"PReply,0,1", "PTxtReplyMessage,0," + storedReply, "PTxtFrom,0,x%40y.org",
                          "PDontProcess,0,1", "PTxtCheckerMail,0,check+er@x.org", "PForward,0,1",
                          "PDelete,5,1"}));
    QuarantineActions a = ReadQuarantineActions(path);
    EXPECT_TRUE(a.bQuarantineReply);
    EXPECT_EQ(a.QuarantineReplyFile, reply);
    // Addresses are tested as they will be sent: "%40" is no "@", and "+" no blank.
    EXPECT_EQ(a.QuarantineReplyFrom, "");
    EXPECT_TRUE(a.bDontProcess);
    EXPECT_EQ(a.CheckerAddress, "check+er@x.org");
    EXPECT_TRUE(a.bQuarantineForward);
    EXPECT_TRUE(a.bQuarantineDelete); // the index is not read

    // Of the switch values tried here only "1" turns an action on; "0", "True" and an empty value
    // leave it off. Reusing the same variable also shows that nothing of the first file survives.
    a = ReadQuarantineActions(
        dir.write("attadv2.prf", fileOf({"PReply,0,0", "PTxtReplyMessage,0," + dir.file("gone.htm"),
                                         "PTxtFrom,0,re%2Cply@x.org", "PForward,0,True",
                                         "PTxtCheckerMail,0,x%40y.org", "PDelete,0,"})));
    EXPECT_FALSE(a.bQuarantineReply);
    EXPECT_EQ(a.QuarantineReplyFile, "");
    EXPECT_EQ(a.QuarantineReplyFrom, "re%2Cply@x.org"); // kept as stored
    EXPECT_FALSE(a.bQuarantineForward);
    EXPECT_EQ(a.CheckerAddress, "");
    EXPECT_FALSE(a.bQuarantineDelete);

    a = ReadQuarantineActions(dir.file("missing.prf"));
    EXPECT_FALSE(a.bQuarantineReply || a.bQuarantineForward || a.bQuarantineDelete ||
                 a.bDontProcess);
}

// Units are decimal: kb counts 1000 bytes, mb a million. A comma, plain or stored as "%2C", works
// as the decimal point, so "1%2C5 mb" is 1500000. A unit without a number gives 0.
TEST(AttachmentScreeningFiles, SizeLimitValues) {
    const struct {
        QString stored;
        double bytes;
    } cases[] = {
        {"2 mb", 2000000},  {"1.5 mb", 1500000},   {"500 kb", 500000},
        {"10 kb", 10000},   {"1%2C5 mb", 1500000}, {"1,5 mb", 1500000},
        {"2%2C5 kb", 2500}, {"10 MB", 10000},      {"", 0},
        {"mb", 0},          {"1.5 mb ", 1500.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(AttachmentSizeLimit(c.stored), c.bytes) << c.stored.toStdString();
}

TEST(AttachmentScreeningFiles, SizeLimitOptions) {
    TempFolder dir;
    const QString recipients = dir.write("asDefault.prf", "boss@x.org\r\nlegal@x.org\r\n");
    // A row that belongs to another option comes first and must not disturb the reading.
    const QString squasher = "PTxtSquashChars,0,80";
    // For both options the row with index 1 is the one that switches on. The size comes from
    // PCboMax, and the addresses from the separate recipients file.
    SizeLimitOptions o = ReadSizeLimitOptions(
        dir.write("sDefault.prf", fileOf({squasher, "PApplyTo,1,True", "PApplyTo,0,False",
                                          "Psize,0,False", "Psize,1,True", "PCboMax,0,1%2C5 mb"})),
        recipients);
    EXPECT_TRUE(o.bSizeLimitOn);
    EXPECT_TRUE(o.bSizeLimitListed);
    EXPECT_DOUBLE_EQ(o.MaxAttachmentSize, 1500000);
    EXPECT_EQ(o.SizeLimitRecipientList, (QStringList{"boss@x.org", "legal@x.org"}));

    // The same recipients file is passed again, yet the list must be empty, because the limit is
    // not restricted to listed addresses here. With the limit off the size is the constant for no
    // limit.
    o = ReadSizeLimitOptions(dir.write("s2.prf", fileOf({"PApplyTo,1,False", "PApplyTo,0,True",
                                                         "Psize,0,True", "Psize,1,False"})),
                             recipients);
    EXPECT_FALSE(o.bSizeLimitOn);
    EXPECT_FALSE(o.bSizeLimitListed);
    EXPECT_DOUBLE_EQ(o.MaxAttachmentSize, kNoAttachmentSizeLimit);
    EXPECT_TRUE(o.SizeLimitRecipientList.isEmpty());
}
