// The log viewer on a profile folder of its own: the log mode it keeps in logfile.prf, the list
// of the profile's logs, viewing and deleting them.
#include "mainwindow/frmLog.h"
#include "platform/Service.h"
#include "store/LogFileName.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/FakeDialogs.h"
#include "tests/support/FakeTextViewer.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using mainwindow::frmLog;
using namespace testing_support;

namespace {

// Runs the log dialog without a main window, on a folder inside a temporary one. Tests call
// open(), which writes the named files, makes a new frmLog on the folder and initialises it, and
// then work its controls or handlers. The file system, the message dialogs and the text viewer are
// replaced for the length of a test, so failures can be forced and what the user would see can be
// read back. The dialog is declared after those services and is therefore destroyed before they
// are taken out. The last test opens the dialog from the main window instead.
class LogViewer : public testing::Test {
protected:
    // The profile folder holds `names`; the dialog is made and initialised on it.
    frmLog& open(const QStringList& names = {}) {
        for (const QString& name : names)
            profile.write(sub + "/" + name, "log of " + name.toUtf8());
        // With no names given nothing has created the folder yet, so it is made here.
        QDir().mkpath(folder());
        // This destroys the dialog of an earlier open(), so a reference returned by that call must
        // not be used any more. The files of the earlier call stay in the folder.
        dialog = std::make_unique<frmLog>(folder());
        dialog->Initalise();
        return *dialog;
    }
    // Ends in a slash because log() and the dialog's expected paths are formed by simply appending
    // the file name.
    QString folder() const { return profile.file(sub) + "/"; }
    QByteArray read(const QString& name) const { return readBytes(log(name)); }
    QString log(const QString& name) const { return folder() + name; }
    QStringList listed() const { return dialog->Loglist.entries(); }

    TempFolder profile;
    // The profile folder, below the temporary one.
    QString sub = "Default";
    FaultyFileSystem fs;
    FakeDialogs dialogs;
    FakeTextViewer viewer;
    platform::ScopedService<platform::FileSystem> fsInstalled{fs};
    platform::ScopedService<platform::Dialogs> dialogsInstalled{dialogs};
    platform::ScopedService<platform::TextViewer> viewerInstalled{viewer};
    std::unique_ptr<frmLog> dialog;
    const QStringList five = {"a.log", "b.log", "c.log", "d.log", "e.log"};
};

} // namespace

TEST_F(LogViewer, ListsOnlyTheProfilesLogsWithTheButtonsEnabledWhenThereAreAny) {
    // None of the three names ends in .log, so the list stays empty and both buttons are off.
    // open() fills logfile.prf with plain text that holds no PLog line, and the second option is
    // the one chosen.
    frmLog& empty = open({"logfile.prf", "Default.prl", "logs.txt"});
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(empty.Command3.enabled());
    EXPECT_FALSE(empty.Command4.enabled());
    EXPECT_EQ(empty.windowTitle(), "  SMTP / POP 3 logs");
    EXPECT_TRUE(empty.PLog[1].value()); // no logfile.prf: "Last session only"

    // The same folder now holds the three earlier files as well, and still only the two logs are
    // listed, with their full paths.
    frmLog& some = open({"2024-02-28pop3.log", "smtp.log"});
    EXPECT_EQ(listed(), QStringList({log("2024-02-28pop3.log"), log("smtp.log")}));
    // The buttons are enabled although no entry is selected yet; the handlers have to cope with an
    // index of -1.
    EXPECT_EQ(some.Loglist.listIndex(), -1);
    EXPECT_TRUE(some.Command3.enabled());
    EXPECT_TRUE(some.Command4.enabled());
}

