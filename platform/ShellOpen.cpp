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

class DesktopShellOpen : public ShellOpen {
public:
    int open(const QString& folder, const QString& file) override {
        const QString path = QDir(folder).absoluteFilePath(file);
        const QFileInfo info(path);
        if (!info.exists()) return QFileInfo(info.path()).isDir() ? kFileNotFound : kPathNotFound;
        if (!info.isReadable()) return kAccessDenied;
        const QString workDir = QFileInfo(folder).isDir() ? folder : info.path();
        return QProcess::startDetached(QStringLiteral("xdg-open"), {path}, workDir)
                   ? kOpened
                   : kNoAssociation;
    }
};

} // namespace

template <>
ShellOpen& defaultService<ShellOpen>() {
    static DesktopShellOpen real;
    return real;
}

} // namespace platform
