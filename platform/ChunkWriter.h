#pragma once
// A file written as its bytes come (a download, a decoded attachment): the bytes gather in
// memory and go to the file through the file-system seam in large chunks, so a large file is
// never held whole and the disk sees few writes. The first chunk creates the file, or replaces
// one there by a new file (another name of the old one keeps the old content); the others are
// appended. After a failed write the rest is dropped, so the caller can still
// read its source to the end (and keep a session in step) and ask finish() how it went.

#include <QByteArray>
#include <QString>

namespace platform {

class ChunkWriter {
public:
    explicit ChunkWriter(QString path, qsizetype chunkSize = 1024 * 1024)
        : path_(std::move(path)), chunkSize_(chunkSize) {}
    void add(const char* data, size_t size);
    // Writes what is left; an empty content still creates the file. True when every byte
    // reached the file.
    bool finish();
    const QString& path() const { return path_; }

private:
    void write();

    QString path_;
    qsizetype chunkSize_;
    QByteArray pending_;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace platform
