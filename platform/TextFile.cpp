#include "platform/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"

#include <algorithm>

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

void forEachLineOf(QByteArrayView bytes, const std::function<void(QStringView line)>& take) {
    // Stretches are cut after a line end (a CR, with the LF that follows it): a CR is never part
    // of a longer UTF-8 sequence, so each stretch decodes as it would within the whole.
    constexpr qsizetype kStretch = 256 * 1024;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = std::min(start + kStretch, bytes.size());
        if (end < bytes.size()) {
            qsizetype cr = bytes.sliced(start, end - start).lastIndexOf('\r');
            cr = cr >= 0 ? start + cr : bytes.indexOf('\r', end);
            end = cr >= 0 ? cr + 1 : bytes.size();
            if (end < bytes.size() && bytes[end] == '\n') ++end;
        }
        forEachLine(decodeText(bytes.sliced(start, end - start)), take);
        start = end;
    }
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

bool writeLines(const QString& path, const QStringList& lines) {
    return writeFileAtomic(path, encodeLines(lines));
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
