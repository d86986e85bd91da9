// The installer's switches and its usage box.
#include "installer/CommandLine.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "tests/installer/support/ScriptedBoxes.h"

#include <gtest/gtest.h>

using namespace installer;
using installer_testing::ScriptedBoxes;

namespace {

// Runs the switch parser over argument lists and checks the options, password and boxes it leaves
// behind. Each Parsed loads the default texts, gives the options known starting values and only
// then parses, so a changed value can be put down to the switches. Arguments are first regrouped
// into tokens, each a switch with its value, and these are applied in order, later ones overriding
// earlier ones. goOn tells whether the run may continue after parsing.
struct Parsed {
    ScriptedBoxes boxes;
    InstallerRun run;
    bool goOn = false;

    explicit Parsed(const QStringList& arguments, const QString& command = "setup.exe") {
        run.boxes = &boxes;
        // The usage text calls the program "pkg": the file name cut at its first dot and
        // lowercased.
        run.ownPath = "/srv/Pkg.Setup.bin";
        QByteArray body;
        // Every string needs its closing NUL, the last one included, because that is how the
        // parser tells them apart.
        for (const QString& t : defaultTextStrings())
            body += t.toUtf8() + '\0';
        run.texts.ParseStrings(body.constData(), body.size());
        run.options.title = "Pkg Title";
        run.options.command = command;
        // These start as true because the switches under test clear them; starting from false, a
        // switch that did nothing would pass.
        run.options.runCommand = run.options.RunCheckboxVisible = true;
        run.options.questionPresent = run.options.successBox = true;
        run.options.ShowZipComment = run.options.progressWindow = true;
        run.options.extractionFolder = "/default";
        goOn = ParseCommandLine(run, arguments);
    }
};

} // namespace

