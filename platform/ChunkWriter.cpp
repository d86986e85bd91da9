#include "platform/ChunkWriter.h"

#include "platform/FileSystem.h"

namespace platform {

void ChunkWriter::add(const char* data, size_t size) {
    if (failed_) return;
    pending_.append(data, qsizetype(size));
    if (pending_.size() >= chunkSize_) write();
}

void ChunkWriter::write() {
    if (failed_) return;
    FileSystem& fs = fileSystem();
    // A file there is replaced, not written over: another name of it (a forward's attachment
    // may be a hard link to a stored one) keeps its content whatever becomes of this write.
    if (!started_ && fs.fileExists(path_)) fs.remove(path_);
    const bool ok = started_ ? fs.appendFile(path_, pending_) : fs.writeFile(path_, pending_);
    started_ = true;
    failed_ = !ok;
    // Emptied, not let go: a buffer made afresh for each chunk is mapped afresh, and every page
    // of it faulted in again.
    pending_.resize(0);
}

bool ChunkWriter::finish() {
    if (!pending_.isEmpty() || !started_) write();
    return !failed_;
}

} // namespace platform
