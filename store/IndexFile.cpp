#include "store/IndexFile.h"

#include "platform/FileSystem.h"
#include "platform/TextFile.h"

#include <deque>
#include <vector>

namespace store {

namespace {

struct IndexGuard {
    bool rewriting = false;
    bool draining = false;
    std::deque<std::function<void()>> waiting;
};

IndexGuard& guard() {
    static IndexGuard g;
    return g;
}

// Holds the guard for the length of one rewrite, whatever way it ends.
class RewriteHold {
public:
    RewriteHold() { guard().rewriting = true; }
    ~RewriteHold() { guard().rewriting = false; }
    RewriteHold(const RewriteHold&) = delete;
    RewriteHold& operator=(const RewriteHold&) = delete;
};

// A change must wait while a rewrite runs, and also while earlier waiting changes are still
// queued, so changes land in the order they were asked for.
bool mustWait() {
    return guard().rewriting || !guard().waiting.empty();
}

// Runs the waiting changes in order; changes they defer in turn join the end of the queue.
void runWaiting() {
    IndexGuard& g = guard();
    if (g.draining || g.rewriting) return;
    g.draining = true;
    while (!g.waiting.empty()) {
        std::function<void()> change = std::move(g.waiting.front());
        g.waiting.pop_front();
        change();
    }
    g.draining = false;
}

IndexChange appendNow(const QString& indexPath, const QString& line) {
    return platform::appendLine(indexPath, line) ? IndexChange::Done : IndexChange::Failed;
}

// True when reading `bytes` into lines and writing those lines again gives `bytes`: UTF-8 with
// no byte-order mark, and every line ended by CR LF (a lone LF stays inside its line). `utf8`:
// what the line reader found of the bytes, so they are not checked a second time.
bool writtenAsRewritten(QByteArrayView bytes, bool utf8) {
    platform::BytesSeen seen;
    seen.take(bytes);
    if (!utf8) seen.sawNonUtf8();
    return seen.asWritten();
}

// What becomes of one line, read as a view into it: false drops it; a text set in `replaced`
// takes its place; otherwise it stays as it was read.
using ViewEditor = std::function<bool(QStringView line, std::optional<QString>& replaced)>;

IndexChange rewriteNow(const QString& indexPath, const ViewEditor& edit, ScratchKind kind) {
    platform::FileSystem& fs = platform::fileSystem();
    if (!fs.fileExists(indexPath)) return IndexChange::NoIndex;
    // Read whole before the first line is edited: an editor may act on its lines (the outbox
    // sender sends them), so a read failing half-way must not leave half of them acted on.
    const std::optional<QByteArray> bytes = fs.readFile(indexPath);
    if (!bytes) return IndexChange::Failed;

    // Each line's fate, in order; the texts put in place of lines, in order.
    enum Fate : quint8 { Kept, Dropped, Replaced };
    std::vector<Fate> fates;
    QStringList replacements;
    bool changed = false;
    const bool utf8 = platform::forEachLineOf(*bytes, [&](QStringView line) {
        std::optional<QString> replaced;
        const bool keep = edit(line, replaced);
        fates.push_back(!keep ? Dropped : replaced ? Replaced : Kept);
        if (keep && replaced) replacements.append(std::move(*replaced));
        changed = changed || fates.back() != Kept;
    });
    // Every line kept as it was, in a file already written as the rewrite writes: the index is
    // what the rewrite would put in place, and writing and syncing a long index again after
    // every pickup would cost in step with its length.
    if (!changed && writtenAsRewritten(*bytes, utf8)) return IndexChange::Done;

    QByteArray scratchData;
    scratchData.reserve(bytes->size());
    size_t at = 0;
    qsizetype replacement = 0;
    platform::forEachLineOf(*bytes, [&](QStringView line) {
        const Fate fate = fates[at++];
        if (fate == Kept) scratchData += line.toUtf8() + "\r\n";
        if (fate == Replaced) scratchData += platform::encodeLine(replacements[replacement++]);
    });

    const QString scratch = ScratchPath(indexPath, kind);
    if (!fs.writeFile(scratch, scratchData) || !fs.sync(scratch)) {
        fs.remove(scratch);
        return IndexChange::Failed;
    }
    return fs.rename(scratch, indexPath) ? IndexChange::Done : IndexChange::Failed;
}

// One rewrite under the guard, then its outcome to `done` (with the guard released, so `done`
// may itself change an index).
IndexChange rewriteHeld(const QString& indexPath, const ViewEditor& edit, ScratchKind kind,
                        const RewriteDone& done) {
    IndexChange result;
    {
        RewriteHold hold;
        result = rewriteNow(indexPath, edit, kind);
    }
    if (done) done(result);
    return result;
}

} // namespace

QString ScratchPath(const QString& indexPath, ScratchKind kind) {
    return indexPath.left(indexPath.size() - 4) +
           (kind == ScratchKind::Tmq ? QStringLiteral(".tmq") : QStringLiteral(".tmp"));
}

IndexChange AppendIndexLine(const QString& indexPath, const QString& line) {
    if (mustWait()) {
        guard().waiting.push_back([indexPath, line] { appendNow(indexPath, line); });
        return IndexChange::Deferred;
    }
    return appendNow(indexPath, line);
}

IndexChange AppendRecord(const QString& indexPath, const MessageRecord& record) {
    return AppendIndexLine(indexPath, record.line());
}

namespace {

IndexChange rewriteOrDefer(const QString& indexPath, ViewEditor edit, ScratchKind scratch,
                           RewriteDone done) {
    if (mustWait()) {
        guard().waiting.push_back(
            [indexPath, edit = std::move(edit), scratch, done = std::move(done)] {
                rewriteHeld(indexPath, edit, scratch, done);
            });
        return IndexChange::Deferred;
    }
    const IndexChange result = rewriteHeld(indexPath, edit, scratch, done);
    runWaiting();
    return result;
}

} // namespace

IndexChange RewriteIndex(const QString& indexPath, LineEditor edit, ScratchKind scratch,
                         RewriteDone done) {
    auto byText = [edit = std::move(edit)](QStringView line, std::optional<QString>& replaced) {
        const QString read = line.toString();
        std::optional<QString> kept = edit(read);
        if (!kept) return false;
        if (*kept != read) replaced = std::move(*kept);
        return true;
    };
    return rewriteOrDefer(indexPath, std::move(byText), scratch, std::move(done));
}

IndexChange RewriteIndexDropping(const QString& indexPath, LineKeeper keep, ScratchKind scratch,
                                 RewriteDone done) {
    auto byView = [keep = std::move(keep)](QStringView line, std::optional<QString>&) {
        return keep(line);
    };
    return rewriteOrDefer(indexPath, std::move(byView), scratch, std::move(done));
}

bool IndexRewriteInProgress() {
    return guard().rewriting;
}

bool IndexChangesWaiting() {
    return mustWait();
}

} // namespace store