// Tokens do not follow the argument boundaries: "C:\My" and "Files" are joined again with a space,
// and one argument holding two switches is split. A switch character inside a word, as in "/a-b",
// starts nothing. The path after /d and the "-silent" after /# stay with their switch although
// they begin with a switch character.
TEST(InstallerCommandLine, TokensTable) {
    struct Case {
        QStringList arguments;
        QStringList tokens;
    } cases[] = {
        {{"/d", "C:\\My", "Files", "/s"}, {"/d C:\\My Files", "/s"}},
        {{"/d C:\\My Files /s"}, {"/d C:\\My Files", "/s"}},
        {{"/d", "/tmp/my dir", "/s"}, {"/d /tmp/my dir", "/s"}},
        {{"x", "-A", "\\a"}, {"x", "-A", "\\a"}},
        {{"/#", "-silent", "/x"}, {"/# -silent", "/x"}},
        {{"/a-b"}, {"/a-b"}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(c.arguments), c.tokens) << qPrintable(c.arguments.join(','));
}

TEST(InstallerCommandLine, SwitchTable) {
    EXPECT_EQ(Parsed({"/d", "C:\\My", "Files", "/s"}).run.options.extractionFolder, "C:\\My Files");
    // The value may be attached, separate or behind a colon; the colon is not part of the folder.
    for (const QStringList& arguments :
         {QStringList{"/dC:\\Out"}, QStringList{"/d", "C:\\Out"}, QStringList{"/d:C:\\Out"}})
        EXPECT_EQ(Parsed(arguments).run.options.extractionFolder, "C:\\Out")
            << qPrintable(arguments.join(' '));
    EXPECT_EQ(Parsed({"/d", "/tmp/a folder"}).run.options.extractionFolder, "/tmp/a folder");
    EXPECT_EQ(Parsed({"/d%TEMP%"}).run.options.extractionFolder, "%TEMP%");

    for (const QStringList& arguments : {QStringList{"-A"}, QStringList{"\\a"}})
        EXPECT_TRUE(Parsed(arguments).run.options.AutoExtract);
    // A lone slash, a plain word and an unknown letter are passed over without a box and without
    // ending the run.
    for (const QStringList& arguments : {QStringList{"/"}, QStringList{"x"}, QStringList{"/z"}}) {
        Parsed ignored(arguments);
        EXPECT_TRUE(ignored.goOn);
        EXPECT_FALSE(ignored.run.options.AutoExtract);
    }

    // Silent mode turns on extraction and overwriting and drops the question, success box and
    // comment. Only the case of the second letter decides about the progress window: a capital S
    // keeps it, a small s removes it, whatever the first letter is.
    Parsed silent({"/SS"});
    EXPECT_TRUE(silent.run.options.AutoExtract);
    EXPECT_FALSE(silent.run.options.questionPresent || silent.run.options.successBox ||
                 silent.run.options.ShowZipComment);
    EXPECT_EQ(silent.run.options.OverwriteMode, OverwriteAll);
    EXPECT_TRUE(silent.run.options.progressWindow);
    EXPECT_FALSE(Parsed({"/ss"}).run.options.progressWindow);
    EXPECT_FALSE(Parsed({"/Ss"}).run.options.progressWindow);

    EXPECT_EQ(Parsed({"/n"}).run.options.OverwriteMode, OverwriteSkip);
    // The three overwrite switches set one mode, so the last one given wins.
    EXPECT_EQ(Parsed({"/n", "/o"}).run.options.OverwriteMode, OverwriteAll);
    EXPECT_EQ(Parsed({"/o", "-Q"}).run.options.OverwriteMode, OverwriteConfirm);
    Parsed noRun({"/x"});
    EXPECT_FALSE(noRun.run.options.runCommand || noRun.run.options.RunCheckboxVisible);
    EXPECT_EQ(Parsed({"/p", "se cret"}).run.password, "se cret");
    EXPECT_EQ(Parsed({}).run.password, "STOCK-PW");
    // A password over 255 characters is cut silently, whereas a folder that is too long ends the
    // run.
    EXPECT_EQ(Parsed({"/p" + QString(300, u'p')}).run.password, QString(255, u'p'));
}

TEST(InstallerCommandLine, ParametersSwallowTheRest) {
    // Everything after /# becomes the text behind the bar, replacing "-old". The "/x" goes along
    // as plain text, so it does not switch the command off and runCommand stays true.
    Parsed replaced({"/#", "-silent", "/x"}, "setup.exe|-old");
    EXPECT_TRUE(replaced.goOn);
    EXPECT_EQ(replaced.run.options.command, "setup.exe|-silent /x");
    EXPECT_TRUE(replaced.run.options.runCommand);
    // The stored command has no bar here, so one is added before the parameters.
    EXPECT_EQ(Parsed({"/#", "-silent"}).run.options.command, "setup.exe|-silent");
    EXPECT_EQ(Parsed({"/#:-a", "-b"}).run.options.command, "setup.exe|-a -b");
    // Behind /# even "/?" is only a parameter: no usage box appears and the run goes on.
    Parsed beforeHelp({"/#", "x", "/?"});
    EXPECT_TRUE(beforeHelp.goOn);
    EXPECT_TRUE(beforeHelp.boxes.shown.isEmpty());
}

TEST(InstallerCommandLine, HelpEndsTheRunWhateverPrecedesIt) {
    for (const QStringList& arguments :
         {QStringList{"/?"}, QStringList{"/a", "/d", "/x", "/?"}, QStringList{"-h"}}) {
        Parsed help(arguments);
        EXPECT_FALSE(help.goOn);
        ASSERT_EQ(help.boxes.shown.size(), 1);
        EXPECT_EQ(help.boxes.shown[0].caption, "Pkg Title");
        EXPECT_EQ(help.boxes.shown[0].style, mb::Ok | mb::IconInformation);
    }
    // Only 50 tokens are read: a 51st "/?" is not seen.
    QStringList many(50, "/q");
    EXPECT_TRUE(Parsed(many + QStringList{"/?"}).boxes.shown.isEmpty());
    EXPECT_TRUE(Parsed(many + QStringList{"/?"}).goOn);
    // Here "/?" is the 50th token, the last one that is read.
    EXPECT_FALSE(Parsed(QStringList(49, "/q") + QStringList{"/?"}).goOn);
}

TEST(InstallerCommandLine, OverLongFolderEndsTheRun) {
    // The slash and 299 letters make 300 characters. The path is refused whole rather than cut, so
    // nothing is unpacked into a shortened folder name, and the earlier folder stays set.
    Parsed tooLong({"/d", "/" + QString(299, u'x')});
    EXPECT_FALSE(tooLong.goOn);
    ASSERT_EQ(tooLong.boxes.shown.size(), 1);
    EXPECT_EQ(tooLong.boxes.shown[0].text, "Error in directory ..\r\n/" + QString(299, u'x') +
                                               ": it is longer than 255 characters");
    EXPECT_EQ(tooLong.boxes.shown[0].caption, "Pkg Title");
    EXPECT_EQ(tooLong.run.options.extractionFolder, "/default");

    // 1 + 254 characters make exactly 255, the longest folder accepted.
    Parsed longest({"/d", "/" + QString(254, u'x')});
    EXPECT_TRUE(longest.goOn);
    EXPECT_EQ(longest.run.options.extractionFolder.size(), 255);
}

TEST(InstallerCommandLine, UsageTextByteForByte) {
    Parsed help({"/?"});
    ASSERT_EQ(help.boxes.shown.size(), 1);
    const QString expected =
        "Tessaly Self-Extractor unpacks the setup package it carries into a folder and starts "
        "its setup program.\n\nUsage:\n\npkg [ /a ] [ /q | /o | /n ] [ /s ] [ /x ] [ /d dir ]\n\n"
        "/a - Automatically extract files\n/x - Don't run command-line after extraction\n"
        "/s - Silent operation (automatically overwrites!)\n\nExisting files overwrite "
        "options:\n\n/q - Confirm\n/o - Overwrite\n/n - Skip\n\n/d dir - Extract to given "
        "folder (dir)";
    // The box holds its text as separate lines, so they are joined with newlines to compare the
    // whole text at once, blank lines included.
    EXPECT_EQ(help.boxes.shown[0].lines.join(u'\n'), expected);
}
