/*
 * Puts a check in front of each file operation defined here: the operation asks shouldFail, which
 * searches the rules queued by failOn, and goes on to the real file system only when no rule
 * matches. A matched call returns its failure value without calling the real operation. The rules
 * and the failure count are shared by all the operations, so the order of calls decides which of
 * them uses up a limited rule.
 */
#include "tests/support/FaultyFileSystem.h"

namespace testing_support {

void FaultyFileSystem::failOn(FsOp op, const QString& pathPart, int times, bool diskFull) {
    rules_.append({op, pathPart, times, diskFull});
}

bool FaultyFileSystem::shouldFail(FsOp op, const QString& path, const QString& other) {
    // The first match in the order added wins, and only its count drops. With `times` 2, two
    // matching calls fail; the third passes on to later rules, then to the real operation.
    for (Rule& rule : rules_) {
        if (rule.op != op || rule.times == 0) continue;
        if (!rule.pathPart.isEmpty() && !path.contains(rule.pathPart) &&
            !(other.size() && other.contains(rule.pathPart)))
            continue;
        // A negative count is left alone, so it never reaches the 0 that marks a rule as spent.
        if (rule.times > 0) --rule.times;
        ++failed_;
        if (rule.diskFull) noteDiskFull();
        return true;
    }
    return false;
}

std::optional<QByteArray> FaultyFileSystem::readFile(const QString& path) {
    if (shouldFail(FsOp::Read, path)) return std::nullopt;
    // The qualified call bypasses virtual dispatch, which would come back to this override.
    return RealFileSystem::readFile(path);
}

bool FaultyFileSystem::readBlocks(const QString& path,
                                  const std::function<void(QByteArrayView block)>& take) {
    if (shouldFail(FsOp::Read, path)) return false;
    return RealFileSystem::readBlocks(path, take);
}

bool FaultyFileSystem::writeFile(const QString& path, const QByteArray& data) {
    return !shouldFail(FsOp::Write, path) && RealFileSystem::writeFile(path, data);
}

bool FaultyFileSystem::appendFile(const QString& path, const QByteArray& data) {
    return !shouldFail(FsOp::Append, path) && RealFileSystem::appendFile(path, data);
}

bool FaultyFileSystem::rename(const QString& from, const QString& to) {
    return !shouldFail(FsOp::Rename, from, to) && RealFileSystem::rename(from, to);
}

bool FaultyFileSystem::copy(const QString& from, const QString& to) {
    return !shouldFail(FsOp::Copy, from, to) && RealFileSystem::copy(from, to);
}

bool FaultyFileSystem::copyUnsynced(const QString& from, const QString& to) {
    return !shouldFail(FsOp::Copy, from, to) && RealFileSystem::copyUnsynced(from, to);
}

bool FaultyFileSystem::link(const QString& from, const QString& to) {
    return !shouldFail(FsOp::Link, from, to) && RealFileSystem::link(from, to);
}

bool FaultyFileSystem::remove(const QString& path) {
    return !shouldFail(FsOp::Remove, path) && RealFileSystem::remove(path);
}

bool FaultyFileSystem::makeFolder(const QString& path) {
    return !shouldFail(FsOp::MakeFolder, path) && RealFileSystem::makeFolder(path);
}

bool FaultyFileSystem::removeFolder(const QString& path) {
    return !shouldFail(FsOp::RemoveFolder, path) && RealFileSystem::removeFolder(path);
}

bool FaultyFileSystem::sync(const QString& path) {
    return !shouldFail(FsOp::Sync, path) && RealFileSystem::sync(path);
}

bool FaultyFileSystem::syncFileSystem(const QString& path) {
    return !shouldFail(FsOp::Sync, path) && RealFileSystem::syncFileSystem(path);
}

} // namespace testing_support
