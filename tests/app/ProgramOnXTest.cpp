// vantro run as a whole on a real X display (Xvfb): the main window opens, or stays in the tray
// when the profile says so.
#include "tests/app/ProgramRun.h"

#include <QRegularExpression>

using testing_support::ChildProcess;
using testing_support::ProgramRun;
using testing_support::waitFor;

namespace {

class StartupOnX : public ProgramRun {
protected:
    void SetUp() override {
        // -displayfd: the server picks a free display and writes its number on stdout.
        ASSERT_TRUE(xserver.start(
            "Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"},
            log.file("xvfb.log")));
        ASSERT_TRUE(waitFor([this] { return !display().isEmpty() || !xserver.running(); }));
        ASSERT_FALSE(display().isEmpty()) << readAll(log.file("xvfb.log")).toStdString();
        qputenv("DISPLAY", display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }

    QString display() const {
        static const QRegularExpression number(QStringLiteral("^(\\d+)$"),
                                               QRegularExpression::MultilineOption);
        const auto match = number.match(QString::fromLocal8Bit(readAll(log.file("xvfb.log"))));
        return match.hasMatch() ? u':' + match.captured(1) : QString();
    }

    // What xwininfo says of the window with the main window's title.
    QString mainWindowInfo() const {
        const QString out = log.file("xwininfo.log");
        QFile::remove(out);
        ChildProcess::run("xwininfo", {"-name", "  Postwick!"}, out);
        return QString::fromLocal8Bit(readAll(out));
    }

    ChildProcess xserver;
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
