#pragma once
// Packages for the installer's tests: hand-made ones (any prefix, any blocks) and ones the
// package builder makes from the built installer and a folder.

#include "installer/Overlay.h"
#include "installer/TextStrings.h"
#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace installer_testing {

// The shortest archive: an empty zip's end record.
QByteArray emptyZip();

// `textOffset` zero bytes (not an ELF file), then the blocks and the archive.
QByteArray handMadePackage(int64_t textOffset, const QByteArray& textBlock,
                           const QByteArray& optionBlock, const QByteArray& archive = emptyZip());

// A text block of the default texts, and an option block of `spec`.
QByteArray defaultTextBlock();

struct TreeFile {
    QString name; // relative, "/" separated; ending in "/" for a folder
    QByteArray bytes;
    int mode = 0644;
};

// Writes the files below `name` in `temp` and returns the folder's path.
QString writeTree(const testing_support::TempFolder& temp, const QString& name,
                  const std::vector<TreeFile>& files);

// A package made by the builder from the built installer, the folder and the options; its path
// (`name` in `temp`). Fails the test when the builder reports an error.
QString builtPackage(const testing_support::TempFolder& temp, const QString& folder,
                     const installer::OptionBlockSpec& options, const QString& name = "pkg.bin",
                     const QByteArray& zipComment = {});

// A package the system can run: the built installer, the default blocks (or the text block of
// `texts`), then `archive`, which must be made for the file offset runnableArchiveBase() of the
// same texts; its path (`name` in `temp`).
int64_t runnableArchiveBase(const QStringList& texts = installer::defaultTextStrings());
QString runnablePackage(const testing_support::TempFolder& temp, const QByteArray& archive,
                        const QString& name = "pkg.bin",
                        const QStringList& texts = installer::defaultTextStrings());

} // namespace installer_testing
