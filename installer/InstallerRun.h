#pragma once
// What one run of the installer knows: its services, texts, options, its own file and the
// lists it keeps.

#include "installer/ArchiveListing.h"
#include "installer/InstallerOptions.h"
#include "installer/StringLists.h"
#include "installer/TextStrings.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

namespace installer {

class MessageBoxes;
class DesktopOpener;
class PlatformFolders;
class RegistryReader;

inline const QString kStockPassword = QStringLiteral("STOCK-PW");
constexpr int kTextSize = 256; // titles, folders, paths and passwords

struct InstallerRun {
    MessageBoxes* boxes = nullptr;
    DesktopOpener* opener = nullptr;
    PlatformFolders* folders = nullptr;
    RegistryReader* registry = nullptr;

    TextStrings texts;
    InstallerOptions options;
    // The installer's own file: the package it reads its blocks and archive from.
    QString ownPath;
    // File offset of the option block, set by LocateConfig.
    int64_t optionBlockOffset = 0;
    // File offset of the archive, right after the option block; set by ReadOptionBlock. No
    // member may reach below it.
    int64_t archiveOffset = 0;
    // Run by a script (/s, /ss): every message goes to standard error and nothing waits for
    // an answer.
    bool silent = false;
    // The extraction folder was named by the user (/d), not taken from the package.
    bool folderNamed = false;
    // Tried first on every encrypted member; /p replaces it.
    QString password = kStockPassword;

    StringListRegistry lists;
    // Files deleted when the run ends, last first (0: no list yet).
    int tempFilesList = 0;
    // Folders %TEMP-UNIQUE% created for this run: the first created folders of the run, and
    // removed at its end when nothing was put in them.
    QStringList uniqueFolders;
    // The owner of the dialogs: the background window, or none (the desktop).
    QWidget* owner = nullptr;
    // The archive's directory, read when the main dialog opens.
    ArchiveListing archive;

    // The state of the Extract step, shared with its dialogs, the install log and roll-back.
    struct Extraction {
        QString folder; // ends in "/"
        int createdFilesList = 0;
        int createdFoldersList = 0;
        uint64_t bytesDone = 0;
        bool cancelled = false;
        bool dontAskAgain = false;
        uint8_t overwriteMode = 0;
        QString currentName;
        // The progress dialog's answer (answer::*) and view (0 progress, 1 question).
        int dialogAnswer = 255;
        int dialogMode = 0;
        // What went wrong, one line per member that was asked for and not written.
        QStringList problems;
        // Files a member replaced, renamed aside until the run ends: {target, kept copy}.
        std::vector<std::pair<QString, QString>> kept;
    } extraction;

    // Whether an outside setup engine still has windows open; the wait after the run-after
    // command lasts while it says so. This system has none.
    std::function<bool()> setupEngineBusy = [] { return false; };

    // The clock and locale of the install log.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    QLocale locale = QLocale::system();
};

} // namespace installer
