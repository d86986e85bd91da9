// The installer's main line run in-process over builder-made packages.
#include "installer/BackgroundWindow.h"
#include "installer/Installer.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "tests/installer/support/FakeSystem.h"
#include "tests/installer/support/Packages.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace installer;
using namespace installer_testing;
using testing_support::TempFolder;

namespace {

// Runs WinMain on a package holding the single file a.txt, with fake services. The main dialog set
// in the constructor captures `this`, so a Startup has to stay where it was made: a copy's dialog
// would still count its runs in the first object.
struct Startup {
    TempFolder temp;
    FakeServices fakes;
    QString package;
    int dialogRuns = 0;

    explicit Startup(const OptionBlockSpec& spec = {}, int dialogResult = 1) {
        package = builtPackage(temp, writeTree(temp, "src", {{"a.txt", "a"}}), spec);
        // The hook is looked up when the dialog is called, not here, so a test may set or replace
        // `onDialog` after construction and between runs.
        fakes.services.mainDialog = [this, dialogResult](InstallerRun& run) {
            ++dialogRuns;
            if (onDialog) onDialog(run);
            return dialogResult;
        };
    }
    // May be called again on the same object; `dialogRuns` and the recorded boxes add up over the
    // runs.
    int run(const QStringList& arguments = {}) {
        return WinMain(package, arguments, fakes.services);
    }
    std::function<void(InstallerRun&)> onDialog;
};

} // namespace

TEST(InstallerStartup, DamagedPackagesEndWithTheirBox) {
    FakeServices fakes;
    // The bare installer has no blocks or archive behind it, which gives another text than a file
    // that can't be opened, tried next.
    EXPECT_EQ(WinMain(INSTALLER_BINARY, {}, fakes.services), 1);
    ASSERT_EQ(fakes.boxes.shown.size(), 1);
    EXPECT_EQ(fakes.boxes.shown[0].text, builtin::IncorrectSize);
    EXPECT_EQ(WinMain("/nonexistent/pkg.bin", {}, fakes.services), 1);
    EXPECT_EQ(fakes.boxes.shown.back().text, builtin::Damaged);

    // A version other than 3 in the option block of a real package.
    Startup s;
    QFile file(s.package);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray bytes = file.readAll();
    // Searched from the end, since the installer's image comes before the blocks and may hold the
    // same bytes itself.
    const qsizetype option = bytes.lastIndexOf(optionBlockMagic());
    ASSERT_GT(option, 0);
    // The version is the two bytes after the four of the magic, low byte first, so 02 00 reads as
    // 2. The seek is needed because readAll left the position at the end.
    file.seek(option + 4);
    file.write(QByteArray("\x02\x00", 2));
    // Closing flushes the write; before that, WinMain could still read the old version.
    file.close();
    EXPECT_EQ(s.run(), 1);
    EXPECT_EQ(s.dialogRuns, 0);
    ASSERT_EQ(s.fakes.boxes.shown.size(), 1);
    // This text comes from the list of texts, unlike the two builtin ones above.
    EXPECT_EQ(s.fakes.boxes.shown[0].text, defaultTextStrings()[31]);
}

// The dialog's result is turned round for the exit code: 0 ends the run with 1, and 1 ends it with
// 0, without a box.
TEST(InstallerStartup, DialogResultGivesTheExitCode) {
    Startup failed({}, 0);
    EXPECT_EQ(failed.run(), 1);
    EXPECT_EQ(failed.dialogRuns, 1);
    Startup done({}, 1);
    EXPECT_EQ(done.run(), 0);
    EXPECT_TRUE(done.fakes.boxes.shown.isEmpty());
}

TEST(InstallerStartup, SwitchesThatEndTheRunSkipTheDialog) {
    Startup help;
    EXPECT_EQ(help.run({"/a", "/?"}), 1);
    EXPECT_EQ(help.dialogRuns, 0);
    ASSERT_EQ(help.fakes.boxes.shown.size(), 1);
    // The usage text names the package by its file name without the suffix: pkg.bin appears as
    // "pkg".
    EXPECT_TRUE(help.fakes.boxes.shown[0].text.contains("pkg [ /a ]"));

    Startup longFolder;
    // The folder is 301 characters long with its slash, and the run ends with 1 before the dialog.
    EXPECT_EQ(longFolder.run({"/d", "/" + QString(300, u'd')}), 1);
    EXPECT_EQ(longFolder.dialogRuns, 0);
}

TEST(InstallerStartup, OptionsReachTheDialogWithSwitchesApplied) {
    OptionBlockSpec spec;
    spec.folder = "%TEMP%/Pkg";
    spec.command = "setup.sh|-old";
    Startup s(spec);
    InstallerOptions seen;
    QString password;
    // Takes copies while the dialog is up, so that they can be compared after WinMain has
    // returned.
    s.onDialog = [&](InstallerRun& run) {
        seen = run.options;
        password = run.password;
    };
    EXPECT_EQ(s.run({"/o", "/p", "pw", "/#", "-new"}), 0);
    // %TEMP% is replaced by the temporary folder of FakeFolders, "/fake/tmp".
    EXPECT_EQ(seen.extractionFolder, "/fake/tmp/Pkg");
    // The argument after /# replaces what follows the bar in the command and leaves the program
    // before it alone.
    EXPECT_EQ(seen.command, "setup.sh|-new");
    EXPECT_EQ(seen.OverwriteMode, OverwriteAll);
    EXPECT_EQ(seen.title, "Self-Extracting Archive");
    EXPECT_EQ(password, "pw");
}

