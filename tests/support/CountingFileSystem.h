#pragma once
// The real file system, keeping the order of what was written and synced, by the file it ends
// in: a write or sync of a whole-file writer's scratch copy counts for its target. Install it
// with platform::ScopedService<FileSystem>.

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"

#include <QList>

namespace testing_support {

class CountingFileSystem : public platform::RealFileSystem {
public:
    enum Kind { Write, Link, Sync, SyncAll, Append };
    struct Event {
        Kind kind;
        QString path;
    };

    bool writeFile(const QString& path, const QByteArray& data) override {
        record(Write, path);
        return RealFileSystem::writeFile(path, data);
    }
    bool appendFile(const QString& path, const QByteArray& data) override {
        record(Append, path);
        return RealFileSystem::appendFile(path, data);
    }
    // Through appendFile, so a line appended is seen as appends are.
    bool appendWholeLine(const QString& path, const QByteArray& line) override {
        return FileSystem::appendWholeLine(path, line);
    }
    // A copy writes its target; its sync is counted as it is made.
    bool copy(const QString& from, const QString& to) override {
        record(Write, to);
        return RealFileSystem::copy(from, to);
    }
    bool copyUnsynced(const QString& from, const QString& to) override {
        record(Write, to);
        return RealFileSystem::copyUnsynced(from, to);
    }
    // A link makes its target as a write does, with no bytes written.
    bool link(const QString& from, const QString& to) override {
        record(Link, to);
        return RealFileSystem::link(from, to);
    }
    bool sync(const QString& path) override {
        record(Sync, path);
        return RealFileSystem::sync(path);
    }
    bool syncFileSystem(const QString& path) override {
        record(SyncAll, path);
        return RealFileSystem::syncFileSystem(path);
    }

    int count(Kind kind, const QString& path) const {
        int n = 0;
        for (const Event& e : events)
            n += e.kind == kind && e.path == path;
        return n;
    }
    // The position of the first event of `kind` on `path` after position `from`; -1 when none.
    qsizetype first(Kind kind, const QString& path, qsizetype from = -1) const {
        for (qsizetype i = from + 1; i < events.size(); ++i)
            if (events[i].kind == kind && events[i].path == path) return i;
        return -1;
    }
    // The first sync after position `from` that puts `path` on the disk: its own, or one of
    // the whole file system; -1 when none.
    qsizetype syncOf(const QString& path, qsizetype from) const {
        for (qsizetype i = from + 1; i < events.size(); ++i)
            if (events[i].kind == SyncAll || (events[i].kind == Sync && events[i].path == path))
                return i;
        return -1;
    }

    QList<Event> events;

private:
    void record(Kind kind, const QString& path) {
        const QString scratchEnd = platform::atomicScratchPath(QString());
        events.append({kind, path.endsWith(scratchEnd) ? path.chopped(scratchEnd.size()) : path});
    }
};

} // namespace testing_support
