// The installer program: its package is appended to its own file.
#include "installer/CommandLine.h"
#include "installer/DesktopOpener.h"
#include "installer/Installer.h"
#include "installer/MainDialog.h"
#include "installer/MessageBoxes.h"
#include "installer/SystemFolders.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // A run that shows no window needs no display, and loads no fonts it would never draw.
    if (installer::ScriptedRunOf(arguments) == installer::ScriptedRun::NoWindow)
        qputenv("QT_QPA_PLATFORM", "minimal");
    QApplication app(argc, argv);
    installer::QtMessageBoxes boxes;
    installer::XdgOpener opener;
    installer::SystemFolders folders;
    installer::SystemRegistry registry;
    installer::InstallerServices services;
    services.boxes = &boxes;
    services.opener = &opener;
    services.folders = &folders;
    services.registry = &registry;
    services.mainDialog = [](installer::InstallerRun& run) {
        return installer::RunMainDialog(run);
    };
    const QString ownPath = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return installer::WinMain(ownPath, app.arguments().mid(1), services);
}
