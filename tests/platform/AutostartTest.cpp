// The desktop's autostart entries: the Exec line quoted so that a path holding blanks, quotes,
// "%" or "$" starts that program and nothing else, and the entry file written and removed
// through the file-system seam.
#include "platform/Autostart.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using platform::desktopEntryText;
using platform::desktopExecValue;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::TempFolder;

namespace {

// How a desktop reads an Exec value: the string escapes first, then the arguments, quoted ones
// taking "\" before '"', '`', '$' and '\', and "%%" standing for "%". Field codes ("%f" and the
// like) would expand to files: a "%" followed by anything else is marked "<field>".
QStringList execArguments(const QString& value) {
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        const QChar next = value[++i];
        // An escape outside this set turns into "?", so a wrongly escaped path no longer equals
        // the original and the comparison fails.
        text += next == u'n'    ? QChar(u'\n')
                : next == u't'  ? QChar(u'\t')
                : next == u'r'  ? QChar(u'\r')
                : next == u's'  ? QChar(u' ')
                : next == u'\\' ? QChar(u'\\')
                                : QChar(u'?');
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    // Kept apart from the text gathered so far: a pair of quotes with nothing between them is
    // still an argument, an empty one.
    bool inArgument = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Tested before the quotes are looked at, because field codes are marked inside quoted
        // text too. The character after "%" is skipped in either case.
        if (c == u'%') {
            current += i + 1 < text.size() && text[i + 1] == u'%' ? QStringLiteral("%")
                                                                  : QStringLiteral("<field>");
            ++i;
            inArgument = true;
        } else if (quoted && c == u'\\' && i + 1 < text.size()) {
            current += text[++i];
        } else if (c == u'"') {
            quoted = !quoted;
            inArgument = true;
        } else if (c == u' ' && !quoted) {
            // Several blanks in a row add no empty arguments, since only the first of them ends
            // one.
            if (inArgument) arguments.append(current);
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it to end it.
    if (inArgument) arguments.append(current);
    return arguments;
}

} // namespace

TEST(Autostart, ExecStartsTheProgramAndNothingElse) {
    // Two layers of escaping add up: "$" becomes \$ for the quoted argument, and the string layer
    // doubles that backslash to \\$. A backslash in the path therefore ends up as four. A newline
    // needs the string layer only and is written as \n, and "%" is doubled.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"/opt/vantro/vantro", R"("/opt/vantro/vantro")"},
        {"/home/ann/my progs/100%/vantro", R"("/home/ann/my progs/100%%/vantro")"},
        {"/home/ann/%f%U/vantro", R"("/home/ann/%%f%%U/vantro")"},
        {"/home/ann/$HOME/vantro", R"("/home/ann/\\$HOME/vantro")"},
        {"/home/ann/\"q\"/vantro", R"("/home/ann/\\"q\\"/vantro")"},
        {"/home/ann/`id`/vantro", R"("/home/ann/\\`id\\`/vantro")"},
        {"/home/ann/back\\slash/vantro", R"("/home/ann/back\\\\slash/vantro")"},
        {"/home/ann/new\nline/vantro", R"("/home/ann/new\nline/vantro")"},
        {"/home/ann/it's; rm -rf ~ &/vantro", R"("/home/ann/it's; rm -rf ~ &/vantro")"},
    };
    for (const auto& c : cases) {
        const QString program = QString::fromUtf8(c.program);
        SCOPED_TRACE(c.program);
        EXPECT_EQ(desktopExecValue(program), QString::fromUtf8(c.exec));
        // Reading the value back must give exactly one argument, the path itself; a blank or quote
        // that slipped through would split or alter it.
        EXPECT_EQ(execArguments(desktopExecValue(program)), QStringList{program});
    }
}

TEST(Autostart, AnEntryIsWrittenWholeAndRemoved) {
    TempFolder home;
    // Neither level of this folder is made by the test, so add() has to create both.
    const QString folder = home.file("config/autostart");
    platform::DesktopAutostart entries(folder);
    ASSERT_TRUE(entries.add("vantro", "/opt/my progs/vantro"));
    EXPECT_EQ(home.read("config/autostart/vantro.desktop"),
              "[Desktop Entry]\nType=Application\nName=vantro\n"
              "Exec=\"/opt/my progs/vantro\"\n");
    EXPECT_EQ(desktopEntryText("vantro", "/opt/my progs/vantro"),
              home.read("config/autostart/vantro.desktop"));
    // Written again, it replaces the entry.
    ASSERT_TRUE(entries.add("vantro", "/usr/bin/vantro"));
    EXPECT_TRUE(home.read("config/autostart/vantro.desktop").contains("Exec=\"/usr/bin/vantro\""));

    EXPECT_TRUE(entries.remove("vantro"));
    EXPECT_FALSE(QFile::exists(entries.entryPath("vantro")));
    // Removing an entry that is not there is no failure.
    EXPECT_TRUE(entries.remove("vantro"));
    // After the second write and the removal, no file is listed in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
}

TEST(Autostart, AFailedWriteOrRemoveIsReportedAndLeavesNoNewEntry) {
    TempFolder home;
    FaultyFileSystem fs;
    // Puts the faulty file system in place for the rest of the test, so the entries made below go
    // through it.
    platform::ScopedService<platform::FileSystem> installed{fs};
    platform::DesktopAutostart entries(home.path());
    // Each step of writing fails in turn. Clearing first keeps the failures apart, and the number
    // printed on a mismatch tells which step it was.
    for (FsOp op : {FsOp::Write, FsOp::Rename, FsOp::Sync}) {
        fs.clearFailures();
        fs.failOn(op, ".desktop");
        EXPECT_FALSE(entries.add("vantro", "/opt/vantro/vantro"));
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList()) << int(op);
    }
    fs.clearFailures();
    // The folder "missing" does not exist, so add() must create it and reports that this failed.
    fs.failOn(FsOp::MakeFolder);
    EXPECT_FALSE(platform::DesktopAutostart(home.file("missing")).add("vantro", "/v"));

    fs.clearFailures();
    // Has to succeed, or the failing removal below would have no entry to leave behind.
    ASSERT_TRUE(entries.add("vantro", "/opt/vantro/vantro"));
    fs.failOn(FsOp::Remove);
    EXPECT_FALSE(entries.remove("vantro"));
    EXPECT_TRUE(QFile::exists(entries.entryPath("vantro")));
}
