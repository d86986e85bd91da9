#pragma once
// The installer's main line, callable in-process: the program's main() hands it the path of
// its own file and its arguments; the tests hand it a package and scripted services.

#include <QString>
#include <QStringList>

namespace installer {

class MessageBoxes;
class DesktopOpener;

// Everything the installer asks of the desktop.
struct InstallerServices {
    MessageBoxes* boxes = nullptr;
    DesktopOpener* opener = nullptr;
};

// Runs the installer over the package `ownPath` with `arguments` (the words after the program
// name) and returns the process exit code.
int WinMain(const QString& ownPath, const QStringList& arguments, InstallerServices& services);

} // namespace installer
