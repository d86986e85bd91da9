#include "platform/mime/ValueComments.h"

namespace platform::mime {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Past the comment that opens at `from`, or -1 when it is not closed.
qsizetype commentEnd(QByteArrayView value, qsizetype from) {
    int depth = 0;
    for (qsizetype i = from; i < value.size(); ++i) {
        if (value[i] == '\\') {
            ++i;
        } else if (value[i] == '(') {
            ++depth;
        } else if (value[i] == ')' && --depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// Past the quoted string that opens at `from` (its end when it is not closed).
qsizetype quotedEnd(QByteArrayView value, qsizetype from) {
    for (qsizetype i = from + 1; i < value.size(); ++i) {
        if (value[i] == '\\')
            ++i;
        else if (value[i] == '"')
            return i + 1;
    }
    return value.size();
}

qsizetype pastBlanks(QByteArrayView value, qsizetype from) {
    while (from < value.size() && isBlank(value[from]))
        ++from;
    return from;
}

// Past the blanks at `from` and the closed comments and blanks after them, when at least one
// comment follows; `from` itself otherwise.
qsizetype pastBlanksAndComments(QByteArrayView value, qsizetype from) {
    qsizetype end = from;
    for (qsizetype next = pastBlanks(value, from); next < value.size() && value[next] == '(';) {
        const qsizetype closed = commentEnd(value, next);
        if (closed < 0) break;
        end = next = pastBlanks(value, closed);
    }
    return end;
}

} // namespace

QByteArray withoutEndingComments(QByteArrayView value) {
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size();) {
        qsizetype next = i + 1;
        const char c = value[i];
        if (c == '"') {
            next = quotedEnd(value, i);
        } else if (c == '(') {
            // Copied whole, so a quote inside it opens no quoted string.
            const qsizetype closed = commentEnd(value, i);
            next = closed < 0 ? value.size() : closed;
        } else if (isBlank(c)) {
            const qsizetype end = pastBlanksAndComments(value, i);
            if (end > i && (end == value.size() || value[end] == ';')) {
                i = end;
                continue;
            }
            next = std::max(end, next);
        }
        out.append(value.sliced(i, next - i));
        i = next;
    }
    return out;
}

} // namespace platform::mime
