// bench_windowpickup [REFERENCE_APP_DIR]: a pickup of 200 messages of about 20 KB from a local
// dovecot through vantro's own main window, as a user starts it (on an Xvfb display of 1600 x
// 1000 with openbox, Mail In on screen with its preview), against the same pickup without the
// window (pop3fetch_pickup: the engine with no window at all). The window is maximised, then
// 800 x 500. The user presses Send / Rcv and picks "All"; the time runs from that click until
// every message is in Mail In's index. Three rounds a case, the window and the windowless run
// taking turns; the medians are printed, one line a case ending in "ratio N.NN" (window over
// windowless). With a reference folder (the vantro of another build, e.g. the landed main), its
// cases follow, on the same display and server.
#include "core/ProfileFiles.h"
#include "core/ProfileLists.h"
#include "core/ProgramFolder.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/DovecotServer.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WindowManager.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <signal.h>

using namespace testing_support;

namespace {

constexpr int kMessages = 200;
constexpr int kRounds = 3;
const QString kUser = "bench";
const QString kPassword = "bench-pw";
const QString kMailbox = "bench@x.org";

QByteArray message(int n) {
    QByteArray text = "From: Sender <sender" + QByteArray::number(n) +
                      "@example.test>\nTo: bench@example.test\nSubject: Window bench " +
                      QByteArray::number(n) + "\nMessage-ID: <w" + QByteArray::number(n) +
                      "@example.test>\n\n";
    for (int line = 0; text.size() < 20000; ++line)
        text += "Line " + QByteArray::number(line) + " of message " + QByteArray::number(n) +
                ", as long as an ordinary line of a letter is.\n";
    return text;
}

QString run(const QStringList& xdotoolArguments, const TempFolder& logs) {
    const QString out = logs.file("xdotool.log");
    QFile::remove(out);
    ChildProcess::run("xdotool", xdotoolArguments, out);
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
Geometry geometryOf(const QString& window, const TempFolder& logs) {
    Geometry g;
    for (const QString& line : run({"getwindowgeometry", "--shell", window}, logs).split('\n')) {
        const int value = line.section('=', 1).toInt();
        if (line.startsWith("X=")) g.x = value;
        if (line.startsWith("Y=")) g.y = value;
        if (line.startsWith("WIDTH=")) g.width = value;
        if (line.startsWith("HEIGHT=")) g.height = value;
    }
    return g;
}

// The middle of the window's title bar, from its place on the screen and in its frame.
int titleBarY(const QString& window, const TempFolder& logs) {
    const QString out = logs.file("xwininfo.log");
    QFile::remove(out);
    ChildProcess::run("xwininfo", {"-id", window}, out);
    int absolute = 0, inFrame = 0;
    for (const QString& line : QString::fromLocal8Bit(readBytes(out)).split('\n')) {
        if (line.contains("Absolute upper-left Y:")) absolute = line.section(':', 1).toInt();
        if (line.contains("Relative upper-left Y:")) inFrame = line.section(':', 1).toInt();
    }
    return absolute - inFrame / 2;
}

// The program with its pages in `program`, its Default profile holding the one mailbox (mail
// left on the server, so every run finds the same 200 messages) and a filter (so the first-run
// guide stays away), Mail In on screen.
void prepare(const QString& appDir, const TempFolder& program, const TempFolder& config, int port) {
    for (const char* name : {"vantro", "vantro-textview"})
        QFile::copy(QDir(appDir).filePath(name), program.file(name));
    program.copyFolder(VANTRO_PAGES_DIR);
    core::setProgramFolder(program.path());
    const auto files = core::ProfileFiles::of("Default");
    const core::MailboxRecord mailbox{true, kMailbox};
    QDir().mkpath(core::ProfileFolder("Default") + kMailbox);
    core::WriteMailboxList(files.MailboxList(), {mailbox});
    core::WriteProfileFilters(files.ProfileFilters(), {{true, "Bench", {}, kMailbox, kMailbox}});
    platform::writeLines(core::ProfileFolder("Default") + kMailbox + "/comms.mhd",
                         {QString("127.0.0.1,%1,%2,s,1,%3").arg(kUser, kPassword).arg(port)});
    QSettings(config.file("Vantro/Vantro.ini"), QSettings::IniFormat)
        .setValue("Settings/TabStrip1", "6");
    core::setProgramFolder({});
}

int storedCount(const QString& index) {
    QFile file(index);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// One pickup through the window, `maximised` or at 800 x 500; seconds, or -1 when it failed.
double windowPickup(const QString& appDir, bool maximised, int port, const TempFolder& logs) {
    TempFolder program;
    TempFolder config;
    prepare(appDir, program, config, port);
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ChildProcess child;
    child.start(program.file("vantro"), {}, logs.file("run.log"));
    QString window;
    QElapsedTimer up;
    up.start();
    while (window.isEmpty() && up.elapsed() < 60000)
        window = run({"search", "--onlyvisible", "--name", "^  Vantro$"}, logs);
    QThread::sleep(4); // the splash goes, the page engine joins the window with its first page
    // The window is made anew when the page engine joins it: found again.
    window = run({"search", "--onlyvisible", "--name", "^  Vantro$"}, logs);
    Geometry g = geometryOf(window, logs);
    if (maximised) { // openbox maximises on a double click on the title bar
        run({"mousemove", QString::number(g.x + g.width / 2),
             QString::number(titleBarY(window, logs)), "click", "--repeat", "2", "--delay", "80",
             "1"},
            logs);
    } else {
        run({"windowsize", window, "800", "500"}, logs);
    }
    QThread::sleep(2);
    g = geometryOf(window, logs);
    // Send / Rcv is the toolbar's first button; "All" the first entry of its menu.
    run({"mousemove", "--window", window, "24", "40", "click", "1"}, logs);
    QElapsedTimer took;
    took.start();
    run({"key", "a"}, logs);
    const QString index = store::InboxIndex(program.path() + "/profiles/Default/", "Default");
    while (storedCount(index) < kMessages && took.elapsed() < 600000)
        QThread::msleep(2);
    const double seconds = took.elapsed() / 1000.0;
    const bool ok = storedCount(index) == kMessages;
    static int shots = 0;
    ChildProcess::run("import", {"-window", "root", QString("windowpickup-%1.png").arg(++shots)});
    child.signal(SIGTERM);
    child.wait();
    if (!ok) std::fprintf(stderr, "the window's pickup stored %d\n", storedCount(index));
    if (maximised && g.width < 1500)
        std::fprintf(stderr, "the window was not maximised: %d x %d\n", g.width, g.height);
    return ok ? seconds : -1;
}

// The same pickup without any window; seconds in the pickup itself, or -1.
double windowlessPickup(int port) {
    TempFolder folder;
    const QStringList common{folder.path(), QString::number(port), kUser, kPassword, "keep"};
    if (QProcess::execute(PICKUP_DRIVER, common + QStringList{"prepare"}) != 0) return -1;
    QProcess pickup;
    pickup.start(PICKUP_DRIVER, common);
    if (!pickup.waitForFinished(-1) || pickup.exitCode() != 0) return -1;
    const QList<QByteArray> words = pickup.readAllStandardOutput().simplified().split(' ');
    const qsizetype at = words.indexOf("pickup");
    return at >= 0 ? words.value(at + 1).toDouble() : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool measure(const QString& appDir, int port, const TempFolder& logs) {
    for (const bool maximised : {true, false}) {
        std::vector<double> window, windowless;
        for (int round = 0; round < kRounds; ++round) {
            const bool windowFirst = round % 2 == 0;
            if (!windowFirst) windowless.push_back(windowlessPickup(port));
            window.push_back(windowPickup(appDir, maximised, port, logs));
            if (windowFirst) windowless.push_back(windowlessPickup(port));
            if (window.back() < 0 || windowless.back() < 0) return false;
        }
        const double w = median(window), bare = median(windowless);
        std::printf("%-40s %-22s window %7.3f s   without the window %7.3f s   ratio %.2f\n",
                    qPrintable(appDir), maximised ? "maximised (1600x1000)" : "800x500", w, bare,
                    w / bare);
        std::fflush(stdout);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TempFolder logs;
    XvfbServer xserver;
    if (!xserver.start(logs.file("xvfb.log"), "1600x1000")) return 1;
    qputenv("DISPLAY", xserver.display().toLocal8Bit());
    WindowManager openbox;
    if (!openbox.start(logs.file("openbox.log"))) std::fprintf(stderr, "no openbox\n");
    DovecotServer server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    server.setUser(kUser, kPassword);
    for (int n = 1; n <= kMessages; ++n)
        server.deliver(kUser, message(n));
    bool ok = measure(VANTRO_APP_DIR, server.port(), logs);
    if (ok && argc > 1) ok = measure(QString::fromLocal8Bit(argv[1]), server.port(), logs);
    if (!ok)
        std::fprintf(stderr, "a run failed; the program said:\n%s\n",
                     readBytes(logs.file("run.log")).constData());
    return ok ? 0 : 1;
}
