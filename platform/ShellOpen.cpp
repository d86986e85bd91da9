#include "platform/ShellOpen.h"

#include "platform/StartedProgramEnvironment.h"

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
constexpr int kOpenerFoundNoProgram = 3;
} // namespace

int DesktopShellOpen::open(const QString& folder, const QString& file,
                           std::function<void()> noProgram) {
    // A full path never starts with "-", so the opener cannot take the name for an option.
    const QString path = QDir(folder).absoluteFilePath(file);
    const QFileInfo info(path);
    if (!info.exists()) return QFileInfo(info.path()).isDir() ? kFileNotFound : kPathNotFound;
    if (!info.isReadable()) return kAccessDenied;
    // Not detached: its exit code is the only word on whether a program was found. The opener
    // may wait for the program it started; the process object goes when the opener ends and
    // is left running, not killed, when this program ends first.
    auto* opener = new QProcess;
    opener->setProgram(program_);
    opener->setArguments({path});
    opener->setWorkingDirectory(QFileInfo(folder).isDir() ? folder : info.path());
    opener->setProcessEnvironment(startedProgramEnvironment());
    QObject::connect(
        opener, &QProcess::finished, opener,
        [opener, noProgram = std::move(noProgram)](int code, QProcess::ExitStatus how) {
            if (how == QProcess::NormalExit && code == kOpenerFoundNoProgram && noProgram)
                noProgram();
            opener->deleteLater();
        });
    opener->start();
    if (opener->waitForStarted()) return kOpened;
    delete opener;
    return kNoAssociation;
}

template <>
ShellOpen& defaultService<ShellOpen>() {
    static DesktopShellOpen real;
    return real;
}

} // namespace platform
