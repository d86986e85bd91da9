#pragma once
// The one whole-file writer: the new content goes to a file beside the target, is flushed to
// the disk and renamed over the target, so an abrupt end leaves either the old file or the new
// one, never a truncated one.

#include <QByteArray>
#include <QString>

namespace platform {

// The permission bits of a file the writer creates: the file-creation default, or readable and
// writable by its owner only (files that hold passwords). A file that exists keeps its own.
enum class NewFileMode { Default, OwnerOnly };

// True when `path` now holds exactly `data`. On failure the old file is untouched and the
// scratch file is removed.
bool writeFileAtomic(const QString& path, const QByteArray& data,
                     NewFileMode mode = NewFileMode::Default);

// The scratch name writeFileAtomic uses beside `path`.
QString atomicScratchPath(const QString& path);

} // namespace platform
