// bench_windowpickup [REFERENCE_APP_DIR]: a pickup of 200 messages of about 20 KB from a local
// dovecot through vantro's own main window, as a user starts it (on an Xvfb display of 1600 x
// 1000 with openbox, Mail In on screen with its preview), against the same pickup without the
// window (pop3fetch_pickup: the engine with no window at all). The window is maximised, then
// 800 x 500; Mail In holds no message, then 20,000 stored before.
//
// The user presses Send / Rcv and picks "All" once the window takes them: the click is sent
// again until its menu opens, the key again until the menu takes it. The clock runs from that
// key to the run's end text: the progress window closes 2 s after the run has ended, and those
// 2 s are taken off (a program whose timers are coarse, as Qt's are unless told otherwise, may
// close it up to a twentieth of them early or late: a round of such a build can be off by that
// much). The progress window is looked for in this process, so the looking starts no program
// beside the run. The window thread's CPU time over the same span (with the 2 s before the
// window closes) is read from the kernel's count for that thread.
//
// Seven rounds a case, since the window thread's time for one run varies by about a fifth; the
// window and the windowless run take turns, and so do the cases with Mail In empty and long
// within each round. The medians are printed, one line a case ending in "ratio N.NN" (window
// over windowless), then for each window size the window thread's CPU a message with 20,000
// stored over the same with none (the median of the rounds' own ratios). With a reference folder
// (the vantro of another build, e.g. the landed main), its cases follow, on the same display and
// server.
#include "MapWatch.h"
#include "core/ProfileFiles.h"
#include "core/ProfileLists.h"
#include "core/ProgramFolder.h"
#include "platform/TextFile.h"
#include "store/DayNumber.h"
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
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <signal.h>

using namespace testing_support;

