#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace platform {

void forEachLine(QStringView text, const std::function<void(QStringView line)>& take) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i; (i = text.indexOf(u'\r', start)) >= 0;) {
        take(text.sliced(start, i - start));
        if (i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) take(text.sliced(start));
}

namespace {

// Just after the line end whose CR is at `cr`: after the LF that follows it, if one does.
qsizetype afterLineEnd(QByteArrayView bytes, qsizetype cr) {
    return cr + 1 < bytes.size() && bytes[cr + 1] == '\n' ? cr + 2 : cr + 1;
}

// The end of the last whole line of `bytes`; 0 when no line ends in it. A CR that ends `bytes`
// may still have its LF to come, so it ends no line unless the bytes are `complete`.
qsizetype endOfLines(QByteArrayView bytes, bool complete) {
    qsizetype cr = bytes.lastIndexOf('\r');
    if (cr == bytes.size() - 1 && !complete) cr = cr > 0 ? bytes.first(cr).lastIndexOf('\r') : -1;
    return cr < 0 ? 0 : afterLineEnd(bytes, cr);
}

} // namespace

// Stretches are cut after a line end: a CR is never part of a longer UTF-8 sequence, so each
// stretch decodes as it would within the whole.
bool forEachLineOf(QByteArrayView bytes, const std::function<void(QStringView line)>& take) {
    constexpr qsizetype kStretch = 32 * 1024;
    bool utf8 = true;
    while (!bytes.isEmpty()) {
        qsizetype end = bytes.size();
        if (end > kStretch) {
            qsizetype cr = bytes.first(kStretch).lastIndexOf('\r');
            if (cr < 0) cr = bytes.indexOf('\r', kStretch); // a very long line
            end = cr < 0 ? bytes.size() : afterLineEnd(bytes, cr);
        }
        bool stretchUtf8 = false;
        forEachLine(decodeText(bytes.first(end), stretchUtf8), take);
        utf8 = utf8 && stretchUtf8;
        bytes = bytes.sliced(end);
    }
    return utf8;
}

// The lines of a block are read where the block lies; only a line that runs on from one block
// into the next is copied, so a long index is not copied whole on its way, into memory fresh
// for each block.
void BytesSeen::take(QByteArrayView bytes) {
    if (bytes.isEmpty()) return;
    if (size_ == 0 && bytes.startsWith("\xEF\xBB\xBF")) endsOk_ = false;
    if (lastWasCr_ && bytes.front() != '\n') endsOk_ = false;
    for (qsizetype cr = bytes.indexOf('\r'); cr >= 0 && endsOk_; cr = bytes.indexOf('\r', cr + 1))
        if (cr + 1 < bytes.size() && bytes[cr + 1] != '\n') endsOk_ = false;
    endsWithCrLf_ = bytes.endsWith("\r\n") || (lastWasCr_ && bytes == "\n");
    lastWasCr_ = bytes.back() == '\r';
    size_ += bytes.size();
}

bool forEachLineOfFile(const QString& path, const std::function<void(QStringView line)>& take,
                       BytesSeen* seen) {
    BytesSeen unasked;
    BytesSeen& bytes = seen ? *seen : unasked;
    const auto lines = [&](QByteArrayView stretch) {
        if (!forEachLineOf(stretch, take)) bytes.sawNonUtf8();
    };
    QByteArray pending; // the start of a line that has not ended yet
    const bool read = fileSystem().readBlocks(path, [&](QByteArrayView block) {
        if (seen) seen->take(block);
        if (!pending.isEmpty()) {
            // Its line ends at the first line end of the block, or at the CR that ends it.
            qsizetype joined = 0;
            if (pending.endsWith('\r')) {
                joined = block.startsWith('\n') ? 1 : 0;
            } else {
                const qsizetype cr = block.indexOf('\r');
                joined = cr < 0 || cr == block.size() - 1 ? 0 : afterLineEnd(block, cr);
                if (joined == 0) {
                    pending.append(block);
                    return;
                }
            }
            pending.append(block.first(joined));
            lines(pending);
            pending.clear();
            block = block.sliced(joined);
        }
        const qsizetype end = endOfLines(block, false);
        lines(block.first(end));
        pending.append(block.sliced(end));
    });
    if (read) lines(pending);
    return read;
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    forEachLine(text, [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QStringList readLines(const QString& path) {
    return tryReadLines(path).value_or(QStringList());
}

std::optional<QStringList> tryReadLines(const QString& path) {
    const std::optional<QByteArray> bytes = fileSystem().readFile(path);
    if (!bytes) return std::nullopt;
    QStringList lines;
    forEachLineOf(*bytes, [&](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QByteArray encodeLine(const QString& line) {
    return line.toUtf8() + "\r\n";
}

QByteArray encodeLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += encodeLine(line);
    return out;
}

bool writeLines(const QString& path, const QStringList& lines, NewFileMode mode) {
    return writeFileAtomic(path, encodeLines(lines), mode);
}

bool appendLine(const QString& path, const QString& line) {
    return fileSystem().appendWholeLine(path, encodeLine(line));
}

} // namespace platform
