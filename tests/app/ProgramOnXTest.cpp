// vantro run as a whole on a real X display (Xvfb): the main window opens, or stays in the tray
// when the profile says so.
#include "tests/app/ProgramRun.h"
#include "tests/support/XvfbServer.h"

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
        ChildProcess::run("xwininfo", {"-name", "  Postwick!"}, out);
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

TEST_F(StartupOnX, WithTheTrayOptionTheWindowIsNotShown) {
    program.write("profiles/Default/Default.prf", "PShowInTray,0,1\r\n");
    ChildProcess child;
    start(child);
    // Up, a second after start-up: a window that was to be shown has been by now.
    EXPECT_FALSE(mainWindowInfo().contains("IsViewable")) << mainWindowInfo().toStdString();
    EXPECT_TRUE(stop(child));
    // The stop closed the hidden window through its shutdown: the option file was written
    // whole, with the tray option still ticked.
    const QByteArray options = program.read("profiles/Default/Default.prf");
    EXPECT_TRUE(options.contains("PShowInTray,0,1\r\n"));
    EXPECT_TRUE(options.contains("PCboRun,0,30 Minutes\r\n")) << options.toStdString();
    EXPECT_EQ(setting("Running/Runpath"), "");
}
