#include "platform/page/HtmlBogusComments.h"

namespace platform {

namespace {

bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The position just past the ">" of the tag whose name starts at `from`; a quote after "="
// runs to its closing quote.
qsizetype tagEnd(const QString& html, qsizetype from) {
    QChar last;
    for (qsizetype i = from; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c == u'>') return i + 1;
        if ((c == u'"' || c == u'\'') && last == u'=') {
            i = html.indexOf(c, i + 1);
            if (i < 0) return html.size();
        }
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n') last = c;
    }
    return html.size();
}

// The name of the tag whose name starts at `from`.
QStringView tagName(const QString& html, qsizetype from) {
    qsizetype end = from;
    while (end < html.size() && (isAsciiLetter(html[end]) || html[end].isDigit()))
        ++end;
    return QStringView(html).mid(from, end - from);
}

// Where the scan goes on after the start tag at `at` ("<" then a letter): past the tag, and
// past the text of a script or style, which the parser reads up to its end tag.
qsizetype afterStartTag(const QString& html, qsizetype at) {
    const QStringView name = tagName(html, at + 1);
    const qsizetype end = tagEnd(html, at + 1);
    if (name.compare(u"script", Qt::CaseInsensitive) != 0 &&
        name.compare(u"style", Qt::CaseInsensitive) != 0)
        return end;
    const qsizetype close =
        html.indexOf(QStringLiteral("</") + name.toString(), end, Qt::CaseInsensitive);
    return close < 0 ? html.size() : close;
}

} // namespace

QString withoutBogusComments(const QString& html) {
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while ((i = html.indexOf(u'<', i)) >= 0 && i + 1 < html.size()) {
        const QStringView rest = QStringView(html).mid(i);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = html.indexOf(QStringLiteral("-->"), i + 4);
            i = end < 0 ? html.size() : end + 3;
        } else if (rest.startsWith(u"<!doctype", Qt::CaseInsensitive)) {
            i = tagEnd(html, i + 2);
        } else if (rest[1] == u'!') {
            const qsizetype end = html.indexOf(u'>', i + 2);
            out += QStringView(html).mid(copied, i - copied);
            copied = i = end < 0 ? html.size() : end + 1;
        } else if (isAsciiLetter(rest[1])) {
            i = afterStartTag(html, i);
        } else {
            ++i;
        }
    }
    if (copied == 0) return html;
    out += QStringView(html).mid(copied);
    return out;
}

} // namespace platform
