/*
 * Tells whether a name is one the program uses itself, by comparing it without regard to case,
 * first with fixed names and then with the composer's wildcard patterns.
 */
#include "core/ProgramFolderNames.h"

#include "core/ComposerCopies.h"
#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "platform/TextViewer.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace core {

bool IsProgramFolderName(const QString& name) {
    // The executable's name and that of the default option file are asked from the functions that
    // define them, so a change there is followed here.
    const QStringList names = {programExeName(),
                               QString::fromLatin1(platform::kTextViewerName),
                               QStringLiteral("welcome.htm"),
                               QStringLiteral("deleted.htm"),
                               QFileInfo(DefaultOptionsFile()).fileName(),
                               QStringLiteral("help"),
                               QStringLiteral("profiles"),
                               QStringLiteral("temp"),
                               QString::fromLatin1(kErrorLogName)};
    if (names.contains(name, Qt::CaseInsensitive)) return true;
    for (const QString& pattern : ComposerCopyPatterns()) {
        // The converted pattern must match the whole name, so a name that merely contains a
        // matching part is not taken.
        const QRegularExpression copies(QRegularExpression::wildcardToRegularExpression(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
        if (copies.match(name).hasMatch()) return true;
    }
    return false;
}

} // namespace core
