/*
 * Fills and reads a temporary folder for a test, and offers readBytes and fixturePath for files
 * outside it. Errors are not reported: write returns its path even when the file could not be
 * opened.
 */
#include "tests/support/TempFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace testing_support {

TempFolder::TempFolder() {
    // Servers that drop privileges must be able to enter the folder.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
}

QString TempFolder::write(const QString& name, const QByteArray& bytes) const {
    const QString path = file(name);
    // A name may contain folders: "a/b.txt" needs "a" first, as opening a file does not create it.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

QByteArray TempFolder::read(const QString& name) const {
    return readBytes(file(name));
}

QString TempFolder::copyFolder(const QString& folder, const QString& name) const {
    const QString target = name.isEmpty() ? path() : file(name);
    QDir().mkpath(target);
    // Only files are listed, hidden ones included, so an empty subfolder is not copied.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString copy = target + u'/' + QDir(folder).relativeFilePath(source);
        QDir().mkpath(QFileInfo(copy).path());
        // QFile::copy does not overwrite, so an earlier file of that name has to go first.
        QFile::remove(copy);
        QFile::copy(source, copy);
    }
    return target;
}

QByteArray readBytes(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty, so callers can poll for one that does not exist
    // yet.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixturePath(const QString& relative) {
    return QStringLiteral(VANTRO_FIXTURES "/") + relative;
}

} // namespace testing_support
