/*
 * Splits and joins pages as plain text by searching for the body tag, with no HTML parser: one
 * function cuts a body's content out, the other inserts content right after the opening tag.
 */
#include "platform/editor/PageJoin.h"

#include <QRegularExpression>

namespace platform {

namespace {

const QRegularExpression& bodyTag() {
    static const QRegularExpression tag(QStringLiteral("<body(\\s[^>]*)?>"),
                                        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

} // namespace

QString bodyContentOf(const QString& html) {
    const QRegularExpressionMatch open = bodyTag().match(html);
    if (!open.hasMatch()) return html;
    const qsizetype start = open.capturedEnd();
    // The last end tag counts; when there is none, or it stands before the body opens, everything
    // after the opening tag is taken.
    const qsizetype end = html.lastIndexOf(QStringLiteral("</body"), -1, Qt::CaseInsensitive);
    return html.mid(start, end >= start ? end - start : -1);
}

QString withContentFirst(const QString& page, const QString& content) {
    const QRegularExpressionMatch open = bodyTag().match(page);
    qsizetype at = open.hasMatch() ? open.capturedEnd() : 0;
    if (!open.hasMatch()) {
        const qsizetype head = page.indexOf(QStringLiteral("</head>"), 0, Qt::CaseInsensitive);
        if (head >= 0) at = head + 7;
    }
    return page.left(at) + content + page.mid(at);
}

} // namespace platform
