#include "core/ProgramFolder.h"

#include <QCoreApplication>

namespace core {

namespace {
QString& handedIn() {
    static QString folder;
    return folder;
}
} // namespace

QString programFolder() {
    QString folder = handedIn().isEmpty() ? QCoreApplication::applicationDirPath() : handedIn();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

void setProgramFolder(const QString& folder) {
    handedIn() = folder;
}

} // namespace core
