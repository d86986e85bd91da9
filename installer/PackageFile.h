#pragma once
// The installer's own file, opened for reading the archive appended to it. It is read
// through a memory map where the system gives one: the listing and the extraction each read
// a little from every member, and a seek and a read per member were most of what a package
// of many small files cost. Without a map the file is read as it stands.

#include <QBuffer>
#include <QFile>

namespace installer {

class PackageFile {
public:
    explicit PackageFile(const QString& path);
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    // False when the file cannot be opened.
    bool open();
    // Open for reading, at offset 0; valid while this object lives.
    QIODevice& device();

private:
    QFile file_;
    QBuffer mapped_;
    bool isMapped_ = false;
};

} // namespace installer
