#include "platform/WorkFolder.h"

#include <QDir>
#include <QTemporaryDir>

namespace platform {

QString privateWorkFolder() {
    // mkdtemp: mode 0700 and a name nobody can claim first. Removed with its contents at exit.
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vantro-XXXXXX"));
    return folder.isValid() ? folder.path() : QString();
}

QString workFolderOr(const QString& folder) {
    return folder.isEmpty() ? privateWorkFolder() : folder;
}

} // namespace platform
