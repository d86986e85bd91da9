// Extracts installer packages with the installer program (a scripted run with no window, /ss, and
// one that shows its progress window, /s, on an X display of its own with a window manager),
// "unzip -o -q" and "bsdtar -xf", in turns, and prints the best and the median time of each with
// the installer's ratios to the others: a tree of about 200 MB (large and middling members),
// then 10,000 and 40,000 small files, whose times show whether extraction stays linear in the
// number of members.
//   bench_installerextract [rounds]
#include "installer/builder/PackageBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Text that compresses well, as documents do.
QByteArray filler(QRandomGenerator& random, qint64 size) {
    static const char* const words[] = {"setup", "package", "library", "install", "config",
                                        "data",  "résumé",  "0x3f2a",  "binary",  "module"};
    QByteArray text;
    text.reserve(size + 16);
    while (text.size() < size) {
        text += words[random.bounded(10)];
        text += char('a' + random.bounded(26));
        text += random.bounded(8) ? ' ' : '\n';
    }
    text.resize(size);
    return text;
}

// Text with stretches of random bytes, which compresses about as well as programs do.
QByteArray mixed(QRandomGenerator& random, qint64 size) {
    QByteArray bytes = filler(random, size);
    for (qint64 at = 0; at + 8192 <= size; at += 16384)
        random.fillRange(reinterpret_cast<quint32*>(bytes.data() + at), 2048);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Xvfb on a display it picks itself, with openbox managing its windows.
class XDesktop {
public:
    ~XDesktop() {
        for (QProcess* process : {&windowManager_, &server_}) {
            process->terminate();
            process->waitForFinished();
        }
    }
    // False when the display or its window manager did not come up.
    bool start() {
        // What they say is not read: a full pipe would stop them.
        server_.setStandardErrorFile(QProcess::nullDevice());
        windowManager_.setStandardOutputFile(QProcess::nullDevice());
        windowManager_.setStandardErrorFile(QProcess::nullDevice());
        server_.start("Xvfb",
                      {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x800x24"});
        QByteArray number;
        while (!number.endsWith('\n') && server_.waitForReadyRead(10000))
            number += server_.readAllStandardOutput();
        if (number.trimmed().isEmpty()) return false;
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert("DISPLAY", ":" + QString::fromLatin1(number.trimmed()));
        environment_.insert("QT_QPA_PLATFORM", "xcb");
        environment_.remove("WAYLAND_DISPLAY");
        windowManager_.setProcessEnvironment(environment_);
        windowManager_.start("openbox", {});
        for (int tries = 0; tries < 200; ++tries) {
            if (managed()) return true;
            QThread::msleep(50);
        }
        return false;
    }
    const QProcessEnvironment& environment() const { return environment_; }

private:
    // The root window names its manager once openbox runs.
    bool managed() {
        QProcess query;
        query.setProcessEnvironment(environment_);
        query.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
        query.waitForFinished();
        return query.readAllStandardOutput().contains("window id");
    }

    QProcess server_, windowManager_;
    QProcessEnvironment environment_;
};

double timed(const QString& program, const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        std::fprintf(stderr, "%s exit %d\n", qPrintable(program), process.exitCode());
    return seconds;
}

struct Tool {
    const char* label;
    std::function<double(const QString& package, const QString& folder)> extract;
    std::vector<double> times;
};

struct Result {
    double installer, window, unzip, bsdtar;
};

// Builds the package of `source` and extracts it `rounds` times with each tool.
Result compare(const QString& title, const QString& source, const QString& scratch, int rounds,
               const XDesktop& desktop) {
    installer::PackageSpec spec;
    spec.imagePath = INSTALLER_BINARY;
    spec.folder = source;
    spec.outputPath = scratch + "/package.bin";
    const QString error = installer::buildPackage(spec);
    if (!error.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(error));
    std::printf("\n%s: package %.1f MB\n", qPrintable(title),
                QFile(spec.outputPath).size() / 1048576.0);
    std::vector<Tool> tools = {
        {"installer /ss",
         [](const QString& p, const QString& f) {
             return timed(p, {"/ss", "/d", f});
         },
         {}},
        {"installer /s",
         [&desktop](const QString& p, const QString& f) {
             return timed(p, {"/s", "/d", f}, desktop.environment());
         },
         {}},
        {"unzip -o -q",
         [](const QString& p, const QString& f) {
             return timed("unzip", {"-o", "-q", p, "-d", f});
         },
         {}},
        {"bsdtar -xf",
         [](const QString& p, const QString& f) {
             QDir().mkpath(f);
             return timed("bsdtar", {"-xf", p, "-C", f});
         },
         {}},
    };
    for (int round = 0; round < rounds; ++round)
        for (Tool& tool : tools) {
            const QString folder = scratch + "/out";
            tool.times.push_back(tool.extract(spec.outputPath, folder));
            QDir(folder).removeRecursively();
        }
    for (const Tool& tool : tools)
        std::printf("  %-14s best %7.3f s, median %7.3f s\n", tool.label,
                    *std::min_element(tool.times.begin(), tool.times.end()), median(tool.times));
    const Result r{median(tools[0].times), median(tools[1].times), median(tools[2].times),
                   median(tools[3].times)};
    std::printf("  installer / unzip %.2f, installer / bsdtar %.2f (medians)\n",
                r.installer / r.unzip, r.installer / r.bsdtar);
    std::printf("  with its window: / installer /ss %.2f, / unzip %.2f (medians)\n",
                r.window / r.installer, r.window / r.unzip);
    QFile::remove(spec.outputPath);
    return r;
}

void smallFiles(QRandomGenerator& random, const QString& source, int count) {
    for (int i = 0; i < count; ++i) {
        const QString folder = QString("%1/d%2").arg(source).arg(i % 200);
        if (i < 200) QDir().mkpath(folder);
        writeFile(QString("%1/file%2.txt").arg(folder).arg(i),
                  filler(random, 500 + random.bounded(3000)));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 ? args[1].toInt() : 3;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is known
    qputenv("QT_QPA_PLATFORM", "offscreen");
    XDesktop desktop;
    if (!desktop.start()) {
        std::fprintf(stderr, "Xvfb or openbox did not come up\n");
        return 1;
    }
    QTemporaryDir scratch;
    QRandomGenerator random(42);

    // About 200 MB: two large members, and 2,000 of 10 to 100 KB.
    const QString tree = scratch.filePath("tree");
    QDir().mkpath(tree + "/lib");
    writeFile(tree + "/large1.bin", mixed(random, 60 << 20));
    writeFile(tree + "/large2.bin", filler(random, 40 << 20));
    for (int i = 0; i < 2000; ++i)
        writeFile(QString("%1/lib/m%2.dat").arg(tree).arg(i),
                  mixed(random, 10000 + random.bounded(90000)));
    compare("tree of 200 MB", tree, scratch.path(), rounds, desktop);
    QDir(tree).removeRecursively();

    std::vector<Result> counts;
    for (const int count : {10000, 40000}) {
        const QString source = scratch.filePath(QString("small%1").arg(count));
        smallFiles(random, source, count);
        counts.push_back(
            compare(QString("%1 small files").arg(count), source, scratch.path(), rounds, desktop));
        QDir(source).removeRecursively();
    }
    std::printf("\n40,000 / 10,000 members: installer %.2f, with its window %.2f, unzip %.2f, "
                "bsdtar %.2f\n",
                counts[1].installer / counts[0].installer, counts[1].window / counts[0].window,
                counts[1].unzip / counts[0].unzip, counts[1].bsdtar / counts[0].bsdtar);
    return 0;
}
