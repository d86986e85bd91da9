#include "platform/FileSystem.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

// After a write of `size` bytes that failed with `error`: true when its disk had no room for them.
// A short write onto a disk with less room left than it needed counts.
bool outOfRoom(int fd, int error, qint64 size) {
    if (error == ENOSPC || error == EDQUOT) return true;
    struct statvfs info {};
    return ::fstatvfs(fd, &info) == 0 && qint64(info.f_bavail) * qint64(info.f_frsize) < size;
}

// Writes all of `data`; false, with errno set, when the file took less. The pickup writes a few
// files for every message, so these go straight to the system with no stat around them.
bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

int openFile(const QString& path, int flags) {
    int fd;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0666);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Opens `path` (a file or a folder) and calls fsync or syncfs on it.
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
    QByteArray block(kReadBlockBytes, Qt::Uninitialized);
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
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return false;
    const bool written = writeAll(fd, data);
    if (!written && outOfRoom(fd, errno, data.size())) noteDiskFull();
    return ::close(fd) == 0 && written;
}

// Writes `data` at the end of the file open for appending as `fd`, `size` bytes long, and
// closes it. What went in of a failed write is taken out again, so the file never ends in half
// a line.
bool RealFileSystem::appendAndClose(int fd, qint64 size, const QByteArray& data) {
    const bool written = writeAll(fd, data);
    if (!written) {
        if (outOfRoom(fd, errno, data.size())) noteDiskFull();
        (void)::ftruncate(fd, off_t(size));
    }
    return ::close(fd) == 0 && written;
}

bool RealFileSystem::appendFile(const QString& path, const QByteArray& data) {
    const int fd = openFile(path, O_WRONLY | O_CREAT | O_APPEND);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    return appendAndClose(fd, info.st_size, data);
}

bool RealFileSystem::appendWholeLine(const QString& path, const QByteArray& line) {
    const int fd = openFile(path, O_RDWR | O_CREAT | O_APPEND);
    if (fd < 0) return FileSystem::appendWholeLine(path, line); // a file it may only write
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return false;
    }
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) != 1) last = '\n';
    return appendAndClose(fd, info.st_size, last == '\n' || last == '\r' ? line : "\r\n" + line);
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

bool FileSystem::appendWholeLine(const QString& path, const QByteArray& line) {
    if (fileSize(path) > 0) {
        const std::optional<QByteArray> tail = readTail(path, 1);
        if (tail && !tail->endsWith('\n') && !tail->endsWith('\r'))
            return appendFile(path, "\r\n" + line);
    }
    return appendFile(path, line);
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
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0) return std::nullopt;
    std::optional<QByteArray> tail;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        const qint64 from = std::max<qint64>(0, qint64(info.st_size) - count);
        QByteArray bytes(qsizetype(qint64(info.st_size) - from), Qt::Uninitialized);
        const ssize_t got = ::pread(fd, bytes.data(), size_t(bytes.size()), off_t(from));
        if (got >= 0) {
            bytes.truncate(got);
            tail = std::move(bytes);
        }
    }
    ::close(fd);
    return tail;
}

} // namespace platform
