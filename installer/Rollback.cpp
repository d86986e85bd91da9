#include "installer/Rollback.h"

#include "installer/InstallerRun.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace installer {

namespace {

// The folder of `path` below the extraction folder `root`, opened without following any link
// on the way; -1 when `path` is not below `root` or a folder on the way is not a real folder.
// `name` receives the last component.
int openParentBelow(const QString& root, const QString& path, QByteArray& name) {
    if (root.isEmpty() || !path.startsWith(root) || path.size() <= root.size()) return -1;
    const QStringList parts = path.mid(root.size()).split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")) ||
        parts.contains(QStringLiteral(".")))
        return -1;
    int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next = ::openat(fd, QFile::encodeName(parts[i]).constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        ::close(fd);
        fd = next;
    }
    name = QFile::encodeName(parts.back());
    return fd;
}

void removeBelow(const QString& root, const QString& path, int flags) {
    QByteArray name;
    const int fd = openParentBelow(root, path, name);
    if (fd < 0) return;
    ::unlinkat(fd, name.constData(), flags);
    ::close(fd);
}

void restore(const QString& root, const QString& target, const QString& kept) {
    QByteArray name, keptName;
    const int fd = openParentBelow(root, target, name);
    const int keptFd = openParentBelow(root, kept, keptName);
    if (fd >= 0 && keptFd >= 0) ::renameat(keptFd, keptName.constData(), fd, name.constData());
    if (fd >= 0) ::close(fd);
    if (keptFd >= 0) ::close(keptFd);
}

// A folder the run made at or above the extraction folder: removed when it is a real, empty
// folder (rmdir never follows a link).
void removeFolder(const QString& root, const QString& folder) {
    QString path = folder;
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if ((path + u'/').startsWith(root) && path.size() + 1 > root.size()) {
        removeBelow(root, path, AT_REMOVEDIR);
        return;
    }
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode)) ::rmdir(name.constData());
}

} // namespace

bool RollBackExtraction(InstallerRun& run) {
    const auto& x = run.extraction;
    const std::vector<QString> files = run.lists.entries(x.createdFilesList);
    for (const QString& file : files)
        removeBelow(x.folder, file, 0);
    for (const auto& [target, kept] : x.kept)
        restore(x.folder, target, kept);
    run.extraction.kept.clear();
    RemoveEmptyFolders(run);
    return true;
}

void RemoveEmptyFolders(InstallerRun& run) {
    const auto& x = run.extraction;
    const std::vector<QString> folders = run.lists.entries(x.createdFoldersList);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        removeFolder(x.folder, *it);
}

void DropKeptFiles(InstallerRun& run) {
    for (const auto& pair : run.extraction.kept)
        removeBelow(run.extraction.folder, pair.second, 0);
    run.extraction.kept.clear();
}

} // namespace installer
