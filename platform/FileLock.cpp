/*
 * Takes a flock without waiting, on a descriptor that stays open as long as the lock is held and
 * itself marks it as held.
 */
#include "platform/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

FileLock::Result FileLock::tryLock(const QString& path) {
    unlock();
    const QByteArray native = QFile::encodeName(path);
    const int descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return Result::Failed;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close, which may overwrite errno: only EWOULDBLOCK means that someone else
        // holds the lock.
        const int error = errno;
        ::close(descriptor);
        return error == EWOULDBLOCK ? Result::Held : Result::Failed;
    }
    descriptor_ = descriptor;
    path_ = path;
    return Result::Taken;
}

void FileLock::unlock() {
    if (descriptor_ < 0) return;
    ::flock(descriptor_, LOCK_UN);
    ::close(descriptor_);
    descriptor_ = -1;
    path_.clear();
}

} // namespace platform
