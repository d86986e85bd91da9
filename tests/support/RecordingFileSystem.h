#pragma once
// The real file system, keeping a copy of every byte written (written or appended) to files
// whose path ends with a given suffix. Install it with platform::ScopedService<FileSystem>.

#include "platform/FileSystem.h"

namespace testing_support {

class RecordingFileSystem : public platform::RealFileSystem {
public:
    explicit RecordingFileSystem(QString suffix) : suffix_(std::move(suffix)) {}

    bool writeFile(const QString& path, const QByteArray& data) override {
        if (path.endsWith(suffix_)) written = data;
        return RealFileSystem::writeFile(path, data);
    }
    bool appendFile(const QString& path, const QByteArray& data) override {
        if (path.endsWith(suffix_)) written += data;
        return RealFileSystem::appendFile(path, data);
    }
    // Through appendFile, so a line appended is seen as appends are.
    bool appendWholeLine(const QString& path, const QByteArray& line) override {
        return FileSystem::appendWholeLine(path, line);
    }

    // The bytes of the last file written from its start, with what was appended to it.
    QByteArray written;

private:
    QString suffix_;
};

} // namespace testing_support
