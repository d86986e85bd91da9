#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

namespace platform {

void forEachLine(QStringView text, const std::function<void(QStringView line)>& take) {
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\r') continue;
        take(text.sliced(start, i - start));
        if (i + 1 < n && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) take(text.sliced(start));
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
    return splitLines(decodeText(*bytes));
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
    FileSystem& fs = fileSystem();
    // A write cut short leaves a last line without its terminator; appending onto it would
    // glue this line to the torn one and lose both. End the torn line first.
    QByteArray bytes = encodeLine(line);
    if (fs.fileSize(path) > 0) {
        const std::optional<QByteArray> tail = fs.readTail(path, 1);
        if (tail && !tail->endsWith('\n') && !tail->endsWith('\r')) bytes.prepend("\r\n");
    }
    return fs.appendFile(path, bytes);
}

} // namespace platform
