#include "platform/Names.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Names, UserNamesThatAreNotOneComponentAreRefused) {
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {"../../x", false},     {"..\\x", false},     {"a/b", false},
        {".", false},           {"..", false},        {"", false},
        {"a\r\nb", false},      {"tab\there", false}, {"Default", true},
        {"x@y.test (2)", true}, {"...", true},        {QString::fromUtf8("Büro"), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isSafeName(c.name), c.safe) << c.name.toStdString();
        EXPECT_EQ(childPath("/p", c.name).isEmpty(), !c.safe) << c.name.toStdString();
    }
    EXPECT_EQ(childPath("/p/", "Default"), "/p/Default");
    // No folder (a refused profile name gives none) must not make the name a top-level path.
    EXPECT_EQ(childPath("", "Default"), "");
}

TEST(Names, AttachmentNamesKeepTheirLastComponent) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"../../evil.exe", "evil.exe"},
        {"..\\..\\evil.exe", "evil.exe"},
        {"C:\\docs\\report.pdf", "report.pdf"},
        {"a\r\nb.txt", "ab.txt"},
        {"dir/", "attachment"},
        {"..", "attachment"},
        {".", "attachment"},
        {"", "attachment"},
        {"\t", "attachment"},
        {"plain name.doc", "plain name.doc"},
        {QString::fromUtf8("invoice\u202Etxt.exe"), "invoicetxt.exe"},
        {QString::fromUtf8("\u2067x.exe\u2069\u202C\u200E\u200F"), "x.exe"},
        {QString::fromUtf8("\u202A\u202B\u202D\u2066\u2068"), "attachment"},
        {QString::fromUtf8("\U0001F469\u200D\U0001F4BB.png"),
         QString::fromUtf8("\U0001F469\u200D\U0001F4BB.png")},
        {QString::fromUtf8("\u061Cx.exe"), "x.exe"},
        // Fit for a Windows recipient's system: no trailing dots and blanks, and a colon, which
        // would start a stream, kept as "_" with what follows it.
        {"setup.exe.", "setup.exe"},
        {"setup.exe ", "setup.exe"},
        {"setup.exe. .", "setup.exe"},
        {"setup.exe::$DATA", "setup.exe__$DATA"},
        {"setup.exe:x.txt", "setup.exe_x.txt"},
        {"setup.exe .:$DATA", "setup.exe ._$DATA"},
        {"setup.exe:", "setup.exe_"},
        {QString::fromUtf8("setup.exe.\u202E"), "setup.exe"},
        {"a .b.txt", "a .b.txt"},
        {"...", "attachment"},
        {" . ", "attachment"},
        {":$DATA", "_$DATA"},
        {"Re: Budget Q3.eml", "Re_ Budget Q3.eml"},
        {"Standup 10:30.ics", "Standup 10_30.ics"},
        {"Screenshot 2025-12-05 at 10:12:33.png", "Screenshot 2025-12-05 at 10_12_33.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanAttachmentName(c.in), c.out) << c.in.toStdString();
}

// The file a Windows recipient's system makes of a name: the part before its first colon, which
// a check of the ending judges besides the stored name.
TEST(Names, TheNameBeforeAStreamIsWhatTheRecipientsSystemKeeps) {
    const std::pair<QString, QString> cases[] = {
        {"setup.exe::$DATA", "setup.exe"},
        {"invoice.pdf:x.exe", "invoice.pdf"},
        {"Setup.EXE .:Zone.Identifier", "Setup.EXE"},
        {"../Re: Budget Q3.eml", "Re"},
        {QString::fromUtf8("a\r\u202E.exe. :b"), "a.exe"},
        {"plain.txt. ", "plain.txt"},
        {":x.exe", "attachment"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(nameBeforeStream(in), out) << in.toStdString();
}

// A file stored before bidirectional controls, stream suffixes and trailing dots were dropped is
// found by its name as stored, and shown without bidirectional controls.
TEST(Names, AStoredFilesNameKeepsWhatItsCurrentNameDrops) {
    const struct {
        QString in;
        QString stored;
        QString shown;
    } cases[] = {
        {QString::fromUtf8("invoice\u202Etxt.exe"), QString::fromUtf8("invoice\u202Etxt.exe"),
         "invoicetxt.exe"},
        {QString::fromUtf8("../a\r\u202Cb.exe"), QString::fromUtf8("a\u202Cb.exe"),
         QString::fromUtf8("../a\rb.exe")},
        {QString::fromUtf8("\u200F"), QString::fromUtf8("\u200F"), ""},
        {QString::fromUtf8("a\u200Db"), QString::fromUtf8("a\u200Db"),
         QString::fromUtf8("a\u200Db")},
        {"setup.exe. ", "setup.exe. ", "setup.exe. "},
        {"../setup.exe::$DATA", "setup.exe::$DATA", "../setup.exe::$DATA"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanAttachmentName(c.in, NameCleaning::Earlier), c.stored) << c.in.toStdString();
        EXPECT_EQ(withoutBidiControls(c.in), c.shown) << c.in.toStdString();
    }
}

// A copy saved out of the mailbox folder never becomes a hidden file.
TEST(Names, ASavedAttachmentsNameLosesItsLeadingDots) {
    const std::pair<const char*, const char*> cases[] = {
        {"../../.bashrc", "bashrc"}, {"..profile", "profile"}, {"...", "attachment"},
        {"a/..", "attachment"},      {". x.txt", " x.txt"},    {"notes.v2.txt", "notes.v2.txt"},
        {"\\server\\.ssh", "ssh"},   {"report.", "report"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(savedAttachmentName(in), out) << in;
}

TEST(Names, IdNamesKeepLettersDigitsAndUnderscore) {
    EXPECT_EQ(cleanIdName("a.b-c"), "abc");
    EXPECT_EQ(cleanIdName("0001_XyZ"), "0001_XyZ");
    EXPECT_EQ(cleanIdName(QString::fromUtf8("../é<>")), "");
}

// A file of the user's own keeps its ending in an outgoing message, where a received one is
// judged and stored as the recipient's system would keep it.
TEST(Names, ASentFileKeepsItsStreamAndTrailingParts) {
    const struct {
        QString in;
        QString sent;
        QString received;
    } cases[] = {
        {"/home/ann/Shot 14:30.png", "Shot 14:30.png", "Shot 14_30.png"},
        {"notes. ", "notes. ", "notes"},
        {QString::fromUtf8("in\u202Evoice\r.txt"), "invoice.txt", "invoice.txt"},
        {"../..", "attachment", "attachment"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cleanAttachmentName(c.in, NameCleaning::Declared), c.sent) << c.in.toStdString();
        EXPECT_EQ(cleanAttachmentName(c.in), c.received) << c.in.toStdString();
    }
}
