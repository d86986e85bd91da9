#pragma once
// Makes an installer package: the built installer's image, 32 reserved bytes, the text block,
// the option block, then a zip of a folder written after them, its offsets counted from the
// start of the package file.

#include "installer/Overlay.h"
#include "installer/TextStrings.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace installer {

struct PackageSpec {
    QString imagePath;  // the built installer program
    QString folder;     // zipped with its sub-folders and Unix modes; it may hold no links
    QString outputPath; // the package, written whole (mode 0755)
    QStringList texts = defaultTextStrings();
    OptionBlockSpec options;
    QByteArray zipComment;
};

// The 32 reserved bytes, the text block and the option block of `spec`; empty when the option
// block cannot be made.
QByteArray makeOverlay(const PackageSpec& spec);

// Every file, folder and link below `folder`, relative to it, sorted.
QStringList entriesBelow(const QString& folder);

// Appends a zip of every file and folder below `folder` (names relative to it, "/"
// separated, UTF-8 flagged when not ASCII, 64-bit sizes where needed) to the end of `path`,
// each file read a block at a time. An empty error text on success; a link, a device or pipe,
// or a name longer than the installer reads is refused with an error naming it.
QString appendZip(const QString& path, const QString& folder, const QByteArray& comment = {});

// Writes the package of `spec` under a temporary name and gives it its name once whole: an
// empty error text on success; after a failure the output path is left as it was.
QString buildPackage(const PackageSpec& spec);

} // namespace installer
