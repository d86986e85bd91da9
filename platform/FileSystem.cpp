#include "platform/FileSystem.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// Opens `path` (a file or a folder) and calls fsync or syncfs on it.
// After a failed write of `size` bytes: true when its disk had no room for them. A short write
// (which Qt does not report as ENOSPC) onto a disk with less room left than it needed counts.
bool outOfRoom(const QFile& file, qint64 size) {
    if (file.error() == QFileDevice::ResourceError) return true;
    struct statvfs info {};
    return ::fstatvfs(file.handle(), &info) == 0 &&
           qint64(info.f_bavail) * qint64(info.f_frsize) < size;
}

bool syncThrough(const QString& path, int (*syncCall)(int)) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = syncCall(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

template <>
FileSystem& defaultService<FileSystem>() {
    static RealFileSystem real;
    return real;
}

std::optional<QByteArray> RealFileSystem::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool RealFileSystem::readBlocks(const QString& path,
                                const std::function<void(QByteArrayView block)>& take) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QByteArray block(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) return false;
        if (got == 0) return true;
        take(QByteArrayView(block.constData(), got));
    }
}

std::optional<QByteArray> RealFileSystem::readRegularFile(const QString& path, qint64 maxBytes) {
    // Non-blocking, so a FIFO cannot hold the open; the type is judged on what was opened, so a
    // file swapped for something else between a look and the open is judged as what it is.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        // One byte more than allowed is asked for: a file that grew since fstat is refused too.
        QByteArray data(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qsizetype got = 0;
        ssize_t n = 0;
        while (got < data.size() && (n = ::read(fd, data.data() + got, data.size() - got)) > 0)
            got += n;
        if (n >= 0 && got <= maxBytes) {
            data.truncate(got);
            bytes = std::move(data);
        }
    }
    ::close(fd);
    return bytes;
}

bool RealFileSystem::writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const bool written = file.write(data) == data.size();
    if (file.flush() && written) return true;
    if (outOfRoom(file, data.size())) noteDiskFull();
    return false;
}

bool RealFileSystem::appendFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const qint64 before = file.size();
    const bool written = file.write(data) == data.size();
    if (file.flush() && written) return true;
    if (outOfRoom(file, data.size())) noteDiskFull();
    file.resize(before);
    return false;
}

bool RealFileSystem::rename(const QString& from, const QString& to) {
    // rename(2) replaces the target atomically; QFile::rename refuses an existing target.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

namespace {

// The bytes of the regular file `from` into a new `to` (created or truncated), flushed to the
// operating system; false when a read, the open or a write fails (`to` may then be partly
// written).
bool copyBytes(const QString& from, const QString& to) {
    QFile source(from);
    if (!QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly)) return false;
    QFile target(to);
    bool ok = target.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray block(256 * 1024, Qt::Uninitialized);
    while (ok) {
        const qint64 got = source.read(block.data(), block.size());
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = target.write(block.constData(), got) == got;
    }
    return ok && target.flush();
}

} // namespace

bool RealFileSystem::copy(const QString& from, const QString& to) {
    // Copied beside the target, synced once and renamed over it, as a whole-file write is: a copy
    // cut short (a full disk, an abrupt end) leaves the old target, never a part of the new.
    const QString scratch = atomicScratchPath(to);
    if (copyBytes(from, scratch) && sync(scratch) && rename(scratch, to)) return true;
    QFile::remove(scratch);
    return false;
}

bool RealFileSystem::copyUnsynced(const QString& from, const QString& to) {
    return copyBytes(from, to);
}

bool RealFileSystem::remove(const QString& path) {
    return QFileInfo(path).isFile() && QFile::remove(path);
}

bool RealFileSystem::makeFolder(const QString& path) {
    // Most calls find the folder there: a stat, not a mkdir that fails with EEXIST.
    return folderExists(path) || QDir().mkpath(path);
}

bool RealFileSystem::removeFolder(const QString& path) {
    return QDir().rmdir(path);
}

bool RealFileSystem::keepPermissions(const QString& model, const QString& path) {
    const QFileInfo info(model);
    if (!info.exists()) return true;
    return QFile::setPermissions(path, info.permissions());
}

bool RealFileSystem::makeOwnerOnly(const QString& path) {
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

bool RealFileSystem::sync(const QString& path) {
    return syncThrough(path, ::fsync);
}

bool RealFileSystem::syncFileSystem(const QString& path) {
    return syncThrough(path, ::syncfs);
}

void RealFileSystem::startWriteOut(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
}

bool RealFileSystem::link(const QString& from, const QString& to) {
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool FileSystem::syncFiles(const QStringList& paths) {
    for (const QString& path : paths)
        startWriteOut(path);
    for (const QString& path : paths)
        if (!sync(path)) return false;
    return true;
}

bool RealFileSystem::fileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

bool RealFileSystem::folderExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QStringList RealFileSystem::fileNames(const QString& folder) {
    QStringList names;
    if (folder.isEmpty()) return names;
    // Unsorted: a mailbox folder may hold hundreds of thousands of files.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System);
    while (files.hasNext()) {
        files.next();
        names.append(files.fileName());
    }
    return names;
}

qint64 RealFileSystem::fileSize(const QString& path) {
    QFileInfo info(path);
    return info.isFile() ? info.size() : -1;
}

bool RealFileSystem::diskFullSinceAsked() {
    return std::exchange(diskFull_, false);
}

std::optional<QByteArray> RealFileSystem::readTail(const QString& path, qint64 count) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = file.size();
    if (size > count && !file.seek(size - count)) return std::nullopt;
    return file.read(count);
}

} // namespace platform
