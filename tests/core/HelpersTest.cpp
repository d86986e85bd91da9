/*
 * Checks the small text, file and shell helpers that other code builds on. The text helpers are
 * pure functions, tried with tables of input and result that pin their odd cases. The file helpers
 * work on real files in a temporary folder, and opening a file runs against a fake shell and fake
 * dialogs, so that result codes can be chosen and messages read back.
 */
#include "core/Module1.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeShellOpen.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace core;
using platform::ScopedService;
using testing_support::FakeDialogs;
using testing_support::FakeShellOpen;
using testing_support::TempFolder;

// Callers may take the first element without a check: a missing file, an empty one, an empty path
// and a folder all give one empty string. The line end after the last line adds no further
// element.
TEST(Helpers, ReadFileLinesAlwaysHasOneElement) {
    TempFolder dir;
    EXPECT_EQ(ReadFileLines(dir.file("missing")), QStringList{""});
    EXPECT_EQ(ReadFileLines(dir.write("empty", "")), QStringList{""});
    EXPECT_EQ(ReadFileLines(dir.write("blank", "\r\n")), QStringList{""});
    EXPECT_EQ(ReadFileLines(dir.write("two", "a\r\nb")), (QStringList{"a", "b"}));
    EXPECT_EQ(ReadFileLines(""), QStringList{""});
    EXPECT_EQ(ReadFileLines(dir.path()), QStringList{""}); // a folder is not a file
}

TEST(Helpers, FileExistsOnlyForFiles) {
    TempFolder dir;
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(FileExists(dir.write("f", "x")));
}

// Only comma, carriage return and line feed have codes, read in either case. The round trip
// therefore holds as long as the text does not itself contain one of those codes.
TEST(Helpers, EscapingRoundTrips) {
    EXPECT_EQ(EscapeField("a,b\r\nc"), "a%2Cb%0D%0Ac");
    EXPECT_EQ(UnescapeField("a%2cb%0d%0Ac"), "a,b\r\nc");
    EXPECT_EQ(UnescapeField(EscapeField("x, y\r\nz%")), "x, y\r\nz%");
    // "%" is not escaped, so a typed sequence does not survive.
    EXPECT_EQ(UnescapeField(EscapeField("50%2C")), "50,");
    EXPECT_EQ(UnescapeField("%41%2"), "%41%2");
    // A "%" that starts no code stays, even right before one.
    EXPECT_EQ(UnescapeField("%%2C0D%0%2CD%2"), "%,0D%0,D%2");
    EXPECT_EQ(UnescapeField("%0d%0a%2C%"), "\r\n,%");
    EXPECT_TRUE(EscapeField(QString()).isNull());
    EXPECT_TRUE(UnescapeField(QString()).isNull());
    const QString once = UnescapeField("a%252C");
    // "%25" is not one of the codes, so "a%252C" is left as it is and a second pass finds nothing
    // to decode either.
    EXPECT_EQ(UnescapeField(once), once);
}

