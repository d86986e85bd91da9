// The installer program: its package is appended to its own file.
#include "installer/CommandLine.h"
#include "installer/DesktopOpener.h"
#include "installer/Installer.h"
#include "installer/MainDialog.h"
#include "installer/MessageBoxes.h"
#include "installer/PlatformChoice.h"
#include "installer/SystemFolders.h"

#include <QFileInfo>

// The addresses stored in services belong to locals of this function, which stay alive until
// WinMain has returned. WinMain's result becomes the exit code of the process.
int main(int argc, char** argv) {
    QStringList arguments;
    // Converted by hand because ScriptedRunOf needs the arguments before the application object
    // exists, and app->arguments() can be read only afterwards. Counting from 1 leaves out the
    // program name.
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    bool hasDisplay = true;
    const std::unique_ptr<QApplication> app =
        installer::OpenApplication(argc, argv, installer::ScriptedRunOf(arguments), hasDisplay);
    installer::QtMessageBoxes boxes;
    installer::XdgOpener opener;
    installer::SystemFolders folders;
    installer::SystemRegistry registry;
    installer::InstallerServices services;
    services.boxes = &boxes;
    services.opener = &opener;
    services.folders = &folders;
    services.registry = &registry;
    services.hasDisplay = hasDisplay;
    services.mainDialog = [](installer::InstallerRun& run) {
        return installer::RunMainDialog(run);
    };
    // The link leads to the running executable, which is the file that carries the package;
    // argv[0] may be relative or a bare name found through PATH.
    const QString ownPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return installer::WinMain(ownPath, app->arguments().mid(1), services);
}
