#pragma once
// A downloaded message on its way to the disk: bytes gather in memory and go to the file through
// the file-system seam in large pieces. After a failed write the rest is dropped, so the caller
// can still read the reply to its end and keep the session in step.

#include <QByteArray>
#include <QString>

namespace platform::pop3 {

class WorkFile {
public:
    explicit WorkFile(QString path) : path_(std::move(path)) {}
    void add(const char* data, size_t size);
    // Writes what is left; true when every byte reached the file.
    bool finish();
    const QString& path() const { return path_; }

private:
    void write();

    QString path_;
    QByteArray pending_;
    bool started_ = false;
    bool failed_ = false;
};

} // namespace platform::pop3
