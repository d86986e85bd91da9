/*
 * Gathers added bytes and passes them on once 1 MiB or more is pending; finish() must come last,
 * since it alone writes a shorter tail.
 */
#include "platform/pop3/WorkFile.h"

#include "platform/FileSystem.h"

namespace platform::pop3 {

namespace {
constexpr qsizetype kPieceSize = 1024 * 1024;
}

void WorkFile::add(const char* data, size_t size) {
    if (failed_) return;
    pending_.append(data, qsizetype(size));
    if (pending_.size() >= kPieceSize) write();
}

void WorkFile::write() {
    if (failed_) return;
    FileSystem& fs = fileSystem();
    const bool ok = started_ ? fs.appendFile(path_, pending_) : fs.writeFile(path_, pending_);
    started_ = true;
    failed_ = !ok;
    pending_.clear();
}

bool WorkFile::finish() {
    // Nothing added means nothing started, so an empty message still gets its file.
    if (!pending_.isEmpty() || !started_) write();
    return !failed_;
}

} // namespace platform::pop3
