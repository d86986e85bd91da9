/*
 * Answers where the program's files lie: in the folder handed in, or in the executable's folder
 * while none is set.
 */
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace core {

namespace {
QString& handedIn() {
    static QString folder;
    return folder;
}
} // namespace

QString programFolder() {
    QString folder = handedIn().isEmpty() ? QCoreApplication::applicationDirPath() : handedIn();
    // The size test keeps the root folder "/" from being cut to nothing.
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

QString programExeName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

void setProgramFolder(const QString& folder) {
    handedIn() = folder;
}

} // namespace core
