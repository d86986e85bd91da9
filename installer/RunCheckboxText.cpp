#include "installer/RunCheckboxText.h"

#include "installer/PathUtils.h"
#include "installer/PrintableName.h"
#include "installer/TextStrings.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace installer {

namespace {

constexpr char16_t kVisibleBlank = u'\u2423';
constexpr qsizetype kEscapeSize = 8; // "<U+XXXX>"

bool isBlank(const QString& text, qsizetype i) {
    return i >= 0 && i < text.size() && text[i].category() == QChar::Separator_Space;
}

// The pieces a shortened text keeps or drops whole: an escape "<U+XXXX>", a character (with
// both halves of a surrogate pair). An escape cut in half would no longer say what it stands for.
QStringList pieces(const QString& text) {
    static const QRegularExpression escape(QStringLiteral("<U\\+[0-9A-F]{4}>"));
    QStringList out;
    for (qsizetype i = 0; i < text.size();) {
        const QRegularExpressionMatch match =
            escape.match(text, i, QRegularExpression::NormalMatch,
                         QRegularExpression::AnchorAtOffsetMatchOption);
        const qsizetype length = match.hasMatch()                                   ? kEscapeSize
                                 : text[i].isHighSurrogate() && i + 1 < text.size() ? 2
                                                                                    : 1;
        out.append(text.mid(i, length));
        i += length;
    }
    return out;
}

// The longest run of pieces between escapes: where a cut loses the least that matters, the
// escapes saying which characters the name hides.
std::pair<qsizetype, qsizetype> longestPlainRun(const QStringList& parts) {
    std::pair<qsizetype, qsizetype> best{0, 0};
    qsizetype start = 0;
    for (qsizetype i = 0; i <= parts.size(); ++i) {
        if (i < parts.size() && parts[i].size() != kEscapeSize) continue;
        if (i - start > best.second - best.first) best = {start, i};
        start = i + 1;
    }
    return best;
}

// `text` in `room` pixels: whole when it fits; else "…" stands for what is left out of the
// middle of its longest run between escapes (or of the whole text when the rest does not fit),
// its start and its end taking turns to fill the room.
QString shortened(const QString& text, const QFontMetrics& metrics, int room) {
    if (metrics.horizontalAdvance(text) <= room) return text;
    const QStringList parts = pieces(text);
    qsizetype first = 0, last = parts.size();
    QString head, tail;
    const auto [start, end] = longestPlainRun(parts);
    const QString before = parts.mid(0, start).join(QString());
    const QString after = parts.mid(end).join(QString());
    if (metrics.horizontalAdvance(before + u'…' + after) <= room) {
        first = start;
        last = end;
        head = before;
        tail = after;
    }
    bool fromEnd = true, blocked = false;
    while (first < last) {
        const QString candidate =
            fromEnd ? head + u'…' + parts[last - 1] + tail : head + parts[first] + u'…' + tail;
        if (metrics.horizontalAdvance(candidate) <= room) {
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
    return head + u'…' + tail;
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
    QString out = name;
    const qsizetype last = name.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const bool hidden = i == 0 || i == last || isBlank(name, i - 1) || isBlank(name, i + 1);
        if (isBlank(name, i) && hidden) out[i] = QChar(kVisibleBlank);
    }
    return out;
}

QString FittedRunCheckboxText(const RunCheckboxText& text, const QFontMetrics& metrics, int width) {
    QString words = text.words, file = text.file;
    if (metrics.horizontalAdvance(words + file) > width) {
        // The file keeps at least half of the box, whatever the package's words take.
        const int fileRoom = std::max(width - metrics.horizontalAdvance(words), width / 2);
        file = shortened(file, metrics, fileRoom);
        words = shortened(words, metrics, width - metrics.horizontalAdvance(file));
    }
    return words + file.replace(u'&', QStringLiteral("&&"));
}

} // namespace installer
