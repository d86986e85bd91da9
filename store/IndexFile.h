#pragma once
// The only two ways an index file changes: a record appended (open, append, flush, close), or
// the whole file rewritten through a scratch copy that is renamed over it.
//
// One rewrite at a time, for the whole program. The store's own rewrites let no window events
// run; a caller whose line editor does (the outbox sender sends between lines) is covered by
// the same guard: an append or another rewrite asked for while a rewrite is in progress waits in
// a first-in, first-out queue and runs as soon as the new index is in place (or the rewrite has
// failed), so nothing is lost and nothing interleaves with the scratch copy.

#include "store/MessageRecord.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>

namespace store {

enum class IndexChange {
    Done,     // the record is appended / the new index is in place
    Deferred, // a rewrite is in progress: the change runs right after it
    NoIndex,  // rewrite: there is no index file; nothing was written
    Failed,   // the index is as it was (a failed rename leaves the scratch copy on disk)
};

// ".tmp": deletion, purge, mailbox deletion and the composer; ".tmq": the outbox sender.
enum class ScratchKind { Tmp, Tmq };

// The index path less its last four characters, plus ".tmp" or ".tmq".
QString ScratchPath(const QString& indexPath, ScratchKind kind);

// Appends one record line (CR LF ended) to the index, creating the file when missing.
IndexChange AppendRecord(const QString& indexPath, const MessageRecord& record);
IndexChange AppendIndexLine(const QString& indexPath, const QString& line);

// Says what becomes of one index line: nullopt drops it; a text is written in its place (return
// the line itself to keep it unchanged).
using LineEditor = std::function<std::optional<QString>(const QString& line)>;
// Told the outcome of a rewrite once it has run: Done, NoIndex or Failed. Files of dropped
// records are deleted here, so they go only once the new index is in place.
using RewriteDone = std::function<void(IndexChange)>;

// Rewrites the index line by line through `edit` into the scratch copy, flushes it to the disk
// and renames it over the index. The index is never truncated: when the scratch copy cannot be
// written it is removed and the index stays; when the rename fails the index stays
// byte-identical and the scratch copy stays beside it. No index file: nothing is written and
// `edit` is not called. Returns the outcome, or Deferred when another rewrite is in progress;
// `done` is told the outcome either way, a deferred rewrite's when it has run.
IndexChange RewriteIndex(const QString& indexPath, LineEditor edit,
                         ScratchKind scratch = ScratchKind::Tmp, RewriteDone done = {});

// Says whether one index line stays (true) or is dropped, seen as a view into the line, valid
// during the call only.
using LineKeeper = std::function<bool(QStringView line)>;
// RewriteIndex for a caller that only drops lines: no line is copied on the way, and an index
// whose lines all stay is left as RewriteIndex leaves it.
IndexChange RewriteIndexDropping(const QString& indexPath, LineKeeper keep,
                                 ScratchKind scratch = ScratchKind::Tmp, RewriteDone done = {});

// True while a rewrite holds the index guard.
bool IndexRewriteInProgress();
// True while a change asked for now would wait: a rewrite runs, or changes wait their turn.
bool IndexChangesWaiting();

} // namespace store
