#pragma once
// Everything the program changes on disk goes through this interface, so tests can make any
// write, rename, copy or delete fail on cue (tests run as root: permissions prove nothing).
// Reads go through it too, so a test may also fail a read.
//
// Contract of every method: true on success. On failure nothing is reported beyond the result,
// and the disk is as the real file system leaves it after a failed call of that kind (for
// writeFile: the target may be partly written; callers that must not see that use
// writeFileAtomic of AtomicFile.h).

#include "platform/Service.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Reads the whole file; nullopt when it does not exist or cannot be read.
    virtual std::optional<QByteArray> readFile(const QString& path) = 0;
    // Reads the file a block at a time, handing the blocks to `take` in order, so a long file
    // needs no buffer of its size. False when it does not exist or a read fails; `take` may
    // then have had the blocks before the failure. A block is valid during its call only.
    virtual bool readBlocks(const QString& path,
                            const std::function<void(QByteArrayView block)>& take) = 0;
    // Reads a file that a received message names, so its path is untrusted: only a regular
    // file of at most `maxBytes` bytes. nullopt for anything else (a device, a FIFO, a socket,
    // a folder, a longer file, a missing or unreadable one); opening never waits for a writer.
    virtual std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) = 0;
    // Creates or truncates `path` and writes `data`, flushed to the operating system.
    virtual bool writeFile(const QString& path, const QByteArray& data) = 0;
    // Opens `path` for appending (creating it), writes `data`, flushes and closes. On failure
    // the file is cut back to its former length where it can be: no torn line stays at its end.
    virtual bool appendFile(const QString& path, const QByteArray& data) = 0;
    // Appends `line` (a whole line, its end included) as appendFile does, after ending the
    // file's last line first where a write cut short left it without its end: appending onto a
    // torn line would glue the two and lose both. Made of fileSize, readTail and appendFile;
    // the real file system does it with one open.
    virtual bool appendWholeLine(const QString& path, const QByteArray& line);
    // Atomically replaces `to` with `from` (same folder). On failure both stay as they were.
    virtual bool rename(const QString& from, const QString& to) = 0;
    // Copies `from` over `to` (replacing it), the copy's data synced to the disk once. On
    // failure `to` stays as it was.
    virtual bool copy(const QString& from, const QString& to) = 0;
    // Copies `from` to `to`, flushed to the operating system but not synced, for a caller that
    // syncs several new files together (syncFiles). On failure `to` may be partly written: the
    // caller removes it.
    virtual bool copyUnsynced(const QString& from, const QString& to) = 0;
    // Deletes a file. False when it did not exist or could not be deleted.
    virtual bool remove(const QString& path) = 0;
    // Creates a folder and its missing parents. True when it exists afterwards.
    virtual bool makeFolder(const QString& path) = 0;
    // Removes an empty folder.
    virtual bool removeFolder(const QString& path) = 0;
    // Gives `path` the permission bits of `model`, so a file rewritten through a scratch copy
    // keeps what its owner set (a settings file holding a password made owner-only stays so).
    // True when done, and when `model` does not exist.
    virtual bool keepPermissions(const QString& model, const QString& path) = 0;
    // Makes `path` readable and writable by its owner only (mode 0600), for files that hold
    // passwords.
    virtual bool makeOwnerOnly(const QString& path) = 0;
    // Flushes a file's data to the disk (fsync).
    virtual bool sync(const QString& path) = 0;
    // Flushes everything written so far to the file system that holds `path` (a file or a
    // folder) to the disk, file data and folder entries alike (syncfs): one call in place of a
    // sync of every file a long run wrote.
    virtual bool syncFileSystem(const QString& path) = 0;
    // Starts writing a file's data to the disk and returns without waiting, so a later sync of
    // it waits for less. A hint only: it makes nothing durable, and it never fails on cue.
    virtual void startWriteOut(const QString& path) = 0;
    // Gives the file `from` the second name `to` (a hard link: one content under two names, so
    // deleting either leaves the other whole). False when `to` exists or the file system will
    // not (another file system, no hard links there, too many links): the caller then copies.
    // Nothing is synced: a sync of `to` puts the content and the new name on the disk.
    virtual bool link(const QString& from, const QString& to) = 0;

    // Puts several files on the disk, each with one sync as sync() does it, their write-outs
    // started together first so that the waits overlap: a few small files cost little more than
    // one. False when one of them could not be synced (the others may be on the disk).
    bool syncFiles(const QStringList& paths);

    // Queries: never fail on cue, never change anything.
    virtual bool fileExists(const QString& path) = 0;   // a file, not a folder
    virtual bool folderExists(const QString& path) = 0; // a folder, not a file
    virtual qint64 fileSize(const QString& path) = 0;   // -1 when missing
    // The last `count` bytes of a file (fewer when it is shorter); nullopt when unreadable.
    virtual std::optional<QByteArray> readTail(const QString& path, qint64 count) = 0;
    // The names of the files in a folder, its sub-folders left out, in no set order: a file
    // whose name is listed passes fileExists. None when the folder does not exist.
    virtual QStringList fileNames(const QString& folder) = 0;
    // True when a write or an append failed for want of room on its disk since the last call,
    // which starts afresh: asked after a failure, it tells a full disk from other failures
    // (the room may be back by then, once the caller removed what it had half written).
    virtual bool diskFullSinceAsked() = 0;
};

// The real file system.
class RealFileSystem : public FileSystem {
public:
    // The blocks readBlocks hands on, the last excepted. Small enough to be taken from memory
    // the program already holds: a pickup reads the Mail In index twice, and a buffer of fresh
    // memory costs a fault of each of its pages every time.
    static constexpr qsizetype kReadBlockBytes = 64 * 1024;

    std::optional<QByteArray> readFile(const QString& path) override;
    bool readBlocks(const QString& path,
                    const std::function<void(QByteArrayView block)>& take) override;
    std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) override;
    bool writeFile(const QString& path, const QByteArray& data) override;
    bool appendFile(const QString& path, const QByteArray& data) override;
    bool appendWholeLine(const QString& path, const QByteArray& line) override;
    bool rename(const QString& from, const QString& to) override;
    bool copy(const QString& from, const QString& to) override;
    bool copyUnsynced(const QString& from, const QString& to) override;
    bool remove(const QString& path) override;
    bool makeFolder(const QString& path) override;
    bool removeFolder(const QString& path) override;
    bool keepPermissions(const QString& model, const QString& path) override;
    bool makeOwnerOnly(const QString& path) override;
    bool sync(const QString& path) override;
    bool syncFileSystem(const QString& path) override;
    void startWriteOut(const QString& path) override;
    bool link(const QString& from, const QString& to) override;
    bool fileExists(const QString& path) override;
    bool folderExists(const QString& path) override;
    qint64 fileSize(const QString& path) override;
    std::optional<QByteArray> readTail(const QString& path, qint64 count) override;
    QStringList fileNames(const QString& folder) override;
    bool diskFullSinceAsked() override;

protected:
    void noteDiskFull() { diskFull_ = true; }

private:
    bool appendAndClose(int fd, qint64 size, const QByteArray& data);

    bool diskFull_ = false;
};

inline FileSystem& fileSystem() {
    return service<FileSystem>();
}

} // namespace platform