// A loose test of form: an "@", then a domain whose first two pieces around "." are not empty.
// Control characters are refused wherever they stand, because an address with a line break could
// add a line of its own to a mail command.
TEST(Helpers, IsValidEmail) {
    const struct {
        QString address;
        bool valid;
    } cases[] = {
        {"a@b.c", true},          {"@b.c", true}, // nothing before "@"
        {"a b@b.c", true},                        // a blank before "@"
        {"a@b.c.", true},                         // ends in "." after two pieces
        {"a@b.c@d", true},                        // a second "@" after the domain
        {"abc", false},                           // no "@"
        {"a@bc", false},                          // no "."
        {"a@.b", false},                          // domain begins with "."
        {"a@b..c", false},                        // empty second piece
        {"a@@b.c", false},                        // two "@" in a row
        {"a\r\n@b.c", false},                     // control characters, anywhere
        {"a@b.c\r\nRCPT", false}, {"a\t@b.c", false}, {QString("a@b.c") + QChar(0), false},
        {QString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidEmail(c.address), c.valid) << c.address.toStdString();
}

// The text is unescaped before it is split at ";" and ",", and pieces that are not addresses are
// dropped. The result has at least one element, an empty string when nothing is left.
TEST(Helpers, SplitAddressList) {
    EXPECT_EQ(SplitAddressList("a@b.c; junk ;d@e.f"), (QStringList{"a@b.c", "d@e.f"}));
    EXPECT_EQ(SplitAddressList("a@b.c%2Cd@e.f"), (QStringList{"a@b.c", "d@e.f"}));
    EXPECT_EQ(SplitAddressList("nothing here"), QStringList{""});
    EXPECT_EQ(SplitAddressList(""), QStringList{""});
    // An escaped line break inside an address must never come back as a valid address.
    EXPECT_EQ(SplitAddressList("a@b.c%0D%0ARCPT TO:x@y.z"), QStringList{""});
}

// Letters, digits and "_" stay even when not listed, as "a.b-C_1" shows. If nothing would remain,
// the text comes back unchanged: "!?." stays "!?.".
TEST(Helpers, KeepAllowedChars) {
    EXPECT_EQ(KeepAllowedChars("My Filter!", " _"), "My Filter");
    EXPECT_EQ(KeepAllowedChars("!?.", ""), "!?.");
    EXPECT_EQ(KeepAllowedChars("", ""), "");
    EXPECT_EQ(KeepAllowedChars("a.b-C_1", ""), "abC_1");
}

// Characters other than digits, "." and "-" are dropped first, so "1,5" gives 15 and "7 Days"
// gives 7. Reading ends at a second point. A misplaced "-" or too many digits gives text instead
// of a number.
TEST(Helpers, ToNumber) {
    const struct {
        QString in;
        Number out;
    } cases[] = {
        {"110", numberResult(110)},
        {"7 Days", numberResult(7)},
        {"1,234.50", numberResult(1234.5)},
        {"1,5", numberResult(15)},
        {"1.2.3", numberResult(1.2)},
        {"10.00", numberResult(10)},
        {"5.", numberResult(5)},
        {".5", numberResult(0.5)},
        {"007", numberResult(7)},
        {"0.0", numberResult(0)},
        {"Days", numberResult(0)},
        {"-3", numberResult(-3)},
        {"5-2", textResult("5-2")},
        {"", numberResult(0)},
        {"0", numberResult(0)},
        {"500 kb", numberResult(500)},
        {"-", textResult("-")},
        {"3.5-1", textResult("3")},
        {"1234567890123456789012345678901", textResult("1234567890123456789012345678901")},
    };
    for (const auto& c : cases) {
        const Number got = ToNumber(c.in);
        EXPECT_EQ(got.isNumber, c.out.isNumber) << c.in.toStdString();
        EXPECT_DOUBLE_EQ(got.value, c.out.value) << c.in.toStdString();
        EXPECT_EQ(got.text, c.out.text) << c.in.toStdString();
    }
    // A half goes up here, to 3, where rounding to even would give 2. A text result counts as 0 in
    // orZero().
    EXPECT_EQ(ToNumber("2.5").toInteger(), 3);
    EXPECT_EQ(ToNumber("5-2").orZero(), 0);
}

// The flag decides whether "." is encoded as well. Characters are written as single bytes, so "é"
// is %E9, and one with no such byte, like "中", ends up as an encoded "?".
TEST(Helpers, UrlEncodeAndDecode) {
    EXPECT_EQ(UrlEncode("C:\\x y.htm", false), "C%3A%5Cx%20y.htm");
    EXPECT_EQ(UrlEncode("C:\\x y.htm", true), "C%3A%5Cx%20y%2Ehtm");
    EXPECT_EQ(UrlEncode("a?b\n", false), "a?b%0A");
    EXPECT_EQ(UrlEncode(QString::fromUtf8("é€中"), true), "%E9%80%3F");
    EXPECT_EQ(UrlDecode("%41BC"), "ABC");
    EXPECT_EQ(UrlDecode("100%"), "100%");
    EXPECT_EQ(UrlDecode("a%zz%4"), "a%zz%4");
    // The "+" signs turn into blanks after the decoding, so the one that came from %2B becomes a
    // blank too. The next case shows that this step is skipped when the text holds no "%".
    EXPECT_EQ(UrlDecode("a+b%2Bc"), "a b c");
    EXPECT_EQ(UrlDecode("a+b"), "a+b"); // no "%": unchanged
    EXPECT_EQ(UrlDecode("%E9%2C"), QString::fromUtf8("é,"));
    EXPECT_EQ(UrlDecode(UrlEncode(QString::fromUtf8("x y,é"), true)), QString::fromUtf8("x y,é"));
}

// The lowest byte is red and the third is blue, the reverse of the HTML order: 0x123456 has red
// 56, green 34 and blue 12.
TEST(Helpers, ColorToHtml) {
    EXPECT_EQ(ColorToHtml(0), "#000000");
    EXPECT_EQ(ColorToHtml(0xFF0000), "#0000FF"); // blue
    EXPECT_EQ(ColorToHtml(0x00FF00), "#00FF00");
    EXPECT_EQ(ColorToHtml(0x0000FF), "#FF0000");
    EXPECT_EQ(ColorToHtml(0x123456), "#563412");
}

// Files directly in the folder are deleted, but subfolders are not entered, so a folder holding
// one stays behind without its files.
TEST(Helpers, DeleteFolderLeavesFolderWithSubFolder) {
    TempFolder dir;
    dir.write("a/one.txt", "1");
    dir.write("a/two.txt", "2");
    QDir().mkpath(dir.file("a/sub"));
    DeleteFolder(dir.file("a"));
    EXPECT_FALSE(QFile::exists(dir.file("a/one.txt")));
    EXPECT_FALSE(QFile::exists(dir.file("a/two.txt")));
    EXPECT_TRUE(QDir(dir.file("a/sub")).exists());

    dir.write("b/one.txt", "1");
    DeleteFolder(dir.file("b"));
    EXPECT_FALSE(QDir(dir.file("b")).exists());
    DeleteFolder(""); // nothing happens
}

// The code returned by the shell picks the message. For code 2 the ending ".htm" silences it,
// compared with case, so "page.HTM" is still reported.
TEST(Helpers, ShellOpenFileShowsTheShellsErrors) {
    const struct {
        int code;
        QString file;
        QString text; // empty: nothing shown
    } cases[] = {
        {42, "a.pdf", ""},
        {2, "a.pdf", "File not found."},
        {2, "page.htm", ""},
        {2, "page.HTM", "File not found."},
        {3, "a.pdf", "Path not found."},
        {5, "a.pdf", "Access denied."},
        {8, "a.pdf", "Out of Memory."},
        {32, "a.pdf", "Shell32.dll not found."},
        {0, "a.pdf", ""},
    };
    for (const auto& c : cases) {
        FakeShellOpen shell;
        shell.result = c.code;
        FakeDialogs dialogs;
        // Both services are declared after their fakes, so they are uninstalled before the fakes
        // go, in every round.
        ScopedService<platform::ShellOpen> s1(shell);
        ScopedService<platform::Dialogs> s2(dialogs);
        ShellOpenFile("/folder", c.file);
        ASSERT_EQ(shell.opened.size(), 1);
        EXPECT_EQ(shell.opened[0].second, c.file);
        if (c.text.isEmpty()) {
            EXPECT_TRUE(dialogs.shown.isEmpty()) << c.code;
        } else {
            ASSERT_EQ(dialogs.shown.size(), 1) << c.code;
            EXPECT_EQ(dialogs.shown[0].text, c.text);
            EXPECT_EQ(dialogs.shown[0].title, "Z-Odez:");
            EXPECT_EQ(dialogs.shown[0].style, platform::vbCritical);
        }
    }
    // No program for the file: told, by the file's name, as soon as that is known.
    for (const int code : {31, 42}) {
        FakeShellOpen shell;
        shell.result = code;
        FakeDialogs dialogs;
        ScopedService<platform::ShellOpen> s1(shell);
        ScopedService<platform::Dialogs> s2(dialogs);
        ShellOpenFile("/folder", "a.pdf");
        // With 31 the shell reports the missing program at once. With 42 the start seemed to
        // succeed and the news comes later through the stored callback, which is run here by hand.
        if (code == 42) shell.noProgram.value(0)();
        EXPECT_EQ(dialogs.messages(),
                  QStringList{"There is no program on this desktop to open 'a.pdf'."})
            << code;
    }
}
