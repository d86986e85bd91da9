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

// Past the ";" that ends the parameter at `from`, or the end; quoted strings and comments
// passed over whole.
qsizetype parameterEnd(QByteArrayView value, qsizetype from) {
    for (qsizetype i = from; i < value.size(); ++i) {
        if (value[i] == '"') {
            i = quotedEnd(value, i) - 1;
        } else if (value[i] == '(') {
            const qsizetype closed = commentEnd(value, i);
            i = closed < 0 ? value.size() : closed - 1;
        } else if (value[i] == ';') {
            return i;
        }
    }
    return value.size();
}

// The glued comment of the parameter value that starts at `from` and ends before `end`.
GluedComment gluedCommentOf(QByteArrayView value, qsizetype from, qsizetype end) {
    qsizetype token = from;
    while (token < end && value[token] != '(' && value[token] != '"' && !isBlank(value[token]))
        ++token;
    if (token == from || token == end || value[token] != '(') return {};
    qsizetype comments = token;
    while (comments < end && value[comments] == '(') {
        const qsizetype closed = commentEnd(value, comments);
        if (closed < 0 || closed > end) return {};
        comments = closed;
    }
    if (pastBlanks(value, comments) < end) return {};
    return {from, token, comments};
}

} // namespace

GluedComment gluedComment(QByteArrayView value, QByteArrayView name) {
    for (qsizetype start = parameterEnd(value, 0); start < value.size();) {
        const qsizetype end = parameterEnd(value, start + 1);
        const QByteArrayView parameter = value.sliced(start + 1, end - start - 1);
        const qsizetype equals = parameter.indexOf('=');
        if (equals > 0 && parameter.first(equals).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return gluedCommentOf(value, pastBlanks(value, start + 1 + equals + 1), end);
        start = end;
    }
    return {};
}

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