TEST_F(LogViewer, DeleteRemovesTheFileAndSelectsTheEntryThatTookItsPlace) {
    struct Case {
        // Indexes count from 0. Deleting 2 of five leaves d.log at 2, which becomes selected.
        // Deleting the last, 4, leaves nothing at that place and the selection goes to 0. Deleting
        // the only log leaves -1.
        QStringList files;
        int deleted;
        int selected;
        QStringList left;
    } cases[] = {
        {five, 2, 2, {"a.log", "b.log", "d.log", "e.log"}},
        {five, 4, 0, {"a.log", "b.log", "c.log", "d.log"}},
        {{"only.log"}, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        // Each case gets its own folder, case2, case4 and case0, so logs left by one case are not
        // listed in the next.
        sub = QString("case%1").arg(c.deleted);
        frmLog& d = open(c.files);
        d.Loglist.setListIndex(c.deleted);
        d.Command4_Click();
        QStringList left;
        for (const QString& name : c.left)
            left.append(log(name));
        EXPECT_EQ(listed(), left);
        EXPECT_EQ(d.Loglist.listIndex(), c.selected);
        EXPECT_FALSE(QFile::exists(log(c.files[c.deleted])));
        EXPECT_TRUE(d.Command4.enabled()); // set only when the list is filled
        d.Command4_Click();                // nothing selected after the last one went
        // The second click deletes the newly selected entry, so four become three. In the last
        // case nothing is selected and the count stays 0.
        EXPECT_EQ(listed().size(), c.left.size() - (c.selected >= 0 ? 1 : 0));
    }
}

TEST_F(LogViewer, LogThatCannotBeDeletedStaysListedOneAlreadyGoneLeavesTheList) {
    // The list is sorted by name and not in the order given here: gone.log is entry 0 and held.log
    // entry 1.
    frmLog& d = open({"held.log", "gone.log"});
    fs.failOn(FsOp::Remove, "held.log");
    d.Loglist.setListIndex(1);
    d.Command4_Click();
    // The delete was refused by the file system, so the entry must stay and keep the selection.
    EXPECT_EQ(listed(), QStringList({log("gone.log"), log("held.log")}));
    EXPECT_EQ(d.Loglist.listIndex(), 1);
    EXPECT_TRUE(QFile::exists(log("held.log")));

    // Removed behind the dialog's back. The list still shows the entry, and deleting it has to
    // clear it away although there is no file left to delete.
    QFile::remove(log("gone.log"));
    d.Loglist.setListIndex(0);
    d.Command4_Click();
    EXPECT_EQ(listed(), QStringList({log("held.log")}));
}

TEST_F(LogViewer, DeleteKeyDeletesOneLogWhereverItIsPressed) {
    frmLog& d = open(five);
    d.show();
    // Five places for the focus and five logs, one for each key press. The count must drop by
    // exactly one every time, which also catches a key handled both by the control and by the
    // dialog.
    QWidget* targets[] = {d.Loglist.widget(), d.Command3.widget(), d.PLog[0].widget(),
                          d.PLog[1].widget(), &d};
    int expected = five.size();
    for (QWidget* target : targets) {
        SCOPED_TRACE(target->metaObject()->className());
        d.Loglist.setListIndex(0);
        QTest::keyClick(target, Qt::Key_Delete);
        EXPECT_EQ(listed().size(), --expected);
    }
    d.Loglist.setListIndex(0);
    QTest::keyClick(d.Loglist.widget(), Qt::Key_A);
    EXPECT_EQ(listed().size(), expected);
}

TEST_F(LogViewer, OkWritesTheModeTheCloseBoxWritesNothing) {
    frmLog& d = open();
    d.show();
    d.PLog[0].setValue(true);
    // Closing the window drops the changed option: no file is written.
    d.close();
    EXPECT_FALSE(QFile::exists(log("logfile.prf")));

    frmLog& daily = open();
    daily.show();
    daily.PLog[0].setValue(true);
    daily.Command1.click();
    // Both options are stored, one line each. Choosing the first has cleared the second.
    EXPECT_EQ(read("logfile.prf"), "PLog,0,True\r\nPLog,1,False\r\n");
    EXPECT_FALSE(daily.isVisible());
    EXPECT_EQ(daily.result(), QDialog::Accepted);
    // The next run's log is a dated one.
    EXPECT_TRUE(QFileInfo(store::GetLogFileName(folder(), "pop3.log"))
                    .fileName()
                    .contains(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dpop3\\.log$")));

    // The stored mode is what the next opening shows; OK with nothing changed writes it again.
    frmLog& again = open();
    // The new dialog takes its options from the file the one before wrote.
    EXPECT_TRUE(again.PLog[0].value());
    EXPECT_FALSE(again.PLog[1].value());
    again.PLog[1].setValue(true);
    again.Command1_Click();
    EXPECT_EQ(read("logfile.prf"), "PLog,0,False\r\nPLog,1,True\r\n");
}

TEST_F(LogViewer, FailedSaveIsToldAndTheDialogStaysOpen) {
    profile.write(sub + "/logfile.prf", "PLog,1,True\r\n");
    // Both ways of replacing the file fail, as a write and as a rename, so the save cannot
    // succeed.
    fs.failOn(FsOp::Write, "logfile.prf");
    fs.failOn(FsOp::Rename, "logfile.prf");
    frmLog& d = open();
    d.show();
    d.PLog[0].setValue(true);
    d.Command1_Click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.contains(log("logfile.prf")));
    // The style is a combination of flags, so the critical bits are masked out before comparing.
    EXPECT_EQ(dialogs.shown[0].style & platform::vbCritical, platform::vbCritical);
    EXPECT_TRUE(d.isVisible());
    // The old setting survives the failed save, and the open dialog lets the user try again.
    EXPECT_EQ(read("logfile.prf"), "PLog,1,True\r\n");
}

TEST_F(LogViewer, ViewHandsTheSelectedPathToTheViewer) {
    frmLog& d = open({"pop3.log", "smtp.log"});
    d.Command3_Click(); // nothing selected
    EXPECT_TRUE(viewer.viewed.isEmpty());
    d.Loglist.setListIndex(1);
    d.Command3.click();
    EXPECT_EQ(viewer.viewed, QStringList{log("smtp.log")});

    // A double click on an entry views it too.
    d.show();
    // The real list widget is needed for the position of an entry; the mouse events go to its
    // viewport, where a list view receives them.
    QListWidget* list = static_cast<QListWidget*>(d.Loglist.widget());
    const QRect first = list->visualItemRect(list->item(0));
    // Entry 1 is still selected from before. The press moves the selection to entry 0, so the
    // double click views pop3.log.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first.center());
    EXPECT_EQ(d.Loglist.listIndex(), 0);
    EXPECT_EQ(viewer.viewed.last(), log("pop3.log"));

    // A file deleted meanwhile is not offered to the viewer.
    QFile::remove(log("smtp.log"));
    d.Loglist.setListIndex(1);
    const qsizetype before = viewer.viewed.size();
    d.Command3_Click();
    EXPECT_EQ(viewer.viewed.size(), before);
}

namespace {
class LogViewerOnWindow : public MainWindowFixture {};
} // namespace

TEST_F(LogViewerOnWindow, CommsLogButtonOpensTheViewerModalOverTheWindow) {
    FakeTextViewer viewer;
    platform::ScopedService<platform::TextViewer> viewerInstalled{viewer};
    w.lProfile.setCaption("Default");
    program.write("profiles/Default/pop3.log", "x");
    bool seen = false;
    // Queued before the command is called, because Command12_Click does not return while the modal
    // dialog is open. The timer fires inside the dialog's own event loop and works it from there.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmLog*>(QApplication::activeModalWidget());
        if (!d) return;
        seen = true;
        EXPECT_EQ(d->parentWidget(), &w);
        EXPECT_EQ(d->Loglist.entries(), QStringList{program.file("profiles/Default/pop3.log")});
        d->PLog[0].setValue(true);
        // OK closes the dialog, which lets Command12_Click return. Without it the test would wait
        // for ever.
        d->Command1_Click();
    });
    w.Command12_Click();
    // Guards against passing by accident: had no frmLog been found, the checks inside the timer
    // would never have run.
    EXPECT_TRUE(seen);
    EXPECT_EQ(program.read("profiles/Default/logfile.prf"), "PLog,0,True\r\nPLog,1,False\r\n");
}
