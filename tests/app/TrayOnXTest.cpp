// vantro run as a whole on a desktop under Xvfb: a window manager (openbox) and a real tray host
// (trayer), driven by the mouse and keyboard through xdotool as a user drives them. The tray's
// menu brings back a window hidden to the tray and the program goes on; its Exit saves; a
// second copy's message is the window the user is given, with nothing of the copy over it.
#include "tests/app/ProgramRun.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

using testing_support::ChildProcess;
using testing_support::ProgramRun;
using testing_support::waitFor;
using testing_support::WindowManager;
using testing_support::XvfbServer;

namespace {

// The main window's title, leading blanks and all.
const QString kMainTitle = QStringLiteral("  Vantro");

struct Box {
    int width = 0, height = 0;
};

class TrayOnX : public ProgramRun {
protected:
    void SetUp() override {
        ASSERT_TRUE(xserver.start(log.file("xvfb.log")))
            << readAll(log.file("xvfb.log")).toStdString();
        qputenv("DISPLAY", xserver.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        ASSERT_TRUE(windowManager.start(log.file("openbox.log")))
            << readAll(log.file("openbox.log")).toStdString();
        // A tray along the top edge: its icons' menus open downwards, into the screen.
        ASSERT_TRUE(tray.start("trayer",
                               {"--edge", "top", "--align", "right", "--widthtype", "request"},
                               log.file("trayer.log")));
        ASSERT_TRUE(waitFor([this] {
            return !xdotool({"search", "--name", "^panel$"}).isEmpty();
        }));
    }

    // A mailbox and a filter, so the first-run guide stays away.
    void setUpProfile(const QByteArray& options) {
        program.write("profiles/Default/Default.prl", "on,anna@example.org\r\n");
        program.write("profiles/Default/DefaultFilters.csv",
                      "on,Keep,anna@example.org,,,,,,,,,,,\r\n");
        program.write("profiles/Default/Default.prf", options);
    }

    Box geometry(const QString& window) const {
        Box box;
        for (const QString& line : xdotool({"getwindowgeometry", "--shell", window}).split('\n')) {
            const QString value = line.section('=', 1);
            if (line.startsWith("WIDTH=")) box.width = value.toInt();
            if (line.startsWith("HEIGHT=")) box.height = value.toInt();
        }
        return box;
    }

    QString mainWindow(const ChildProcess& child) const {
        return shownWindows(child, kMainTitle).value(0);
    }

    // The program's icon, docked in the tray: a small window of the program's.
    QString trayIcon(const ChildProcess& child) const {
        for (const QString& id : shownWindows(child, ".*")) {
            const Box box = geometry(id);
            if (box.width <= 32 && box.height <= 32) return id;
        }
        return {};
    }

    void click(const QString& window, int x, int y, int button) const {
        xdotool({"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y),
                 "click", QString::number(button)});
    }

    // Right-clicks the tray icon and chooses the first item of the menu that opens, or its last.
    // An icon shown again is mapped before the tray has docked it, and a click meanwhile goes
    // where the icon was: as a user whose click opened nothing, the test clicks again.
    void chooseFromTrayMenu(const ChildProcess& child, bool last) {
        const QStringList before = shownWindows(child, ".*");
        QString menu;
        const auto opened = [&] {
            for (const QString& id : shownWindows(child, ".*")) {
                if (!before.contains(id)) menu = id;
            }
            return !menu.isEmpty();
        };
        for (int tries = 0; tries < 3 && menu.isEmpty(); ++tries) {
            const QString icon = trayIcon(child);
            ASSERT_FALSE(icon.isEmpty());
            click(icon, 10, 10, 3);
            waitFor(opened, testing_support::kBackstopMs / 4);
        }
        ASSERT_FALSE(menu.isEmpty()) << "three right-clicks on the tray icon opened no menu";
        const Box box = geometry(menu);
        click(menu, box.width / 2, last ? box.height - 12 : 10, 1);
    }

    XvfbServer xserver;
    WindowManager windowManager;
    ChildProcess tray;
};

} // namespace

TEST_F(TrayOnX, TheTrayMenusShowBringsTheWindowBackHideTakesItAwayAndExitSaves) {
    // Stored ticked, "Minimise to System Tray" starts the program in the tray: Show is the only
    // way back to its window.
    setUpProfile("PShowInTray,0,1\r\n");
    ChildProcess child;
    start(child);
    ASSERT_TRUE(waitFor([&] { return !trayIcon(child).isEmpty(); }));
    EXPECT_TRUE(mainWindow(child).isEmpty());

    ASSERT_NO_FATAL_FAILURE(chooseFromTrayMenu(child, false)); // "Show ..."
    QString window;
    ASSERT_TRUE(waitFor([&] {
        window = mainWindow(child);
        return !window.isEmpty() || !child.running();
    }));
    ASSERT_TRUE(child.running()) << readAll(log.file("run.log")).toStdString();
    // At the size it had right after start (800 x 509 pixels: 12000 x 7635 twips), with the
    // icon gone from the tray.
    const Box shown = geometry(window);
    EXPECT_EQ(shown.width, 800);
    EXPECT_EQ(shown.height, 509);
    EXPECT_TRUE(waitFor([&] { return trayIcon(child).isEmpty(); }));

    // The program goes on: its Hide button, third from the right in the bottom row, puts it
    // back in the tray.
    click(window, shown.width - 209, shown.height - 38, 1);
    ASSERT_TRUE(waitFor([&] { return mainWindow(child).isEmpty() && !trayIcon(child).isEmpty(); }))
        << readAll(log.file("run.log")).toStdString();

    ASSERT_NO_FATAL_FAILURE(chooseFromTrayMenu(child, true)); // "Exit"
    ASSERT_TRUE(waitFor([&] { return !child.running(); })) << "Exit did not end the program";
    EXPECT_EQ(child.wait(), 0) << readAll(log.file("run.log")).toStdString();
    const QByteArray options = program.read("profiles/Default/Default.prf");
    EXPECT_TRUE(options.contains("PShowInTray,0,1\r\n"));
    EXPECT_TRUE(options.contains("PCboRun,0,30 Minutes\r\n")) << options.toStdString();
    EXPECT_EQ(setting("Running/Runpath"), "");
}

TEST_F(TrayOnX, ASecondCopysMessageIsTheActiveWindowWithNoGuideAndEndsItWhenAnswered) {
    // No mailbox: the first-run guide is due in the copy that runs, and would be in a second.
    ChildProcess first;
    start(first);
    ChildProcess second;
    const QStringList box = startSecondCopy(second);
    ASSERT_EQ(box.size(), 1);
    EXPECT_TRUE(waitFor([&] { return xdotool({"getactivewindow"}) == box.first(); }));

    // Past the moment the guide would come up, the message is still the copy's only window.
    const QDeadlineTimer guideDue(4000);
    waitFor([&] { return !second.running() || guideDue.hasExpired(); });
    ASSERT_TRUE(second.running());
    EXPECT_EQ(shownWindows(second, ".*"), box);
    EXPECT_EQ(xdotool({"getactivewindow"}), box.first());

    answerSecondCopy(second, box.first(), first);
}
