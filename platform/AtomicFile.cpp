#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

namespace platform {

QString atomicScratchPath(const QString& path) {
    return path + QStringLiteral(".new~");
}

bool writeFileAtomic(const QString& path, const QByteArray& data) {
    FileSystem& fs = fileSystem();
    const QString scratch = atomicScratchPath(path);
    if (fs.writeFile(scratch, data) && fs.keepPermissions(path, scratch) && fs.sync(scratch) &&
        fs.rename(scratch, path))
        return true;
    fs.remove(scratch);
    return false;
}

} // namespace platform
