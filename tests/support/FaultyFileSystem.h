#pragma once
// The real file system, with chosen operations made to fail on cue.
// Install it with platform::ScopedService<platform::FileSystem>.

#include "platform/FileSystem.h"

#include <QList>

namespace testing_support {

enum class FsOp { Read, Write, Append, Rename, Copy, Link, Remove, MakeFolder, RemoveFolder, Sync };

class FaultyFileSystem : public platform::RealFileSystem {
public:
    // Makes operations of kind `op` fail whose path (or either path of a rename or copy) contains
    // `pathPart`. `times` < 0: every time; otherwise that many times. `diskFull`: the failure is
    // one of a full disk (ENOSPC), as diskFullSinceAsked reports.
    void failOn(FsOp op, const QString& pathPart = {}, int times = -1, bool diskFull = false);
    void clearFailures() { rules_.clear(); }
    // How many operations failed on cue so far.
    int failures() const { return failed_; }

    std::optional<QByteArray> readFile(const QString& path) override;
    // Fails on cue as a Read, before any block.
    bool readBlocks(const QString& path,
                    const std::function<void(QByteArrayView block)>& take) override;
    bool writeFile(const QString& path, const QByteArray& data) override;
    bool appendFile(const QString& path, const QByteArray& data) override;
    // Through appendFile, so it fails on cue as an Append.
    bool appendWholeLine(const QString& path, const QByteArray& line) override {
        return FileSystem::appendWholeLine(path, line);
    }
    bool rename(const QString& from, const QString& to) override;
    bool copy(const QString& from, const QString& to) override;
    // Fails on cue as a Copy.
    bool copyUnsynced(const QString& from, const QString& to) override;
    // Fails on cue as a file system without hard links does: nothing made.
    bool link(const QString& from, const QString& to) override;
    bool remove(const QString& path) override;
    bool makeFolder(const QString& path) override;
    bool removeFolder(const QString& path) override;
    bool sync(const QString& path) override;
    // Fails on cue as a Sync.
    bool syncFileSystem(const QString& path) override;

private:
    struct Rule {
        FsOp op;
        QString pathPart;
        int times;
        bool diskFull;
    };
    bool shouldFail(FsOp op, const QString& path, const QString& other = {});

    QList<Rule> rules_;
    int failed_ = 0;
};

} // namespace testing_support
