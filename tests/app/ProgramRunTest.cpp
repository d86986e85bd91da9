// vantro run as a whole on Qt's offscreen platform: what a run leaves on disk.
#include "tests/app/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <csignal>

using testing_support::ChildProcess;
using testing_support::ProgramRun;

namespace {

// Both suites use ProgramRun as it is. gtest builds a new fixture for each test, so no test sees
// the program folder or settings of another.
class StartupProgram : public ProgramRun {};
class ShutdownProgram : public ProgramRun {};

} // namespace

TEST_F(StartupProgram, AFirstRunMakesTheProfileAndSigtermStoresIt) {
    // runOnce() returns only after the child has ended, so the checks below read what the shutdown
    // left.
    runOnce();
    for (const char* file : {"Default.prl", "DefaultFilters.csv", "Default.prf"})
        EXPECT_TRUE(QFile::exists(program.file(QStringLiteral("profiles/Default/") + file)))
            << file;
    EXPECT_TRUE(QDir(program.file("temp")).exists());
    EXPECT_EQ(setting("Settings/lProfile"), "Default");
    EXPECT_EQ(setting("Running/Runpath"), "");
    EXPECT_EQ(setting("Settings/TabStrip1"), "1");
    EXPECT_EQ(setting("Settings/frmPrefsForwardsWidth"), "12000");
    EXPECT_EQ(setting("Settings/frmPrefsForwardsHeight"), "7635");
}

TEST_F(StartupProgram, ASecondRunComesUpWithTheStoredTabAndSize) {
    runOnce();
    store("Settings/TabStrip1", "7");
    // Different from the 12000 and 7635 of a first run, so a run that ignored the stored size and
    // wrote its defaults would fail.
    store("Settings/frmPrefsForwardsWidth", "13500");
    store("Settings/frmPrefsForwardsHeight", "8250");
    runOnce();
    EXPECT_EQ(setting("Settings/TabStrip1"), "7");
    EXPECT_EQ(setting("Settings/frmPrefsForwardsWidth"), "13500");
    EXPECT_EQ(setting("Settings/frmPrefsForwardsHeight"), "8250");
    EXPECT_EQ(setting("Running/Runpath"), "");
}

TEST_F(ShutdownProgram, SigtermDeletesTheWorkingCopiesOfTheProgramFolderOnly) {
    for (const char* name : {"temp0.htm", "temp1.htm", "temp25.htm"})
        program.write(name, "<p>draft</p>");
    program.write("notes/temp0.htm", "<p>keep</p>");
    program.write("temp0.txt", "text");
    log.write("temp0.htm", "<p>keep</p>");
    runOnce();
    // entryList() does not go into subfolders, so notes/temp0.htm is not counted here; nor does
    // the pattern match temp0.txt, which has its own check.
    EXPECT_EQ(QDir(program.path()).entryList({"temp*.htm"}, QDir::Files), QStringList());
    EXPECT_EQ(program.read("notes/temp0.htm"), "<p>keep</p>");
    EXPECT_FALSE(QFile::exists(program.file("temp0.txt")));
    EXPECT_EQ(log.read("temp0.htm"), "<p>keep</p>");
}

TEST_F(ShutdownProgram, SigintEndsItTheSameWay) {
    ChildProcess child;
    start(child);
    ASSERT_TRUE(stop(child, SIGINT));
    EXPECT_EQ(setting("Running/Runpath"), "");
    EXPECT_EQ(setting("Settings/lProfile"), "Default");
    EXPECT_TRUE(QFile::exists(program.file("profiles/Default/Default.prf")));
}

// A desktop may send its stop twice: the second waits for the shutdown the first began.
TEST_F(ShutdownProgram, TwoSigtermsInARowEndItTheSameWay) {
    ChildProcess child;
    start(child);
    child.signal(SIGTERM);
    // The first signal is not waited for: stop() sends the second and then waits for an exit
    // status of 0.
    ASSERT_TRUE(stop(child, SIGTERM));
    EXPECT_EQ(setting("Running/Runpath"), "");
    EXPECT_TRUE(QFile::exists(program.file("profiles/Default/Default.prf")));
}
