#pragma once
// Every write the installer makes to the extraction folder goes through here, so a test can
// make a write fail on cue. A member is written under a temporary name beside its target and
// takes the target's name only once it is complete.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace installer {

class OutputFiles {
public:
    enum class Status { Ok, Failed, DiskFull, NameTooLong };

    virtual ~OutputFiles() = default;
    // A new empty file in the folder of `target`, made with `mode` (the mode the member will
    // have, so most members need no change of mode); its handle, or -1 with `status` saying
    // why.
    virtual int create(const QString& target, uint32_t mode, Status& status) = 0;
    virtual Status write(int handle, const char* data, size_t size) = 0;
    // Gives the file `mode` and the modification time `mtime` (seconds since the epoch),
    // flushes and closes it and renames it over `target` (a link there is replaced, never
    // followed). The handle is gone afterwards, whatever the result.
    virtual Status commit(int handle, const QString& target, uint32_t mode, int64_t mtime) = 0;
    // Closes and deletes the temporary file.
    virtual void discard(int handle) = 0;
    // Creates one folder (mode 0777 less the umask); true when it was made (or a folder is
    // there), else false with errno saying why.
    virtual bool makeFolder(const QString& path) = 0;
    // Renames the file (or link) `target` to a new name beside it, returned in `kept`.
    virtual Status keepAside(const QString& target, QString& kept) = 0;
};

// The process's umask, which every mode the installer gives is put under.
uint32_t CurrentUmask();

// The real file system.
class DiskOutputFiles : public OutputFiles {
public:
    ~DiskOutputFiles() override;
    int create(const QString& target, uint32_t mode, Status& status) override;
    Status write(int handle, const char* data, size_t size) override;
    Status commit(int handle, const QString& target, uint32_t mode, int64_t mtime) override;
    void discard(int handle) override;
    bool makeFolder(const QString& path) override;
    Status keepAside(const QString& target, QString& kept) override;

private:
    struct Open {
        int fd = -1;
        QByteArray path;
        uint32_t mode = 0; // the mode it was made with
    };
    Open take(int handle);
    std::vector<Open> open_;
    const uint32_t umask_ = CurrentUmask();
};

} // namespace installer
