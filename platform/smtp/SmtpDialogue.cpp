/*
 * Both directions of the dialogue are cut into lines, logged and read against one shared piece of
 * state, step_, the verb of the client's latest command. clientLine() sets it and serverLine()
 * judges each reply by it, so the two must be called in the order of the wire. While inAuth_ is
 * set, client lines are masked and step_ stays "AUTH".
 */
#include "platform/smtp/SmtpDialogue.h"

#include "platform/TextCodec.h"

namespace platform {

namespace {

// The lines of `bytes` without their CR LF; an unterminated tail stays in `pending`.
QList<QByteArray> takeLines(QByteArray& pending) {
    // With "250-a\r\n250 b" pending, the list gets "250-a" and "250 b" waits for its line end.
    QList<QByteArray> out;
    qsizetype start = 0;
    for (qsizetype lf; (lf = pending.indexOf('\n', start)) >= 0; start = lf + 1) {
        QByteArray line = pending.mid(start, lf - start);
        if (line.endsWith('\r')) line.chop(1);
        out.append(line);
    }
    pending.remove(0, start);
    return out;
}

// The reply code of a line ("250-..." or "250 ..."), 0 when it has none.
int replyCode(const QByteArray& line) {
    if (line.size() < 3) return 0;
    for (int i = 0; i < 3; ++i)
        if (line[i] < '0' || line[i] > '9') return 0;
    // A fourth digit means no reply code: "2500" gives 0, while a bare "250" counts.
    if (line.size() > 3 && line[3] != ' ' && line[3] != '-') return 0;
    return line.left(3).toInt();
}

// Text for a log line: control characters (a lone CR would start a new line for the log's
// readers) show as "?".
QString printable(const QByteArray& bytes) {
    QString text = decodeText(bytes);
    for (QChar& c : text)
        if (c.unicode() < 0x20 && c != '\t') c = '?';
    return text;
}

bool isFinalReplyLine(const QByteArray& line) {
    // Reading line[3] relies on replyCode() having found a code, which needs at least three
    // characters.
    return line.size() == 3 || line[3] == ' ';
}

} // namespace

void SmtpDialogue::clientData(const QByteArray& bytes) {
    QByteArray pending = bytes;
    const QList<QByteArray> lines = takeLines(pending);
    for (const QByteArray& line : lines)
        clientLine(line);
    // An unterminated client tail counts as a whole line, unlike the server's, which serverData()
    // keeps for its next call.
    if (!pending.isEmpty()) clientLine(pending);
}

void SmtpDialogue::clientLine(const QByteArray& line) {
    if (inAuth_) {
        lines_.append(QStringLiteral("> ****"));
        return;
    }
    const qsizetype blank = line.indexOf(' ');
    const QByteArray verb = (blank < 0 ? line : line.left(blank)).toUpper();
    if (verb == "AUTH") {
        const QList<QByteArray> words = line.split(' ');
        QString shown = QStringLiteral("> AUTH");
        if (words.size() > 1) shown += ' ' + printable(words[1]);
        // An initial response on the AUTH line can hold the password: "AUTH PLAIN AGFi" is logged
        // as "> AUTH PLAIN ****".
        if (words.size() > 2) shown += QStringLiteral(" ****");
        lines_.append(shown);
        inAuth_ = true;
        authSent_ = true;
    } else {
        lines_.append(QStringLiteral("> ") + printable(line));
    }
    step_ = decodeText(verb);
}

void SmtpDialogue::serverData(const QByteArray& bytes) {
    heardServer_ = true;
    serverPending_ += bytes;
    for (const QByteArray& line : takeLines(serverPending_))
        serverLine(line);
}

void SmtpDialogue::serverLine(const QByteArray& line) {
    lines_.append(QStringLiteral("< ") + printable(line));
    const int code = replyCode(line);
    if (code == 0) return;
    if (step_ == QLatin1String("EHLO")) {
        // Tested on every line of the reply, as the keyword usually stands on a continuation such
        // as "250-AUTH PLAIN LOGIN"; mid(4) skips the code and its separator.
        const QByteArray keyword = line.mid(4).trimmed().toUpper();
        if (keyword == "AUTH" || keyword.startsWith("AUTH ") || keyword.startsWith("AUTH="))
            authOffered_ = true;
    }
    if (!isFinalReplyLine(line)) return;
    // 334 asks for more logon data, so masking goes on; a final 235 or 535 ends it.
    if (inAuth_ && code != 334) {
        inAuth_ = false;
        authReply_ = code;
    }
    if (code / 100 == 2 && (step_ == QLatin1String("EHLO") || step_ == QLatin1String("HELO")))
        helloAccepted_ = true;
    // The next reply judges the message text, not the DATA command.
    if (code == 354 && step_ == QLatin1String("DATA")) step_ = QStringLiteral(".");
    if (code >= 400 && step_ != QLatin1String("QUIT")) {
        failedStep_ = step_;
        failedReply_ = code;
    }
}

void SmtpDialogue::note(const QString& text) {
    QString t = text;
    while (t.endsWith('\n') || t.endsWith('\r'))
        t.chop(1);
    if (!t.isEmpty()) lines_.append(QStringLiteral("* ") + t);
}

} // namespace platform
