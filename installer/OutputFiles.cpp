/*
 * Creates, fills and finishes files through handles: create opens one under a random name in the
 * target's folder, write appends to it, and commit or discard ends it. A handle is an index into
 * open_, where an fd of -1 marks an entry already ended, so a late write or commit gives Failed
 * and a late discard does nothing. keepAside and makeFolder work by path and need no handle.
 */
#include "installer/OutputFiles.h"

#include "installer/PathUtils.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace installer {

namespace {

OutputFiles::Status statusOf(int error) {
    if (error == ENAMETOOLONG) return OutputFiles::Status::NameTooLong;
    return error == ENOSPC || error == EDQUOT ? OutputFiles::Status::DiskFull
                                              : OutputFiles::Status::Failed;
}

} // namespace

uint32_t CurrentUmask() {
    // umask can only be read by setting it: put it straight back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return uint32_t(mask);
}

DiskOutputFiles::~DiskOutputFiles() {
    for (int handle = 0; handle < int(open_.size()); ++handle)
        if (open_[size_t(handle)].fd >= 0) discard(handle);
}

// Empties the slot but leaves it in place: erasing it would shift the index that later handles
// stand for.
DiskOutputFiles::Open DiskOutputFiles::take(int handle) {
    if (handle < 0 || handle >= int(open_.size())) return {};
    Open file = open_[size_t(handle)];
    open_[size_t(handle)] = Open();
    return file;
}

int DiskOutputFiles::create(const QString& target, uint32_t mode, Status& status) {
    const QByteArray prefix =
        QFile::encodeName(target.left(target.lastIndexOf(u'/') + 1)) + QByteArrayLiteral(".sfx-");
    mode &= 0777;
    // A new name each try: O_EXCL never opens a file or link that was there.
    for (int tries = 0; tries < 100; ++tries) {
        // The shift leaves 40 random bits, at most 8 digits in base 36.
        const QByteArray path =
            prefix + QByteArray::number(QRandomGenerator::global()->generate64() >> 24, 36);
        const int fd = ::open(path.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
        if (fd >= 0) {
            status = Status::Ok;
            // open has already applied the umask: 0666 under 022 is recorded as 0644, so a commit
            // with 0644 needs no fchmod and one with 0666 does.
            open_.push_back({fd, path, mode & ~umask_});
            return int(open_.size()) - 1;
        }
        if (errno != EEXIST) break;
    }
    status = statusOf(errno);
    return -1;
}

OutputFiles::Status DiskOutputFiles::write(int handle, const char* data, size_t size) {
    if (handle < 0 || handle >= int(open_.size()) || open_[size_t(handle)].fd < 0)
        return Status::Failed;
    const int fd = open_[size_t(handle)].fd;
    // One call may take only part of the data, so the loop goes on from where it stopped; a call
    // that takes nothing counts as a full disk.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return statusOf(n < 0 ? errno : ENOSPC);
        data += n;
        size -= size_t(n);
    }
    return Status::Ok;
}

OutputFiles::Status DiskOutputFiles::commit(int handle, const QString& target, uint32_t mode,
                                            int64_t mtime) {
    const Open file = take(handle);
    if (file.fd < 0) return Status::Failed;
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    const bool moded = (mode & 0777) == file.mode || ::fchmod(file.fd, mode_t(mode & 0777)) == 0;
    // The times are set after the last write, which would move them again.
    const bool written = moded && ::futimens(file.fd, times) == 0;
    // Kept now because close, which runs even after a failure, may change errno.
    const int error = written ? 0 : errno;
    const bool closed = ::close(file.fd) == 0;
    const QByteArray& from = file.path;
    if (written && closed && ::rename(from.constData(), QFile::encodeName(target).constData()) == 0)
        return Status::Ok;
    const int failure = error ? error : errno;
    ::unlink(from.constData());
    return statusOf(failure);
}

void DiskOutputFiles::discard(int handle) {
    const Open file = take(handle);
    if (file.fd < 0) return;
    ::close(file.fd);
    ::unlink(file.path.constData());
}

OutputFiles::Status DiskOutputFiles::keepAside(const QString& target, QString& kept) {
    const QString folder = target.left(target.lastIndexOf(u'/') + 1);
    QByteArray pattern = QFile::encodeName(folder + QStringLiteral(".sfx-old-XXXXXX"));
    // The empty file mkstemp makes claims a free name; the rename below then replaces only that
    // file.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return statusOf(errno);
    ::close(fd);
    if (::rename(QFile::encodeName(target).constData(), pattern.constData()) != 0) {
        const int error = errno;
        ::unlink(pattern.constData());
        return statusOf(error);
    }
    kept = QFile::decodeName(pattern);
    return Status::Ok;
}

bool DiskOutputFiles::makeFolder(const QString& path) {
    // Unqualified, the name would find this member and call itself without end.
    return installer::makeFolder(path);
}

} // namespace installer
