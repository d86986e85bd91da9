#include "platform/mime/HeaderValue.h"

#include "platform/TextCodec.h"
#include "platform/mime/Charsets.h"

#include <QHash>
#include <QList>
#include <QUtf8StringView>

#include <algorithm>
#include <utility>

namespace platform::mime {

namespace {

bool hasHighBytes(const QByteArray& bytes) {
    for (char byte : bytes)
        if (static_cast<unsigned char>(byte) >= 0x80) return true;
    return false;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "=XX" (Q encoding) or "%XX" (RFC 2231) escapes; `underscoreIsBlank` for Q.
QByteArray unescapeHex(const QByteArray& text, char escape, bool underscoreIsBlank) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == escape && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
            hexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            bytes += (underscoreIsBlank && c == '_') ? ' ' : c;
        }
    }
    return bytes;
}

struct EncodedWord {
    qsizetype begin = 0, end = 0; // [begin, end) in the text, "=?" to "?="
    QByteArray charset;           // without an RFC 2231 language suffix
    char encoding = 0;            // 'Q' or 'B'
    QByteArray payload;
};

// The next encoded word at or after `from`; false when there is none.
bool nextEncodedWord(const QByteArray& text, qsizetype from, EncodedWord& word) {
    for (qsizetype start = text.indexOf("=?", from); start >= 0;
         start = text.indexOf("=?", start + 2)) {
        const qsizetype mark = text.indexOf('?', start + 2);
        if (mark < 0 || mark + 2 >= text.size() || text[mark + 2] != '?') continue;
        char encoding = text[mark + 1];
        if (encoding == 'q' || encoding == 'b') encoding = static_cast<char>(encoding - 'a' + 'A');
        if (encoding != 'Q' && encoding != 'B') continue;
        const qsizetype close = text.indexOf("?=", mark + 3);
        if (close < 0) return false;
        QByteArray charset = text.mid(start + 2, mark - start - 2);
        if (charset.isEmpty() || charset.contains(' ')) continue;
        if (const qsizetype star = charset.indexOf('*'); star >= 0) charset.truncate(star);
        word = {start, close + 2, charset, encoding, text.mid(mark + 3, close - mark - 3)};
        return true;
    }
    return false;
}

// A B word is a base64 unit of its own: its padding never ends the text of the words after it.
QByteArray decodedPayload(const EncodedWord& word) {
    if (word.encoding == 'B') return QByteArray::fromBase64(word.payload);
    return unescapeHex(word.payload, '=', true);
}

bool onlyBlanks(const QByteArray& text, qsizetype from, qsizetype to) {
    for (qsizetype i = from; i < to; ++i)
        if (text[i] != ' ' && text[i] != '\t') return false;
    return true;
}

// The text of adjacent words: the bytes of words in one charset are joined before they are
// converted, so a character split over two words comes out whole.
QString decodeRun(const QList<EncodedWord>& run) {
    QString text;
    QByteArray bytes;
    QByteArray charset;
    for (const EncodedWord& word : run) {
        if (!bytes.isEmpty() && word.charset.compare(charset, Qt::CaseInsensitive) != 0) {
            text += decodeCharset(bytes, charset);
            bytes.clear();
        }
        charset = word.charset;
        bytes += decodedPayload(word);
    }
    text += decodeCharset(bytes, charset);
    text.remove(QChar(0)); // a NUL would end the text GMime reads back at it
    return text;
}

// Each run of encoded words (RFC 2047) with only blanks between them becomes one UTF-8 word
// holding the run's text as this reader reads it, so GMime's decoder sees whole characters.
QByteArray transcodeEncodedWords(const QByteArray& text) {
    QByteArray out;
    qsizetype copied = 0;
    QList<EncodedWord> run;
    const auto flush = [&] {
        if (run.isEmpty()) return;
        out += text.mid(copied, run.first().begin - copied);
        out += "=?utf-8?B?" + decodeRun(run).toUtf8().toBase64() + "?=";
        copied = run.last().end;
        run.clear();
    };
    EncodedWord word;
    for (qsizetype pos = 0; nextEncodedWord(text, pos, word); pos = word.end) {
        if (!run.isEmpty() && !onlyBlanks(text, run.last().end, word.begin)) flush();
        run.append(word);
    }
    flush();
    if (copied == 0) return text;
    out += text.mid(copied);
    return out;
}

// The value [begin, end) of the extended parameter whose "*=" is at `mark`.
std::pair<qsizetype, qsizetype> extendedValue(const QByteArray& text, qsizetype mark) {
    qsizetype begin = mark + 2;
    while (begin < text.size() && (text[begin] == ' ' || text[begin] == '"'))
        ++begin;
    qsizetype end = begin;
    while (end < text.size() && text[end] != ';' && text[end] != '"')
        ++end;
    return {begin, end};
}

