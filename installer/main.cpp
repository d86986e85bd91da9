// The installer program: its package is appended to its own file.
#include "installer/DesktopOpener.h"
#include "installer/Installer.h"
#include "installer/MainDialog.h"
#include "installer/MessageBoxes.h"
#include "installer/SystemFolders.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char** argv) {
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
