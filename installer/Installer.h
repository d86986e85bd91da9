#pragma once
// The installer's main line, callable in-process: the program's main() hands it the path of
// its own file and its arguments; the tests hand it a package and scripted services.

#include <QString>
#include <QStringList>
#include <functional>

namespace installer {

class MessageBoxes;
class DesktopOpener;
class PlatformFolders;
class RegistryReader;
struct InstallerRun;

// Everything the installer asks of the desktop, and its main dialog.
struct InstallerServices {
    MessageBoxes* boxes = nullptr;
    DesktopOpener* opener = nullptr;
    PlatformFolders* folders = nullptr;
    RegistryReader* registry = nullptr;
    // Runs the main dialog modally over run.owner and returns its result (0: the run failed
    // or was cancelled). None: the result is 0.
    std::function<int(InstallerRun&)> mainDialog;
    // Where a scripted run (/s, /ss) writes its messages; none: standard error.
    std::function<void(const QString&)> errorOutput;
    // Whether windows can be shown. Without a display every message goes where a scripted
    // run's go; a scripted run installs without its progress window, and any other run ends
    // at once, saying that it needs a display.
    bool hasDisplay = true;
};

// Runs the installer over the package `ownPath` with `arguments` (the words after the program
// name) and returns the process exit code: 1 when the run ended before the main dialog or the
// dialog's result was 0, else 0.
int WinMain(const QString& ownPath, const QStringList& arguments, InstallerServices& services);

// Releases what the run holds: the texts, the options, the link class, and each folder
// %TEMP-UNIQUE% made that is still empty.
void FreeAll(InstallerRun& run);

} // namespace installer
