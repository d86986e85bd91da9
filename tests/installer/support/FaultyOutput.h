#pragma once
// The real output files, with one write or the final rename failing on cue.

#include "installer/OutputFiles.h"

namespace installer_testing {

class FaultyOutput : public installer::DiskOutputFiles {
public:
    Status write(int handle, const char* data, size_t size) override {
        if (++writes == failWrite) return failure;
        return DiskOutputFiles::write(handle, data, size);
    }
    Status commit(int handle, const QString& target, uint32_t mode, int64_t mtime) override {
        if (failCommit) {
            discard(handle);
            return failure;
        }
        return DiskOutputFiles::commit(handle, target, mode, mtime);
    }

    int writes = 0;
    int failWrite = 0; // the write that fails (1 = the first); 0: none
    bool failCommit = false;
    Status failure = Status::Failed;
};

} // namespace installer_testing
