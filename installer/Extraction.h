#pragma once
// The Extract step: writes the selected members of the archive into the extraction folder,
// asking about existing files and passwords through the extraction dialogs, and records every
// file and folder it made.

#include <QString>
#include <cstdint>

class QIODevice;
class QWidget;

namespace installer {

struct InstallerRun;
class ExtractionDialogs;
class FileListModel;
class OutputFiles;

// The engine's result codes.
namespace result {
constexpr int Ok = 0, Warning = 1, BadArchive = 2, NotFound = 9, DiskFull = 50, UnexpectedEnd = 51,
              UserAbort = 80, BadPassword = 82, Cancelled = 221;
// The folder could not be made; its box has been shown.
constexpr int FolderRefused = -1;
} // namespace result

constexpr int kProgressRange = 50000;

// What the main dialog holds when Extract is pressed.
struct ExtractionRequest {
    QWidget* dialog = nullptr; // owner of the progress dialog and of the folder box
    QString folderField;
    bool folderNamed = false;            // by the user (/d or the folder field), not the package
    uint8_t overwriteMode = 0;           // from the radio buttons
    FileListModel* selectable = nullptr; // list 301: the selection; written members leave it
};

// The created-folders and created-files lists of the run (in that order); the folders that
// %TEMP-UNIQUE% made come first in the created-folders list.
void CreateExtractionLists(InstallerRun& run);

// Extracts run.archive (read by FillFileLists) from run.ownPath and returns the result code:
// result::Ok also when nothing was selected; result::Cancelled after Cancel.
int ExtractArchive(InstallerRun& run, const ExtractionRequest& request, ExtractionDialogs& dialogs,
                   OutputFiles& output);
// The same over `package`, open for reading and holding the archive run.archive describes.
int ExtractArchive(InstallerRun& run, const ExtractionRequest& request, ExtractionDialogs& dialogs,
                   OutputFiles& output, QIODevice& package);

// The bar position for `done` of `total` bytes: 0..kProgressRange, 0 for an empty archive.
int progressPosition(uint64_t done, uint64_t total);

} // namespace installer
