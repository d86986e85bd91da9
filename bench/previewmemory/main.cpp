// bench_previewmemory [REFERENCE_APP_DIR]: runs vantro on an Xvfb display with a newsletter (a
// page with an inline picture) in its Mail In preview and prints the time from start to the main
// window and the memory of the program with all its child processes (the page engine's), before
// and after the newsletter is selected: their PSS, and the distinct page frames they hold
// together (run as root); the screen with the newsletter goes to previewmemory-N.png in the
// current folder. With a reference folder (the vantro of another
// build, e.g. the landed main), the same run with it follows, on the same machine and display.
#include "core/ProfileFiles.h"
#include "core/ProfileLists.h"
#include "core/ProgramFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FakeSessionPickup.h"
#include "tests/support/RecordingEngineHost.h"
#include "tests/support/TempFolder.h"
#include "tests/support/XvfbServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <cstdio>
#include <signal.h>
#include <unordered_set>
#include <vector>

using namespace testing_support;

namespace {

QString run(const QString& program, const QStringList& arguments, const TempFolder& logs) {
    const QString out = logs.file("out.log");
    QFile::remove(out);
    ChildProcess::run(program, arguments, out);
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

// The process and all its descendants.
QList<int> family(int root) {
    QList<int> found{root};
    for (int i = 0; i < found.size(); ++i) {
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
            QFile stat("/proc/" + pid + "/stat");
            if (!stat.open(QIODevice::ReadOnly)) continue;
            const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
            if (fields.value(2).toInt() == found[i]) found << pid.toInt();
        }
    }
    return found;
}

// PSS in kB of the process and its descendants.
qint64 pssOf(int root) {
    qint64 total = 0;
    for (int pid : family(root)) {
        QFile rollup(QString("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                total += line.mid(4).trimmed().split(' ').value(0).toLongLong();
        }
    }
    return total;
}

// The memory the process and its descendants hold together, in kB: every page frame present in
// any of them counted once, whoever maps it (read from /proc/PID/pagemap, which shows the frames
// to root only). Unlike PSS, it does not fall when other programs share the same libraries.
qint64 distinctResidentOf(int root) {
    std::unordered_set<quint64> frames;
    for (int pid : family(root)) {
        QFile smaps(QString("/proc/%1/smaps").arg(pid));
        QFile pagemap(QString("/proc/%1/pagemap").arg(pid));
        if (!smaps.open(QIODevice::ReadOnly) || !pagemap.open(QIODevice::ReadOnly)) continue;
        quint64 start = 0, end = 0;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            // A mapping's line, "start-end perms ...", then its figures; only those with resident
            // pages are read, for the engine reserves terabytes it never touches.
            const int dash = line.indexOf('-');
            if (dash > 0 &&
                ((line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f'))) {
                start = line.left(dash).toULongLong(nullptr, 16);
                end = line.mid(dash + 1, line.indexOf(' ') - dash - 1).toULongLong(nullptr, 16);
                continue;
            }
            if (!line.startsWith("Rss:") || line.mid(4).trimmed().split(' ').value(0) == "0")
                continue;
            const quint64 pages = (end - start) / 4096;
            std::vector<quint64> entries(pages);
            if (!pagemap.seek(qint64(start / 4096 * 8))) continue;
            const qint64 got = pagemap.read(reinterpret_cast<char*>(entries.data()),
                                            qint64(pages * sizeof(quint64)));
            for (qint64 i = 0; i < got / qint64(sizeof(quint64)); ++i)
                if (entries[i] >> 63) frames.insert(entries[i] & ((quint64(1) << 55) - 1));
        }
    }
    return qint64(frames.size()) * 4;
}

void measure(const QString& appDir, const TempFolder& logs) {
    TempFolder program;
    TempFolder config;
    for (const char* name : {"vantro", "vantro-textview"})
        QFile::copy(QDir(appDir).filePath(name), program.file(name));
    QDirIterator pages(VANTRO_PAGES_DIR, QDir::Files, QDirIterator::Subdirectories);
    while (pages.hasNext()) {
        const QString relative = QDir(VANTRO_PAGES_DIR).relativeFilePath(pages.next());
        QDir().mkpath(QFileInfo(program.file(relative)).path());
        QFile::copy(QDir(VANTRO_PAGES_DIR).filePath(relative), program.file(relative));
    }
    core::setProgramFolder(program.path());
    RecordingEngineHost host;
    host.profileDir = core::ProfileFolder("Default");
    QFile mail(QString(VANTRO_FIXTURES) + "/mime/inline-square.eml");
    mail.open(QIODevice::ReadOnly);
    storeAsPickedUp(host, "anna@example.org", mail.readAll(), "news-1", program.file("work"));
    program.write("profiles/Default/Default.prf", "PViewMessage,0,1\r\n");
    const auto files = core::ProfileFiles::of("Default");
    const core::MailboxRecord mailbox{true, "anna@example.org"};
    core::WriteMailboxList(files.MailboxList(), {mailbox});
    core::WriteProfileFilters(files.ProfileFilters(),
                              {{true, "News", {}, mailbox.MailboxName, mailbox.MailboxName}});
    QSettings(config.file("Vantro/Vantro.ini"), QSettings::IniFormat)
        .setValue("Settings/TabStrip1", "6");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    ChildProcess child;
    QElapsedTimer took;
    took.start();
    child.start(program.file("vantro"), {}, logs.file("run.log"));
    QString window;
    while (window.isEmpty() && took.elapsed() < 60000)
        window = run("xdotool", {"search", "--onlyvisible", "--name", "^  Vantro$"}, logs);
    const qint64 startup = took.elapsed();
    QThread::sleep(5); // the welcome pages settle
    const qint64 atStart = pssOf(child.pid());
    const qint64 distinctAtStart = distinctResidentOf(child.pid());
    // The window is made anew when the page engine joins it: find it again.
    window = run("xdotool", {"search", "--onlyvisible", "--name", "^  Vantro$"}, logs);
    const QStringList size =
        run("xdotool", {"getwindowgeometry", "--shell", window}, logs).split('\n');
    const int width = size.filter("WIDTH=").value(0).section('=', 1).toInt();
    const int height = size.filter("HEIGHT=").value(0).section('=', 1).toInt();
    // The click lands on the list's first row; a key sent to a window with --window is a
    // synthetic event, which Qt ignores, so Home goes to the focused window as typed.
    run("xdotool",
        {"mousemove", "--window", window, QString::number(width * 45 / 100),
         QString::number(height * 13 / 100), "click", "1"},
        logs);
    run("xdotool", {"key", "Home"}, logs);
    QThread::sleep(5); // the newsletter settles
    const qint64 withPage = pssOf(child.pid());
    const qint64 distinctWithPage = distinctResidentOf(child.pid());
    // What the screen shows, for a person to look at.
    static int runs = 0;
    run("import", {"-window", "root", QString("previewmemory-%1.png").arg(++runs)}, logs);
    std::printf("%-40s start to window %5lld ms   PSS at start %6lld kB   with the newsletter "
                "%6lld kB   distinct resident at start %6lld kB   with the newsletter %6lld kB   "
                "processes %lld\n",
                qPrintable(appDir), startup, atStart, withPage, distinctAtStart, distinctWithPage,
                qint64(family(child.pid()).size()));
    child.signal(SIGTERM);
    child.wait();
    core::setProgramFolder({});
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TempFolder logs;
    XvfbServer xserver;
    if (!xserver.start(logs.file("xvfb.log"))) return 1;
    qputenv("DISPLAY", xserver.display().toLocal8Bit());
    ChildProcess openbox;
    openbox.start("openbox", {}, logs.file("openbox.log"));
    measure(VANTRO_APP_DIR, logs);
    if (argc > 1) measure(QString::fromLocal8Bit(argv[1]), logs);
    openbox.signal(SIGTERM);
    openbox.wait();
    return 0;
}
