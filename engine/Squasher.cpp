/*
 * Cuts a message down to a few plain characters. Each text goes through the same path: tags out,
 * unwanted characters out, repeats collapsed, then the cut. The message function splits one
 * maximum between subject and body, squashing the subject first because its final length decides
 * what the body may use.
 */
#include "engine/Squasher.h"

#include <cmath>

namespace engine {

namespace {

// The loops below need only a handful of rounds for a text of ordinary size; the limit only
// bounds them.
constexpr int kMaxRounds = 10000;

bool isHtmlFormat(const QString& format) {
    return !format.isEmpty() && format != u"text";
}

bool isKept(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == ' ' ||
           u == '.' || u == '?' || u == '!' || u == '\r' || u == '\n';
}

// The text between the tags; with a body element, only what stands from its start on.
QString withoutTags(const QString& page) {
    QString text = page;
    const QString bodyTag = QStringLiteral("<BODY");
    const qsizetype start = text.indexOf(bodyTag, 0, Qt::CaseInsensitive);
    if (start >= 0) {
        // The piece between the first "<BODY" and the next one, the head dropped.
        const qsizetype from = start + bodyTag.size();
        const qsizetype next = text.indexOf(bodyTag, from, Qt::CaseInsensitive);
        text = QStringLiteral("<body") + text.mid(from, next < 0 ? -1 : next - from);
    }
    QString result;
    // Each piece starts just after a "<", so the part behind its ">" is text: "<b>Hi</b> you"
    // gives "b>Hi" and "/b> you", joined as "Hi you". Piece 0 stands before the first tag and is
    // left out.
    const QStringList pieces = text.split(u'<');
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        if (pieces[i].isEmpty()) continue;
        const QStringList parts = pieces[i].split(u'>');
        if (parts.size() >= 2) result += parts[1];
    }
    // A page that yields no text is handed back whole, tags included.
    return result.isEmpty() ? page : result;
}

// One replace pass can leave new pairs, hence the loop: four blanks become two, then one.
void collapse(QString& text, const QString& run, const QString& into) {
    for (int rounds = 0; rounds < kMaxRounds && text.contains(run); ++rounds)
        text.replace(run, into);
}

QString squashedLayout(const QString& first, const QString& second) {
    return first + u' ' + second;
}

} // namespace

QString SquashText(const QString& text, double maxLen, const QString& format) {
    QString squashed = text;
    if (isHtmlFormat(format) && squashed.contains(u'<') && squashed.contains(u'>'))
        squashed = withoutTags(squashed);
    // Must precede the collapsing, since dropping characters brings blanks together: "a - b"
    // becomes "a  b", then "a b". The cut comes last so that it counts only what remains.
    squashed.removeIf([](QChar c) { return !isKept(c); });
    collapse(squashed, QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    collapse(squashed, QStringLiteral("  "), QStringLiteral(" "));
    // Reached with tiny maximums: with 2, a long subject keeps 1 character and the text gets 2 - 1
    // - 2 = -1.
    if (maxLen < 0) return QString(); // a squashed copy never outgrows its maximum
    if (squashed.size() > maxLen) squashed.truncate(qsizetype(std::nearbyint(maxLen)));
    return squashed;
}

QStringList SquashMessage(const QString& subject, QString& body, const QString& bodyFormat,
                          const core::SquasherOptions& options) {
    const double max = options.maxLength;
    QString newSubject;
    switch (options.layout) {
    case core::SquashLayout::AllInSubject: {
        QString oneLine = body;
        // CR LF becomes one blank; both characters would otherwise pass the filter and stay in the
        // subject.
        oneLine.replace(u'\r', u' ');
        oneLine.remove(u'\n');
        newSubject = SquashText(subject, max / 3, QString());
        // Room the subject leaves unused goes to the text: with a maximum of 160, a long subject
        // is cut to 53 and the text gets 105, while a subject of 20 leaves it 138. The 2 held back
        // covers the joining blank.
        const QString text = SquashText(oneLine, max - newSubject.size() - 2, bodyFormat);
        newSubject = squashedLayout(newSubject, text);
        body = QStringLiteral("_");
        break;
    }
    case core::SquashLayout::AllInBody: {
        const QString head = SquashText(subject, max / 3, QString());
        body = squashedLayout(head, SquashText(body, max - head.size() - 3, bodyFormat));
        newSubject = QStringLiteral("_");
        break;
    }
    case core::SquashLayout::Original:
        newSubject = SquashText(subject, max, QString());
        body = SquashText(body, max, bodyFormat);
        break;
    }
    return {newSubject, body};
}

} // namespace engine
