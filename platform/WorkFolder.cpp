#include "platform/WorkFolder.h"

#include "platform/FileSystem.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <limits>

namespace platform {

QString privateWorkFolder() {
    // mkdtemp: mode 0700 and a name nobody can claim first. Removed with its contents at exit.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vantro-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

QString workFolderOr(const QString& folder) {
    return folder.isEmpty() ? privateWorkFolder() : folder;
}

namespace {

// A process of that id exists (one of another user's counts: its files are not ours to judge).
bool processAlive(qint64 pid) {
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
           (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// The process id in a work name of the given pattern; 0 when the name is not one.
qint64 ownerOf(const QString& name, const QRegularExpression& pattern) {
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toLongLong() : 0;
}

} // namespace

void removeLeftoverWorkFiles(const QString& folder) {
    static const QRegularExpression partsFolder(QStringLiteral("^html(\\d{1,10})_\\d+$"));
    static const QRegularExpression workFile(QStringLiteral("^pop3_(\\d{1,10})_\\d+\\.eml$"));
    FileSystem& fs = fileSystem();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const qint64 pid = ownerOf(name, partsFolder);
        if (pid == 0 || processAlive(pid)) continue;
        const QString path = dir.filePath(name);
        for (const QString& file : fs.fileNames(path))
            fs.remove(path + u'/' + file);
        fs.removeFolder(path);
    }
    for (const QString& name : fs.fileNames(folder)) {
        const qint64 pid = ownerOf(name, workFile);
        if (pid != 0 && !processAlive(pid)) fs.remove(dir.filePath(name));
    }
}

} // namespace platform
