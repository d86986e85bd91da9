// The windows as a user meets them on a real desktop (Xvfb with openbox stacking the windows):
// the first-run guide's prompt comes over the main window when its stage comes, and help asked
// for from a modal dialog comes in front of it, on the screen, and can be scrolled while the
// dialog stays open. Pictures of what was seen are saved in the build folder.
#include "mailboxes/frmAccountWizard.h"
#include "mainwindow/frmWelcome.h"
#include "platform/HelpOpener.h"
#include "platform/HelpWindow.h"
#include "platform/ScreenPlace.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XvfbServer.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

TempFolder* logs = nullptr;

QString output(const QString& program, const QStringList& arguments) {
    const QString out = logs->file(QStringLiteral("tool.out"));
    QFile::remove(out);
    ChildProcess::run(program, arguments, out);
    return QString::fromLocal8Bit(readBytes(out));
}

// The desktop's stacking order of its managed windows, bottom first.
QList<WId> stacking() {
    QList<WId> ids;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-f]+"));
    const QString line = output("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    for (const auto& match : hex.globalMatch(line))
        ids << match.captured().toULongLong(nullptr, 16);
    return ids;
}

// True once `upper` is stacked above `lower` by the desktop.
bool stackedAbove(const QWidget& upper, const QWidget& lower) {
    return waitFor([&] {
        QApplication::processEvents();
        const QList<WId> order = stacking();
        const qsizetype up = order.indexOf(upper.winId());
        const qsizetype low = order.indexOf(lower.winId());
        return up >= 0 && low >= 0 && up > low;
    });
}

void saveScreen(const QString& name) {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    EXPECT_TRUE(shot.save(QStringLiteral(VANTRO_BUILD_DIR "/") + name)) << name.toStdString();
}

std::string rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

bool wholeOnScreen(const QWidget& window) {
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

class WindowsAsMetOnX : public MainWindowFixture {
protected:
    WindowsAsMetOnX() {
        w.lProfile.setCaption(QStringLiteral("Default"));
        w.Initalise();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
    }
    ~WindowsAsMetOnX() override {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &w) window->hide();
    }

    // Lets the guide's two seconds pass; its window, once shown.
    mainwindow::frmWelcome* guideStep() {
        timers.advance(2000);
        QApplication::processEvents();
        return w.welcomeWindow.data();
    }
};

} // namespace

TEST_F(WindowsAsMetOnX, EachPromptOfTheGuideComesOverTheMainWindowWhenItsStageComes) {
    w.Timer4.setEnabled(true);
    mainwindow::frmWelcome* first = guideStep();
    ASSERT_TRUE(first);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first));
    EXPECT_TRUE(stackedAbove(*first, w));
    saveScreen("guide-first-prompt.png");

    first->Command1_Click(); // Yes: the account wizard
    auto* wizard = w.findChild<mailboxes::frmAccountWizard*>();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
    wizard->txtEmail.setText("me@example.test");
    wizard->Command1_Click();
    wizard->txtPop3.setText("pop.example.test");
    wizard->txtSMTP.setText("smtp.example.test");
    wizard->Command1_Click();
    wizard->txtLogin.setText("me");
    wizard->txtPassword.setText("pw");
    for (int page = 2; page <= 5; ++page)
        wizard->Command1_Click(); // the last is Finish
    ASSERT_TRUE(waitFor([&] {
        QApplication::processEvents();
        return !wizard->isVisible();
    }));
    w.activateWindow(); // the desktop gives the main window the focus once the wizard is gone
    w.raise();
    QApplication::processEvents();

    mainwindow::frmWelcome* second = guideStep(); // no other window opened meanwhile
    ASSERT_TRUE(second);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second));
    EXPECT_EQ(second->WelcomeStage, 1);
    ASSERT_TRUE(second->windowHandle());
    EXPECT_EQ(second->windowHandle()->transientParent(), w.windowHandle());
    EXPECT_TRUE(stackedAbove(*second, w));
    EXPECT_TRUE(wholeOnScreen(*second));
    saveScreen("guide-second-prompt.png");
    second->Command2_Click();
}

TEST_F(WindowsAsMetOnX, HelpFromAModalDialogComesInFrontOnScreenAndScrolls) {
    QString page = "<html><head><title>Edit Filters</title></head><body>";
    for (int i = 1; i <= 200; ++i)
        page += QStringLiteral("<p>Line %1 of the help on filters.</p>").arg(i);
    const QString path = program.write("help/filters_edit.htm", page.toUtf8() + "</body></html>");

    QDialog dialog(&w);
    dialog.setWindowTitle(" Filter Setup");
    dialog.resize(500, 400);
    dialog.setModal(true);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The help window at a place off the screen, as a larger desktop may have left it.
    platform::HelpWindow& help = platform::HelpWindow::shared();
    help.move(1200, 700);

    platform::ScopedService<platform::HelpOpener> realHelp{
        platform::defaultService<platform::HelpOpener>()};
    platform::helpOpener().open(path);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(stackedAbove(help, dialog));
    EXPECT_TRUE(waitFor([&] {
        QApplication::processEvents();
        return wholeOnScreen(help);
    })) << rectText(help.frameGeometry())
        << " in " << rectText(help.screen()->availableGeometry());

    // A turn of the wheel over the page, through the desktop.
    QScrollBar* bar = help.browser()->verticalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    const QPoint middle = help.browser()->mapToGlobal(help.browser()->rect().center());
    output("xdotool", {"mousemove", QString::number(middle.x()), QString::number(middle.y())});
    for (int turn = 0; turn < 5; ++turn)
        output("xdotool", {"click", "5"});
    EXPECT_TRUE(waitFor([&] {
        QApplication::processEvents();
        return bar->value() > 0;
    }));
    saveScreen("help-over-modal-dialog.png");
    dialog.reject();
}

// The program looks at a window's place as soon as it is shown, often before the desktop has
// framed it, and on a busy machine before it has framed any window of the program: the window
// is then taken to have no frame. One that fits only without its frame must still end wholly
// on the screen once the frame comes.
TEST_F(WindowsAsMetOnX, AWindowThatFitsOnlyWithoutItsFrameEndsWhollyOnScreen) {
    w.hide(); // no framed window of the program to learn the desktop's frame from
    QWidget window;
    window.setWindowTitle("Framed late");
    window.resize(640, 520);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    window.move(area.right() + 1 - 640, area.bottom() + 1 - 520);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(waitFor([&] {
        QApplication::processEvents();
        return window.frameGeometry() != window.geometry() && wholeOnScreen(window);
    })) << rectText(window.frameGeometry())
        << " in " << rectText(area);
}

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    TempFolder folder;
    logs = &folder;
    XvfbServer xserver;
    if (!xserver.start(folder.file(QStringLiteral("xvfb.log")))) {
        fprintf(stderr, "Xvfb did not start\n");
        return 1;
    }
    qputenv("DISPLAY", xserver.display().toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "xcb");
    WindowManager windowManager;
    if (!windowManager.start(folder.file("openbox.log"))) {
        fprintf(stderr, "openbox did not start: %s\n",
                readBytes(folder.file("openbox.log")).data());
        return 1;
    }
    QApplication app(argc, argv);
    platform::keepWindowsOnScreen();
    return RUN_ALL_TESTS();
}
