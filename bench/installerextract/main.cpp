// Extracts one installer package of a few hundred MB (one large member and many small ones)
// with the installer's extraction driver and with "unzip -o -q", alternating, and prints the
// best and the median time of each.
//   bench_installerextract [large MB] [small files] [rounds]
#include "installer/ArchiveListing.h"
#include "installer/Extraction.h"
#include "installer/ExtractionDialogs.h"
#include "installer/InstallerRun.h"
#include "installer/MessageBoxes.h"
#include "installer/OutputFiles.h"
#include "installer/builder/PackageBuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

class NoBoxes : public installer::MessageBoxes {
public:
    int show(QWidget*, const QString&, const QString& text, uint32_t) override {
        std::fprintf(stderr, "box: %s\n", qPrintable(text));
        return installer::mb::IdOk;
    }
};

class NoDialogs : public installer::ExtractionDialogs {
public:
    void openProgress(installer::InstallerRun&, QWidget*, bool) override {}
    void closeProgress() override {}
    bool progress(installer::InstallerRun&, const QString&, int) override { return false; }
    int question(installer::InstallerRun&, const QString&) override {
        return installer::answer::Yes;
    }
    installer::PasswordAnswer password(installer::InstallerRun&, const QString&) override {
        return {};
    }
};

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

double ourExtraction(const QString& package, const QString& folder) {
    NoBoxes boxes;
    NoDialogs dialogs;
    installer::DiskOutputFiles output;
    installer::InstallerRun run;
    run.boxes = &boxes;
    run.ownPath = package;
    run.options.progressWindow = true;
    installer::FileListModel plain, selectable;
    QElapsedTimer timer;
    timer.start();
    if (!installer::FillFileLists(run, nullptr, plain, selectable))
        std::fprintf(stderr, "listing failed\n");
    installer::CreateExtractionLists(run);
    installer::ExtractionRequest request;
    request.folderField = folder;
    request.overwriteMode = installer::OverwriteAll;
    request.selectable = &selectable;
    const int code = installer::ExtractArchive(run, request, dialogs, output);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (code != installer::result::Ok) std::fprintf(stderr, "extraction result %d\n", code);
    return seconds;
}

double unzipExtraction(const QString& package, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    const int code = QProcess::execute("unzip", {"-o", "-q", package, "-d", folder});
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (code != 0) std::fprintf(stderr, "unzip exit %d\n", code);
    return seconds;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 largeMb = args.size() > 1 ? args[1].toLongLong() : 300;
    const int smallFiles = args.size() > 2 ? args[2].toInt() : 3000;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;

    QTemporaryDir scratch;
    QRandomGenerator random(42);
    const QString source = scratch.filePath("src");
    QDir().mkpath(source + "/small");
    writeFile(source + "/large.bin", mixed(random, largeMb << 20));
    for (int i = 0; i < smallFiles; ++i)
        writeFile(QString("%1/small/file%2.txt").arg(source).arg(i),
                  filler(random, 1000 + random.bounded(40000)));
    installer::PackageSpec spec;
    spec.imagePath = INSTALLER_BINARY;
    spec.folder = source;
    spec.outputPath = scratch.filePath("package.bin");
    const QString error = installer::buildPackage(spec);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("package: %.0f MB, 1 member of %lld MB and %d small ones\n",
                QFile(spec.outputPath).size() / 1048576.0, largeMb, smallFiles);

    std::vector<double> ours, theirs;
    for (int round = 0; round < rounds; ++round) {
        const QString a = scratch.filePath(QString("ours%1").arg(round));
        const QString b = scratch.filePath(QString("unzip%1").arg(round));
        ours.push_back(ourExtraction(spec.outputPath, a));
        theirs.push_back(unzipExtraction(spec.outputPath, b));
        QDir(a).removeRecursively();
        QDir(b).removeRecursively();
    }
    std::printf("ExtractArchive: best %.3f s, median %.3f s\n",
                *std::min_element(ours.begin(), ours.end()), median(ours));
    std::printf("unzip -o -q:    best %.3f s, median %.3f s\n",
                *std::min_element(theirs.begin(), theirs.end()), median(theirs));
    return 0;
}
