#pragma once
// An exclusive lock on a file, held by this process until unlock() or its end, however it ends:
// the kernel drops the lock with the process (flock on a descriptor of our own, not inherited
// by programs the process starts). Another process, or another FileLock of this process on the
// same file, finds it held.
//
// The lock file holds no data: it is created empty when missing and never written, so it does
// not go through the file-system seam.

#include <QString>

namespace platform {

class FileLock {
public:
    enum class Result {
        Taken,  // this lock holds the file now
        Held,   // someone else holds it
        Failed, // the file could not be opened or locked (missing folder, not a file, ...)
    };

    FileLock() = default;
    ~FileLock() { unlock(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Tries to take the lock on `path` without waiting. A lock this object held before, on any
    // file, is let go first, whatever the result.
    Result tryLock(const QString& path);
    // Lets the lock go; nothing when none is held.
    void unlock();
    bool held() const { return descriptor_ >= 0; }
    QString path() const { return path_; }

private:
    int descriptor_ = -1;
    QString path_;
};

} // namespace platform
