// "Start with the desktop" on the main window: ticking it writes the desktop's autostart entry of
// the program, unticking removes it; nothing during start-up or without the executable, and a
// failed write is told.
#include "core/ProgramFolder.h"
#include "platform/Autostart.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FaultyFileSystem.h"

#include <QDir>

using platform::controls::CheckBox;
using testing_support::FaultyFileSystem;
using testing_support::FsOp;
using testing_support::MainWindowFixture;
using testing_support::TempFolder;

namespace {

class AutostartOption : public MainWindowFixture {
protected:
    AutostartOption() {
        // A program folder whose path holds a blank and a "%", with the executable in it.
        core::setProgramFolder(folder);
        program.write("my progs 100%/" + exe, "");
    }

    QString entryFile() const { return autostartFolder.file(exe + ".desktop"); }
    QStringList entries() const { return QDir(autostartFolder.path()).entryList(QDir::Files); }

    const QString exe = core::programExeName();
    const QString folder = program.file("my progs 100%");
    TempFolder autostartFolder;
    platform::DesktopAutostart desktop{autostartFolder.path()};
    platform::ScopedService<platform::Autostart> desktopInstalled{desktop};
};

} // namespace

TEST_F(AutostartOption, TickingWritesTheEntryAndUntickingRemovesIt) {
    w.PStartWin[0].setValue(CheckBox::Checked);
    const QString exec = '"' + program.path().replace('%', "%%") + "/my progs 100%%/" + exe + '"';
    EXPECT_EQ(
        autostartFolder.read(exe + ".desktop"),
        ("[Desktop Entry]\nType=Application\nName=" + exe + "\nExec=" + exec + "\n").toUtf8());
    w.PStartWin[0].setValue(CheckBox::Unchecked);
    EXPECT_EQ(entries(), QStringList());
    // Unticked again with no entry there: nothing to tell.
    w.PStartWin[0].setValue(CheckBox::Checked);
    QFile::remove(entryFile());
    w.PStartWin[0].setValue(CheckBox::Unchecked);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(AutostartOption, NothingWhileStartingOrWithoutTheExecutable) {
    w.bLoading = true;
    w.PStartWin[0].setValue(CheckBox::Checked);
    EXPECT_EQ(entries(), QStringList());
    w.bLoading = false;
    w.PStartWin[0].setValue(CheckBox::Unchecked);

    QFile::remove(folder + '/' + exe);
    w.PStartWin[0].setValue(CheckBox::Checked);
    EXPECT_EQ(entries(), QStringList());
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(AutostartOption, AFailedWriteIsToldAndLeavesNoFile) {
    FaultyFileSystem fs;
    platform::ScopedService<platform::FileSystem> faulty{fs};
    fs.failOn(FsOp::Write, ".desktop");
    w.PStartWin[0].setValue(CheckBox::Checked);
    EXPECT_EQ(entries(), QStringList());
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown[0].text,
              "Vantro could not be set to start with the desktop: its autostart entry could not "
              "be written.");
    EXPECT_EQ(dialogs.shown[0].style, platform::vbExclamation);
    EXPECT_EQ(w.PStartWin[0].value(), CheckBox::Checked);

    // An entry that is there and cannot be removed is told too.
    fs.clearFailures();
    w.PStartWin[0].setValue(CheckBox::Unchecked);
    w.PStartWin[0].setValue(CheckBox::Checked);
    fs.failOn(FsOp::Remove, ".desktop");
    w.PStartWin[0].setValue(CheckBox::Unchecked);
    EXPECT_TRUE(QFile::exists(entryFile()));
    EXPECT_EQ(dialogs.messages().size(), 2);
}
