#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

namespace platform {

QString atomicScratchPath(const QString& path) {
    return path + QStringLiteral(".new~");
}

namespace {

// Writes the scratch file with the mode it must have. A private file gets its mode while it is
// still empty, so its data is never readable by others, not even for a moment.
bool writeScratch(FileSystem& fs, const QString& path, const QString& scratch,
                  const QByteArray& data, NewFileMode mode) {
    if (mode == NewFileMode::OwnerOnly && !fs.fileExists(path))
        return fs.writeFile(scratch, QByteArray()) && fs.makeOwnerOnly(scratch) &&
               fs.writeFile(scratch, data);
    return fs.writeFile(scratch, data) && fs.keepPermissions(path, scratch);
}

} // namespace

bool writeFileAtomic(const QString& path, const QByteArray& data, NewFileMode mode) {
    FileSystem& fs = fileSystem();
    const QString scratch = atomicScratchPath(path);
    if (writeScratch(fs, path, scratch, data, mode) && fs.sync(scratch) && fs.rename(scratch, path))
        return true;
    fs.remove(scratch);
    return false;
}

} // namespace platform
