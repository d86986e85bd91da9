// vantro run as a whole on a real X display (Xvfb): the main window opens, or is minimised in
// place of a tray the display does not have; a second copy's message outlives its splash.
#include "tests/app/ProgramRun.h"
#include "tests/support/XvfbServer.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

using testing_support::ChildProcess;
using testing_support::ProgramRun;
using testing_support::waitFor;
using testing_support::XvfbServer;

namespace {

class StartupOnX : public ProgramRun {
protected:
    void SetUp() override {
        ASSERT_TRUE(xserver.start(log.file("xvfb.log")))
            << readAll(log.file("xvfb.log")).toStdString();
        qputenv("DISPLAY", xserver.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    // What xwininfo says of the window with the main window's title.
    QString mainWindowInfo() const {
        const QString out = log.file("xwininfo.log");
        QFile::remove(out);
        ChildProcess::run("xwininfo", {"-name", "  Vantro"}, out);
        return QString::fromLocal8Bit(readAll(out));
    }

    XvfbServer xserver;
};

} // namespace

TEST_F(StartupOnX, TheMainWindowOpens) {
    ChildProcess child;
    start(child);
    ASSERT_TRUE(waitFor([this] { return mainWindowInfo().contains("Map State: IsViewable"); }))
        << mainWindowInfo().toStdString();
    EXPECT_TRUE(stop(child));
}

TEST_F(StartupOnX, WithTheTrayOptionAndNoTrayTheWindowStartsMinimised) {
    program.write("profiles/Default/Default.prf", "PShowInTray,0,1\r\n");
    ChildProcess child;
    start(child);
    // Xvfb has no tray: the window is put in the taskbar's keeping instead, where the user can
    // get it back from. (With no window manager either, minimised is what it asks for.)
    const QString out = log.file("xprop.log");
    ChildProcess::run("xprop", {"-name", "  Vantro", "_NET_WM_STATE"}, out);
    EXPECT_TRUE(readAll(out).contains("_NET_WM_STATE_HIDDEN")) << readAll(out).toStdString();
    EXPECT_TRUE(stop(child));
    // The stop closed the hidden window through its shutdown: the option file was written
    // whole, with the tray option still ticked.
    const QByteArray options = program.read("profiles/Default/Default.prf");
    EXPECT_TRUE(options.contains("PShowInTray,0,1\r\n"));
    EXPECT_TRUE(options.contains("PCboRun,0,30 Minutes\r\n")) << options.toStdString();
    EXPECT_EQ(setting("Running/Runpath"), "");
}

TEST_F(StartupOnX, ASecondCopysMessageOutlivesItsSplashAndTheCopyEndsWithNought) {
    ChildProcess first;
    start(first);
    ChildProcess second;
    const QStringList box = startSecondCopy(second);
    ASSERT_EQ(box.size(), 1);

    // The user leaves the message open for 6 s: the splash under it closes itself meanwhile.
    const QDeadlineTimer leftOpen(6000);
    waitFor([&] { return !second.running() || leftOpen.hasExpired(); });
    ASSERT_TRUE(second.running()) << readAll(log.file("second.log")).toStdString();
    EXPECT_TRUE(shownWindows(second, "vantro").isEmpty()) << "the splash is still up";
    EXPECT_EQ(shownWindows(second, "Vantro"), box);

    answerSecondCopy(second, box.first(), first);
}
