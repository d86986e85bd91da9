/*
 * Lists the folder once by pattern, then turns each name found into a full path and removes it
 * through the platform's file system.
 */
#include "core/ComposerCopies.h"

#include "core/ProgramFolder.h"
#include "platform/FileSystem.h"

#include <QDir>

namespace core {

QStringList ComposerCopyPatterns() {
    return {QStringLiteral("temp*.htm"), QStringLiteral("temp*.txt")};
}

void DeleteComposerCopies() {
    const QDir folder(programFolder());
    const QStringList names = folder.entryList(ComposerCopyPatterns(), QDir::Files | QDir::System);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        // A file that vanished after the listing is passed over.
        if (platform::fileSystem().fileExists(path)) platform::fileSystem().remove(path);
    }
}

} // namespace core
