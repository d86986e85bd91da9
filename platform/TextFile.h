#pragma once
// The one line reader and the one text writer of the program's files.
// Lines end at CR LF or at a lone CR; a lone LF stays inside its line. A last line without a
// terminator still counts; a final terminator adds no empty line. Text is written in UTF-8
// with CR LF after every line, and read with the fallback of TextCodec.h.

#include "platform/AtomicFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

namespace platform {

// Splits decoded text into lines by the rules above. Empty text gives no lines.
QStringList splitLines(const QString& text);
// The same, handing each line to `take` as a view into `text`, with no copy made.
void forEachLine(QStringView text, const std::function<void(QStringView line)>& take);
// The lines of a file's bytes, decoded as TextCodec.h says, a stretch of lines at a time: a long
// index costs no decoded copy of its whole text. Each view is valid during its call only.
// True when the bytes were valid UTF-8 throughout (no byte was read by the fallback).
bool forEachLineOf(QByteArrayView bytes, const std::function<void(QStringView line)>& take);
// What a reader saw of the bytes of a file's lines, told to a caller that asks: whether they
// were valid UTF-8 throughout, and whether they are as writeLines would write their lines again:
// no byte-order mark, every CR followed by LF, and the last line ended by CR LF (or no bytes).
class BytesSeen {
public:
    // Takes the next bytes, in the order of the file, cut anywhere.
    void take(QByteArrayView bytes);
    void sawNonUtf8() { utf8_ = false; }
    bool utf8() const { return utf8_; }
    bool asWritten() const { return utf8_ && endsOk_ && (size_ == 0 || endsWithCrLf_); }

private:
    qsizetype size_ = 0;
    bool utf8_ = true;
    bool endsOk_ = true; // no BOM, no CR without its LF so far
    bool lastWasCr_ = false;
    bool endsWithCrLf_ = false;
};
// The same for a file read a block at a time through the file-system seam, so a long index costs
// no buffer of its size either. False when the file is missing or a read fails; the lines before
// the failure may have been handed on. `seen`, when given, is told of every byte read.
bool forEachLineOfFile(const QString& path, const std::function<void(QStringView line)>& take,
                       BytesSeen* seen = nullptr);

// Reads a file's lines through the file-system seam. A missing or unreadable file gives no lines.
QStringList readLines(const QString& path);
// The same, but nullopt when the file is missing or cannot be read, for callers that must not
// take an unreadable file for an empty one.
std::optional<QStringList> tryReadLines(const QString& path);

// The bytes of `lines`, each followed by CR LF, in UTF-8.
QByteArray encodeLines(const QStringList& lines);
// The bytes of one line followed by CR LF, in UTF-8.
QByteArray encodeLine(const QString& line);

// Replaces the file with `lines` through writeFileAtomic.
bool writeLines(const QString& path, const QStringList& lines,
                NewFileMode mode = NewFileMode::Default);

// Appends one line with CR LF: open, append, flush, close. A last line left without its
// terminator by a write cut short is ended first, so the new line stands on its own.
bool appendLine(const QString& path, const QString& line);

} // namespace platform
