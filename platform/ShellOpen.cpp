#include "platform/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {
constexpr int kOpened = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;
} // namespace

int DesktopShellOpen::open(const QString& folder, const QString& file) {
    // A full path never starts with "-", so the opener cannot take the name for an option.
    const QString path = QDir(folder).absoluteFilePath(file);
    const QFileInfo info(path);
    if (!info.exists()) return QFileInfo(info.path()).isDir() ? kFileNotFound : kPathNotFound;
    if (!info.isReadable()) return kAccessDenied;
    const QString workDir = QFileInfo(folder).isDir() ? folder : info.path();
    return QProcess::startDetached(program_, {path}, workDir) ? kOpened : kNoAssociation;
}

template <>
ShellOpen& defaultService<ShellOpen>() {
    static DesktopShellOpen real;
    return real;
}

} // namespace platform