TEST(InstallerStartup, TemporaryFilesAreDeletedAtExit) {
    Startup s;
    QStringList files;
    s.onDialog = [&](InstallerRun& run) {
        for (const char* name : {"one.html", "two.html"}) {
            files.append(s.temp.write(QString::fromLatin1(name), "page"));
            run.lists.ListAdd(run.tempFilesList, files.back());
        }
        // A listed file that doesn't exist must not disturb the clean-up: the run still returns 0.
        run.lists.ListAdd(run.tempFilesList, s.temp.file("never-made.html"));
    };
    EXPECT_EQ(s.run(), 0);
    // Without this check, a dialog that never ran would leave the list empty and the loop below
    // would pass with nothing tested.
    ASSERT_EQ(files.size(), 2);
    for (const QString& file : files)
        EXPECT_FALSE(QFile::exists(file)) << qPrintable(file);
}

TEST(InstallerStartup, BackgroundWindowOwnsTheDialogsUnlessSilentAndHidden) {
    OptionBlockSpec spec;
    spec.title = "Background Title";
    spec.flagsB = flags_b::BackgroundWindow;
    Startup s(spec);
    QImage painted;
    bool hadOwner = true;
    s.onDialog = [&](InstallerRun& run) {
        hadOwner = run.owner != nullptr;
        if (run.owner) {
            EXPECT_EQ(run.owner->windowTitle(), "Background Title");
            EXPECT_TRUE(run.owner->isVisible());
            // The window is grabbed inside the dialog call, while it is known to be on screen.
            painted = run.owner->grab().toImage();
        }
    };
    EXPECT_EQ(s.run(), 0);
    ASSERT_TRUE(hadOwner);
    // Also catches a dialog that never ran: `hadOwner` would keep its initial true, but the null
    // image has height 0.
    ASSERT_GT(painted.height(), 256);
    const int x = painted.width() - 1;
    // Blue falls from 255 in the top row to 0 in the bottom one. Halfway down, 128 has been taken
    // off, which leaves 127.
    EXPECT_EQ(painted.pixelColor(x, 0), QColor(0, 0, 255));
    EXPECT_EQ(painted.pixelColor(x, painted.height() - 1), QColor(0, 0, 0));
    EXPECT_EQ(painted.pixelColor(x, painted.height() / 2), QColor(0, 0, 255 - 128));

    // From here on each run must flip the value the one before left in `hadOwner`, so a hook that
    // wasn't called can't pass.
    s.run({"/a", "/ss"});
    EXPECT_FALSE(hadOwner);
    // An automatic run that keeps its progress window still has one.
    s.run({"/a"});
    EXPECT_TRUE(hadOwner);

    Startup plain;
    plain.onDialog = [&](InstallerRun& run) { hadOwner = run.owner != nullptr; };
    plain.run();
    EXPECT_FALSE(hadOwner);
}

TEST(InstallerStartupMessageBoxes, StyleWordGivesButtonsAndAnswerIds) {
    // A style joins a set of buttons with an icon; a style without an icon, as in the third case,
    // must give NoIcon.
    struct Case {
        uint32_t style;
        QMessageBox::StandardButton press;
        int answer;
        QMessageBox::Icon icon;
    } cases[] = {
        {mb::Ok | mb::IconError, QMessageBox::Ok, mb::IdOk, QMessageBox::Critical},
        {mb::YesNo | mb::IconQuestion, QMessageBox::No, mb::IdNo, QMessageBox::Question},
        {mb::YesNoCancel, QMessageBox::Yes, mb::IdYes, QMessageBox::NoIcon},
        {mb::OkCancel | mb::IconInformation, QMessageBox::Cancel, mb::IdCancel,
         QMessageBox::Information},
        {mb::RetryCancel | mb::IconWarning, QMessageBox::Retry, mb::IdRetry, QMessageBox::Warning},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString text;
        // Queued before show(), which blocks: the timer fires in the modal box's own event loop.
        // The captured locals outlive it for the same reason.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            text = box->text();
            // The click closes the box and lets show() return. `press` has to be a button the
            // style asks for, as button() gives null for others.
            box->button(c.press)->click();
        });
        QtMessageBoxes boxes;
        EXPECT_EQ(boxes.show(nullptr, "Caption", {"<b>Text</b>"}, c.style), c.answer);
        EXPECT_EQ(icon, c.icon);
        // The markup must arrive as given, neither escaped nor stripped.
        EXPECT_EQ(text, "<b>Text</b>");
        // The first answer depends on the style alone: it is OK, Yes or Retry even in the cases
        // where No or Cancel was pressed.
        EXPECT_EQ(mb::firstAnswer(c.style) == mb::IdOk || mb::firstAnswer(c.style) == mb::IdYes ||
                      mb::firstAnswer(c.style) == mb::IdRetry,
                  true);
    }
}
