#include "installer/RunCheckboxText.h"

#include "installer/PathUtils.h"
#include "installer/PrintableName.h"
#include "installer/TextStrings.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <utility>

namespace installer {

namespace {

constexpr char16_t kVisibleBlank = u'\u2423';
constexpr char16_t kEllipsis = u'\u2026';
// Up to this many blanks are shown one "␣" each; a longer run as "␣×N", as a count is read at
// a glance where a row of marks would have to be counted, and takes the room of the name.
constexpr qsizetype kLongestMarkedRun = 3;

bool isBlank(QChar c) {
    return c.category() == QChar::Separator_Space;
}

// The marks a shortened text keeps or drops whole: an escape "<U+XXXX>", a counted run of
// blanks "␣×N". Cut in half, one would no longer say what it stands for.
const QRegularExpression& marks() {
    static const QRegularExpression mark(QStringLiteral("<U\\+[0-9A-F]{4}>|\u2423\u00d7[0-9]+"));
    return mark;
}

// The pieces of `text`: its marks and its characters (both halves of a surrogate pair together).
QStringList pieces(const QString& text) {
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const QRegularExpressionMatch match =
            marks().match(text, i, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption);
        const qsizetype length = match.hasMatch() ? match.capturedLength()
                                 : text[i].isHighSurrogate() && i + 1 < text.size() ? 2
                                                                                    : 1;
        out.append(text.mid(i, length));
        i += length;
    }
    return out;
}

bool isMark(const QString& piece) {
    return piece.size() > 2;
}

// The longest run of pieces between marks: where a cut loses the least that matters, the marks
// saying which characters the name hides.
std::pair<qsizetype, qsizetype> longestPlainRun(const QStringList& parts) {
    std::pair<qsizetype, qsizetype> best{0, 0};
    qsizetype start = 0;
    for (qsizetype i = 0; i <= parts.size(); ++i) {
        if (i < parts.size() && !isMark(parts[i])) continue;
        if (i - start > best.second - best.first) best = {start, i};
        start = i + 1;
    }
    return best;
}

using Fits = std::function<bool(const QString&)>;

// `text` as it `fits`: whole when it does; else "…" stands for what is left out of the middle
// of its longest run between marks (or of the whole text when the rest does not fit), its start
// and its end taking turns to fill the room; nothing when not even "…" fits.
QString shortened(const QString& text, const Fits& fits) {
    if (fits(text)) return text;
    if (!fits(QString(kEllipsis))) return QString();
    const QStringList parts = pieces(text);
    qsizetype first = 0, last = parts.size();
    QString head, tail;
    const auto [start, end] = longestPlainRun(parts);
    const QString before = parts.mid(0, start).join(QString());
    const QString after = parts.mid(end).join(QString());
    if (fits(before + kEllipsis + after)) {
        first = start;
        last = end;
        head = before;
        tail = after;
    }
    bool fromEnd = true, blocked = false;
    while (first < last) {
        const QString candidate = fromEnd ? head + kEllipsis + parts[last - 1] + tail
                                          : head + parts[first] + kEllipsis + tail;
        if (fits(candidate)) {
            if (fromEnd)
                tail.prepend(parts[--last]);
            else
                head += parts[first++];
            blocked = false;
        } else if (blocked) {
            break;
        } else {
            blocked = true;
        }
        fromEnd = !fromEnd;
    }
    return head + kEllipsis + tail;
}

} // namespace

RunCheckboxText RunCheckboxTextOf(const TextStrings& t, const QString& command) {
    const QString verb = StrIStr(command, QStringLiteral(".INF")) >= 0 ? t[49] : t[48];
    QString file = command.section(u'|', 0, 0);
    for (const char* token : {"></", "><", "{P}/", "{P}"})
        file.remove(QString::fromLatin1(token), Qt::CaseInsensitive);
    return {PrintableName(t[47]) + u' ' + PrintableName(verb) + u' ',
            VisibleBlanks(PrintableName(file))};
}

QString VisibleBlanks(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size();) {
        qsizetype end = i;
        while (end < name.size() && isBlank(name[end]))
            ++end;
        const qsizetype run = end - i;
        if (run == 0)
            out += name[end++];
        else if (run > kLongestMarkedRun)
            out += kVisibleBlank + QStringLiteral("\u00d7%1").arg(run);
        else if (run > 1 || i == 0 || end == name.size())
            out += QString(run, QChar(kVisibleBlank));
        else
            out += name[i];
        i = end;
    }
    return out;
}

QString FittedRunCheckboxText(const RunCheckboxText& text, const QFontMetrics& metrics, int width) {
    const Fits fitsBox = [&](const QString& line) {
        return metrics.horizontalAdvance(line) <= width;
    };
    QString file = text.file, words;
    // The file gives way only where it is wider than the box on its own; the words first.
    if (fitsBox(file))
        words = shortened(text.words, [&](const QString& shown) { return fitsBox(shown + file); });
    else
        file = shortened(file, fitsBox);
    return words + file.replace(u'&', QStringLiteral("&&"));
}

} // namespace installer
