#pragma once
// A fresh folder for one test, removed with everything in it at the end of the scope.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class TempFolder {
public:
    TempFolder();
    // The folder's path (no trailing "/").
    QString path() const { return dir_.path(); }
    // path() + "/" + name.
    QString file(const QString& name) const { return dir_.filePath(name); }
    // Writes raw bytes to `name` (creating sub-folders) and returns its full path.
    QString write(const QString& name, const QByteArray& bytes) const;
    // The raw bytes of `name` (empty when missing).
    QByteArray read(const QString& name) const;
    // Copies every file and sub-folder of `folder` into `name` (created; "" for this folder),
    // replacing files of the same name, and returns the full path of the copy.
    QString copyFolder(const QString& folder, const QString& name = {}) const;

private:
    QTemporaryDir dir_;
};

// The bytes of a file anywhere (empty when missing).
QByteArray readBytes(const QString& path);
// The path of a fixture under tests/fixtures.
QString fixturePath(const QString& relative);

} // namespace testing_support
