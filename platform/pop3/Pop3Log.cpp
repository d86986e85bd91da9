#include "platform/pop3/Pop3Log.h"

#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace platform::pop3 {

namespace {

constexpr qsizetype kFlushAt = 64 * 1024;
const QByteArray kMask = "********";

QByteArray withoutLineEnd(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

QByteArray commandWord(const QByteArray& line) {
    const qsizetype blank = line.indexOf(' ');
    return (blank < 0 ? line : line.left(blank)).toUpper();
}

} // namespace

void Pop3Log::sent(const QByteArray& line) {
    QByteArray text = withoutLineEnd(line);
    const QByteArray word = commandWord(text);
    if (inSasl_) {
        text = kMask;
    } else if (word == "PASS") {
        text = "PASS " + kMask;
    } else if (word == "APOP") {
        // APOP user digest: the user may stay, the digest goes.
        const qsizetype last = text.lastIndexOf(' ');
        text = (last > 4 ? text.left(last) : QByteArray("APOP")) + ' ' + kMask;
    } else if (word == "AUTH") {
        const QList<QByteArray> parts = text.split(' ');
        text = parts.size() > 2 ? parts[0] + ' ' + parts[1] + ' ' + kMask : text;
        inSasl_ = true;
    }
    add('>', text);
}

void Pop3Log::received(const QByteArray& line) {
    const QByteArray text = withoutLineEnd(line);
    if (text.startsWith("+OK") || text.startsWith("-ERR")) inSasl_ = false;
    add('<', text);
}

void Pop3Log::note(const QString& text) {
    add('-', text.toUtf8());
}

QByteArray Pop3Log::masked(const QByteArray& line) const {
    if (password_.isEmpty() || !line.contains(password_)) return line;
    QByteArray copy = line;
    return copy.replace(password_, kMask);
}

// Asking for the local time reads the time zone file each time: a pickup logs thousands of lines
// a second, so the stamp is made once for every second that passes.
const QByteArray& Pop3Log::stamp() {
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    if (second != stampSecond_) {
        stamp_ = clock().now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")).toLatin1();
        stampSecond_ = second;
    }
    return stamp_;
}

void Pop3Log::add(char direction, QByteArray text) {
    if (path_.isEmpty()) return;
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    pending_ += stamp();
    pending_ += direction;
    pending_ += ' ';
    pending_ += masked(text);
    pending_ += "\r\n";
    if (pending_.size() >= kFlushAt) flush();
}

void Pop3Log::flushWhenDue() {
    if (std::chrono::steady_clock::now() - lastFlush_ >= std::chrono::seconds(1)) flush();
}

void Pop3Log::flush() {
    lastFlush_ = std::chrono::steady_clock::now();
    if (pending_.isEmpty()) return;
    if (!path_.isEmpty()) fileSystem().appendFile(path_, pending_);
    // Emptied, not let go: the next lines fill the same buffer.
    pending_.resize(0);
}

} // namespace platform::pop3