namespace {

constexpr int kMessages = 200;
constexpr int kRounds = 7;
constexpr int kLongMailIn = 20000;
constexpr double kProgressCloseDelay = 2.0; // the progress window closes this long after a run
constexpr qint64 kLastingAbsenceMs = 1500;  // no progress window this long: the run has ended
const QString kUser = "bench";
const QString kPassword = "bench-pw";
const QString kMailbox = "bench@x.org";
const QString kMainTitle = "^  Vantro$";
const QString kProgressTitle = "Vantro: Send / Receive Mail";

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

// The index lines of `count` messages stored today, so the purge at the run's end keeps them.
QStringList storedRecords(int count) {
    QStringList lines;
    const QString today = QString::number(store::DayNumberToday());
    for (int n = 1; n <= count; ++n)
        lines.append(QStringLiteral("s%1,4,%2,sender%1@example.test,,,,html,Stored message "
                                    "%1,%4 2 Mar 2026 10:00:00 +0100,,%3,%2")
                         .arg(n)
                         .arg(kMailbox, today, QStringLiteral("Mon%2C"))); // a comma, encoded
    return lines;
}

// Polls `done` every few milliseconds until it holds or `ms` have gone; whether it held.
bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

QString run(const QStringList& xdotoolArguments, const TempFolder& logs) {
    const QString out = logs.file("xdotool.log");
    QFile::remove(out);
    ChildProcess::run("xdotool", xdotoolArguments, out);
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

// The ids of the visible windows a search finds. A window that goes while the search looks at
// it makes xdotool print an X error among the ids: only lines of digits are ids.
QStringList visibleWindows(const QStringList& how, const TempFolder& logs) {
    static const QRegularExpression id(QStringLiteral("^\\d+$"));
    QStringList ids;
    for (const QString& line : run(QStringList{"search", "--onlyvisible"} + how, logs).split('\n'))
        if (id.match(line).hasMatch()) ids.append(line);
    return ids;
}

QString window(const QString& title, const TempFolder& logs) {
    return visibleWindows({"--name", title}, logs).value(0);
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};
Geometry geometryOf(const QString& id, const TempFolder& logs) {
    Geometry g;
    for (const QString& line : run({"getwindowgeometry", "--shell", id}, logs).split('\n')) {
        const int value = line.section('=', 1).toInt();
        if (line.startsWith("X=")) g.x = value;
        if (line.startsWith("Y=")) g.y = value;
        if (line.startsWith("WIDTH=")) g.width = value;
        if (line.startsWith("HEIGHT=")) g.height = value;
    }
    return g;
}

// The middle of the window's title bar, from its place on the screen and in its frame.
int titleBarY(const QString& id, const TempFolder& logs) {
    const QString out = logs.file("xwininfo.log");
    QFile::remove(out);
    ChildProcess::run("xwininfo", {"-id", id}, out);
    int absolute = 0, inFrame = 0;
    for (const QString& line : QString::fromLocal8Bit(readBytes(out)).split('\n')) {
        if (line.contains("Absolute upper-left Y:")) absolute = line.section(':', 1).toInt();
        if (line.contains("Relative upper-left Y:")) inFrame = line.section(':', 1).toInt();
    }
    return absolute - inFrame / 2;
}

bool placed(const Geometry& g, bool maximised) {
    return maximised ? g.width >= 1500 : g.width == 800 && g.height == 500;
}

// Maximised (openbox maximises on a double click on the title bar) or 800 x 500.
void place(const QString& id, bool maximised, const TempFolder& logs) {
    if (!maximised) {
        run({"windowsize", id, "800", "500"}, logs);
        return;
    }
    const Geometry g = geometryOf(id, logs);
    run({"mousemove", QString::number(g.x + g.width / 2), QString::number(titleBarY(id, logs)),
         "click", "--repeat", "2", "--delay", "80", "1"},
        logs);
}

// The processor time the kernel has counted for the program's window thread (its first
// thread), in seconds.
double windowThreadCpu(pid_t pid) {
    const QString path = QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid);
    return readBytes(path).split(' ').value(0).toDouble() / 1e9;
}

struct Measured {
    double seconds = -1; // from the key to the end text
    double cpu = 0;      // of the window thread over the same span
};

// Waits, for 30 s at most, until the window thread has worked less than 10 ms in half a second.
void settle(pid_t pid) {
    QElapsedTimer waited;
    waited.start();
    double before = windowThreadCpu(pid);
    while (waited.elapsed() < 30000) {
        QThread::msleep(500);
        const double now = windowThreadCpu(pid);
        if (now - before < 0.010) return;
        before = now;
    }
}

// Send / Rcv > All, sent until the window takes it: the click until its menu opens, the key
// until the menu takes it and closes. The progress window's id, or "" when the window never took
// them. `key` is the moment the taken key was sent, `cpu` the window thread's time just before.
QString startRun(pid_t pid, bool maximised, const TempFolder& logs, MapWatch& watch,
                 QElapsedTimer& key, double& cpu) {
    QElapsedTimer trying;
    trying.start();
    while (trying.elapsed() < 180000) {
        const QString main = window(kMainTitle, logs);
        if (main.isEmpty()) {
            QThread::msleep(50);
            continue;
        }
        if (!placed(geometryOf(main, logs), maximised)) {
            place(main, maximised, logs);
            waitUntil([&] { return placed(geometryOf(main, logs), maximised); }, 3000);
            continue; // the window may have been made anew meanwhile: found again
        }
        // A user presses Send / Rcv once the program has come up, not while its page engine is
        // still starting: the click waits until the window thread rests.
        settle(pid);
        // Send / Rcv is the toolbar's first button; its menu opens as a pop-up of the window.
        const QStringList ofProgram{"--pid", QString::number(pid)};
        const QStringList before = visibleWindows(ofProgram, logs);
        run({"mousemove", "--window", main, "24", "40", "click", "1"}, logs);
        QString menu;
        const auto menuOpen = [&] {
            for (const QString& id : visibleWindows(ofProgram, logs))
                if (!before.contains(id) && watch.popupOf(id, main)) menu = id;
            return !menu.isEmpty();
        };
        if (!waitUntil(menuOpen, 3000)) continue;
        cpu = windowThreadCpu(pid);
        run({"key", "a"}, logs); // "All", the menu's first entry
        // Once xdotool has ended, its key is with the display: the clock starts there, not before
        // the tool was started.
        key.start();
        if (!waitUntil([&] { return !watch.mapped(menu); }, 3000)) {
            run({"key", "Escape"}, logs);
            continue;
        }
        QString progress;
        const auto found = [&] {
            return !(progress = watch.shownWithTitle(kProgressTitle)).isEmpty();
        };
        if (waitUntil(found, 30000)) return progress;
    }
    return {};
}

// The program with its pages in `program`, its Default profile holding the one mailbox (mail
// left on the server, so every run finds the same 200 messages), a filter (so the first-run
// guide stays away) and `stored` messages in Mail In, Mail In on screen.
void prepare(const QString& appDir, const TempFolder& program, const TempFolder& config, int port,
             const QStringList& stored) {
    for (const char* name : {"vantro", "vantro-textview"})
        QFile::copy(QDir(appDir).filePath(name), program.file(name));
    program.copyFolder(VANTRO_PAGES_DIR);
    core::setProgramFolder(program.path());
    const auto files = core::ProfileFiles::of("Default");
    const core::MailboxRecord mailbox{true, kMailbox};
    const QString profile = core::ProfileFolder("Default");
    QDir().mkpath(profile + kMailbox);
    core::WriteMailboxList(files.MailboxList(), {mailbox});
    core::WriteProfileFilters(files.ProfileFilters(), {{true, "Bench", {}, kMailbox, kMailbox}});
    platform::writeLines(profile + kMailbox + "/comms.mhd",
                         {QString("127.0.0.1,%1,%2,s,1,%3").arg(kUser, kPassword).arg(port)});
    if (!stored.isEmpty()) platform::writeLines(store::InboxIndex(profile, "Default"), stored);
    QSettings(config.file("Vantro/Vantro.ini"), QSettings::IniFormat)
        .setValue("Settings/TabStrip1", "6");
    core::setProgramFolder({});
}

int storedCount(const QString& index) {
    QFile file(index);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

// One pickup through the window, `maximised` or at 800 x 500.
Measured windowPickup(const QString& appDir, bool maximised, const QStringList& stored, int port,
                      const TempFolder& logs) {
    TempFolder program;
    TempFolder config;
    prepare(appDir, program, config, port, stored);
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    ChildProcess child;
    child.start(program.file("vantro"), {}, logs.file("run.log"));
    Measured measured;
    QElapsedTimer clock;
    double cpuAtKey = 0;
    MapWatch watch;
    const QString progress = startRun(child.pid(), maximised, logs, watch, clock, cpuAtKey);
    // The program may make a window anew while it runs (as when the page engine joins it): the
    // run has ended once no progress window is on the screen, not once that one X window went.
    // Nor has it ended while a progress window is briefly away (unmapped while the window is
    // made anew): the run's end is the start of an absence that lasts.
    QString shown = progress;
    qint64 absentSince = -1;
    double cpuAtEnd = 0; // the window thread's time when the progress window was first seen gone
    const auto gone = [&] {
        // The moment the window was seen gone, before looking for another.
        const qint64 now = clock.elapsed();
        if (watch.mapped(shown) || !(shown = watch.shownWithTitle(kProgressTitle)).isEmpty()) {
            absentSince = -1;
            return false;
        }
        if (absentSince < 0) {
            absentSince = now;
            cpuAtEnd = windowThreadCpu(child.pid());
        }
        return clock.elapsed() - absentSince >= kLastingAbsenceMs;
    };
    const bool ended = !progress.isEmpty() && waitUntil(gone, 600000);
    const double seconds = absentSince / 1000.0 - kProgressCloseDelay;
    const double cpu = cpuAtEnd - cpuAtKey;
    const QString index = store::InboxIndex(program.path() + "/profiles/Default/", "Default");
    const int count = storedCount(index) - int(stored.size());
    child.signal(SIGTERM);
    child.wait();
    if (progress.isEmpty()) std::fprintf(stderr, "the window never started the pickup\n");
    if (count != kMessages) std::fprintf(stderr, "the window's pickup stored %d\n", count);
    if (ended && count == kMessages) measured = {seconds, cpu};
    return measured;
}

// The same pickup without any window; seconds in the pickup itself, or -1.
double windowlessPickup(int port, const QStringList& stored) {
    TempFolder folder;
    const QStringList common{folder.path(), QString::number(port), kUser, kPassword, "keep"};
    if (QProcess::execute(PICKUP_DRIVER, common + QStringList{"prepare"}) != 0) return -1;
    if (!stored.isEmpty())
        platform::writeLines(
            store::InboxIndex(core::ProfileFolder(folder.path(), "Default"), "Default"), stored);
    QProcess pickup;
    pickup.start(PICKUP_DRIVER, common);
    if (!pickup.waitForFinished(-1) || pickup.exitCode() != 0) return -1;
    const QList<QByteArray> words = pickup.readAllStandardOutput().simplified().split(' ');
    const qsizetype at = words.indexOf("pickup");
    return at >= 0 ? words.value(at + 1).toDouble() : -1;
}

struct Case {
    std::vector<double> window, cpu, windowless; // seconds, CPU seconds a message, seconds
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One round of one case: the window's run and the windowless one, in the order given.
bool round(const QString& appDir, bool maximised, const QStringList& stored, int port,
           const TempFolder& logs, bool windowFirst, Case& into) {
    if (!windowFirst) into.windowless.push_back(windowlessPickup(port, stored));
    // A run the window never took up, or that stored nothing, says nothing of its cost: it is
    // run again, up to twice, and told on standard error.
    Measured m = windowPickup(appDir, maximised, stored, port, logs);
    for (int again = 0; m.seconds < 0 && again < 2; ++again) {
        std::fprintf(stderr, "the window's run is made again\n");
        m = windowPickup(appDir, maximised, stored, port, logs);
    }
    into.window.push_back(m.seconds);
    into.cpu.push_back(m.cpu / kMessages);
    if (windowFirst) into.windowless.push_back(windowlessPickup(port, stored));
    std::fprintf(stderr, "%s Mail In %5d: window %.3f s, %.3f ms CPU a message; without %.3f s\n",
                 maximised ? "maximised" : "800x500", int(stored.size()), into.window.back(),
                 into.cpu.back() * 1000, into.windowless.back());
    return into.window.back() >= 0 && into.windowless.back() >= 0;
}

// The cases with Mail In empty and long take turns within each round, so a machine that slows
// or speeds up over the minutes of a size weighs on both alike; the CPU ratio is the median of
// each round's own.
bool measure(const QString& appDir, int port, const TempFolder& logs) {
    const QStringList none;
    const QStringList many = storedRecords(kLongMailIn);
    for (const bool maximised : {true, false}) {
        const char* size = maximised ? "maximised (1600x1000)" : "800x500";
        Case empty, long_;
        for (int r = 0; r < kRounds; ++r) {
            const bool windowFirst = r % 2 == 0;
            const bool emptyFirst = r % 2 == 0;
            for (const bool isEmpty : {emptyFirst, !emptyFirst})
                if (!round(appDir, maximised, isEmpty ? none : many, port, logs, windowFirst,
                           isEmpty ? empty : long_))
                    return false;
        }
        for (const bool isEmpty : {true, false}) {
            const Case& c = isEmpty ? empty : long_;
            const double w = median(c.window), bare = median(c.windowless);
            std::printf("%-40s %-22s Mail In %5d   window %7.3f s (window thread %6.3f ms CPU "
                        "a message)   without the window %7.3f s   ratio %.2f\n",
                        qPrintable(appDir), size, isEmpty ? 0 : kLongMailIn, w,
                        median(c.cpu) * 1000, bare, w / bare);
        }
        std::vector<double> ratios;
        for (int r = 0; r < kRounds; ++r)
            ratios.push_back(long_.cpu[size_t(r)] / empty.cpu[size_t(r)]);
        std::printf("%-40s %-22s window thread CPU a message, %d stored over none: %.2f\n",
                    qPrintable(appDir), size, kLongMailIn, median(ratios));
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
