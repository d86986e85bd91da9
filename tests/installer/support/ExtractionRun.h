#pragma once
// One extraction for tests: a package (built from a folder, made by the zip tool, or written
// by hand), its listing, the lists of the run, and ExtractArchive over scripted dialogs.

#include "installer/ArchiveListing.h"
#include "installer/Extraction.h"
#include "installer/InstallerRun.h"
#include "tests/installer/support/FaultyOutput.h"
#include "tests/installer/support/Packages.h"
#include "tests/installer/support/ScriptedBoxes.h"
#include "tests/installer/support/ScriptedDialogs.h"
#include "tests/installer/support/ZipMaker.h"

namespace installer_testing {

struct ExtractionRun {
    testing_support::TempFolder temp;
    ScriptedBoxes boxes;
    ScriptedDialogs dialogs;
    FaultyOutput output;
    installer::InstallerRun run;
    installer::FileListModel plain;
    installer::FileListModel selectable;
    QString package;
    QString destination;      // the extraction folder (made by the test, or not)
    bool folderNamed = false; // the destination was named by the user

    ExtractionRun();
    // The run's texts, as a package holding `texts` gives them.
    void setTexts(const QStringList& texts);
    // The package from a folder written by the builder.
    void fromTree(const std::vector<TreeFile>& files);
    // A package whose archive is `zip`, written after hand-made blocks.
    void fromZip(const ZipMaker& zip);
    // A package whose archive is made by the zip tool in the folder of `files` with `zipArguments`
    // (for instance {"-P", "pw"}) and then appended and adjusted with "zip -A".
    void fromZipTool(const std::vector<TreeFile>& files, const QStringList& zipArguments);
    // Lists the package and selects every entry; false when the listing fails.
    bool list();
    // Extracts into `destination`, asking the scripted dialogs or `real`.
    int extract(uint8_t overwriteMode = installer::OverwriteAll);
    int extract(uint8_t overwriteMode, installer::ExtractionDialogs& real);
    // What the run recorded.
    std::vector<QString> createdFiles() const;
    std::vector<QString> createdFolders() const;
    // The bytes of a file in the destination (empty when missing).
    QByteArray out(const QString& name) const;
    // Names below the destination that are temporary files of the extraction.
    QStringList leftovers() const;
};

} // namespace installer_testing