// An encoded NUL ("%00") in an extended value would end the name at it, hiding what follows (a
// "bill.js%00.pdf" would be saved as "bill.js"): it is dropped like any other control character.
QByteArray withoutEncodedNuls(const QByteArray& text) {
    QByteArray out;
    qsizetype copied = 0;
    for (qsizetype pos = text.indexOf("*="); pos > 0; pos = text.indexOf("*=", pos + 2)) {
        const auto [begin, end] = extendedValue(text, pos);
        out += text.mid(copied, begin - copied);
        out += QByteArray(text.mid(begin, end - begin)).replace("%00", "");
        copied = end;
    }
    if (copied == 0) return text;
    out += text.mid(copied);
    return out;
}

// In "name*=charset'lang'%XX" (or "name*0*=" of a continued value) a charset the converter would
// misread is replaced by the one the first piece's bytes are read with.
QByteArray relabelExtendedValues(const QByteArray& text) {
    QByteArray out;
    qsizetype copied = 0;
    for (qsizetype pos = text.indexOf("*="); pos > 0; pos = text.indexOf("*=", pos + 2)) {
        const auto [start, end] = extendedValue(text, pos);
        const bool continued = text[pos - 1] >= '0' && text[pos - 1] <= '9';
        if (continued && !(text[pos - 1] == '0' && pos >= 2 && text[pos - 2] == '*')) continue;
        const QByteArray value = text.mid(start, end - start);
        const qsizetype quote = value.indexOf('\'');
        const qsizetype language = quote > 0 ? value.indexOf('\'', quote + 1) : -1;
        if (language < 0) continue;
        const QByteArray charset = value.left(quote);
        if (convertsLikeGMime(charset)) continue;
        const QByteArray bytes = unescapeHex(value.mid(language + 1), '%', false);
        out += text.mid(copied, start - copied);
        out += effectiveCharset(charset, bytes);
        copied = start + quote;
    }
    if (copied == 0) return text;
    out += text.mid(copied);
    return out;
}

// The value split at each ";" that stands outside a quoted string.
QList<QByteArray> parameterPieces(const QByteArray& value) {
    QList<QByteArray> pieces;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            pieces.append(value.mid(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(value.mid(start));
    return pieces;
}

// For a piece "name*N=..." or "name*N*=...", its name in lower case and N; false for others.
bool sectionOf(const QByteArray& piece, QByteArray& name, int& number) {
    const QByteArray trimmed = piece.trimmed();
    qsizetype end = trimmed.indexOf('=');
    if (end < 0) return false;
    if (end > 0 && trimmed[end - 1] == '*') --end;
    qsizetype digits = end;
    while (digits > 0 && trimmed[digits - 1] >= '0' && trimmed[digits - 1] <= '9')
        --digits;
    if (digits == end || end - digits > 6 || digits < 2 || trimmed[digits - 1] != '*') return false;
    name = trimmed.left(digits - 1).trimmed().toLower();
    number = trimmed.mid(digits, end - digits).toInt();
    return true;
}

} // namespace

QByteArray withSectionsInOrder(const QByteArray& value) {
    if (!value.contains('*')) return value;
    QList<QByteArray> pieces = parameterPieces(value);
    // Per parameter name: where its sections stand, and their numbers in that order.
    QHash<QByteArray, QList<std::pair<int, qsizetype>>> sections;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QByteArray name;
        int number = 0;
        if (sectionOf(pieces[i], name, number)) sections[name].append({number, i});
    }
    bool reordered = false;
    for (QList<std::pair<int, qsizetype>>& places : sections) {
        QList<std::pair<int, qsizetype>> sorted = places;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        if (sorted == places) continue;
        reordered = true;
        const QList<QByteArray> before = pieces;
        for (qsizetype k = 0; k < places.size(); ++k)
            pieces[places[k].second] = before[sorted[k].second];
    }
    return reordered ? pieces.join(';') : value;
}

QByteArray unfold(const QByteArray& raw) {
    QByteArray text = raw;
    text.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return text;
}

QByteArray prepareHeaderValue(const QByteArray& raw) {
    QByteArray text = unfold(raw);
    if (hasHighBytes(text) && !QUtf8StringView(text).isValidUtf8())
        text = decodeText(text).toUtf8();
    return relabelExtendedValues(withoutEncodedNuls(transcodeEncodedWords(text)));
}

QByteArray withoutAngles(QByteArray id) {
    id = id.trimmed();
    if (id.startsWith('<')) id.remove(0, 1);
    if (id.endsWith('>')) id.chop(1);
    return id.trimmed();
}

QString cleanHeaderText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == '\r' || c == '\n' || c == '\t')
            clean += QLatin1Char(' ');
        else if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F))
            clean += ch;
    }
    return clean.trimmed();
}

} // namespace platform::mime
