/*
 * Turns bytes into text as UTF-8 with a Windows-1252 fallback for each byte that does not fit, and
 * maps characters to and from Windows-1252 codes through one table for 0x80-0x9F. Decoding checks
 * the whole input first and walks it sequence by sequence only when that check fails.
 */
#include "platform/TextCodec.h"

#include <QList>

#include <array>

namespace platform {

namespace {

// Windows-1252 codes 0x80-0x9F; 0 marks the five undefined codes.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Length of a valid UTF-8 sequence starting at `i`, or 0 when the bytes there are not one.
int validUtf8Length(QByteArrayView bytes, qsizetype i) {
    const auto b = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = b(i);
    if (lead < 0x80) return 1;
    int length;
    char32_t min;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > bytes.size()) return 0;
    // The mask keeps the lead byte's payload bits: for length 2 it is 0x7F >> 2 = 0x1F, so C3 A9
    // starts with 3 and ends as (3 << 6) | 0x29 = 0xE9.
    char32_t cp = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms are refused by `min`: C0 80 would give 0, which is below 0x80. Surrogates and
    // codes past 0x10FFFF are not valid UTF-8 either.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

} // namespace

QString decodeText(QByteArrayView bytes) {
    bool wasUtf8 = false;
    return decodeText(bytes, wasUtf8);
}

QString decodeText(QByteArrayView bytes, bool& wasUtf8) {
    // Most files are valid UTF-8 throughout: one checked conversion of the whole.
    wasUtf8 = bytes.isValidUtf8();
    if (wasUtf8) return QString::fromUtf8(bytes);
    QString result;
    result.reserve(bytes.size());
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const int length = validUtf8Length(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // The valid run before the bad byte is converted in one go. For "caf", E9, "!" that run is
        // "caf"; E9 becomes U+00E9 by itself and the next run starts at "!".
        result += QString::fromUtf8(bytes.constData() + runStart, i - runStart);
        const char32_t ch = fromAnsiCode(static_cast<unsigned char>(bytes[i]));
        result += QString::fromUcs4(&ch, 1);
        ++i;
        runStart = i;
    }
    result += QString::fromUtf8(bytes.constData() + runStart, bytes.size() - runStart);
    return result;
}

int ansiCode(char32_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<int>(ch);
    for (int k = 0; k < 32; ++k) {
        if (kHighControls[k] != 0 && kHighControls[k] == ch) return 0x80 + k;
    }
    // The inverse of fromAnsiCode for the undefined codes. Another control such as U+0080 has no
    // code and becomes "?".
    if (ch == 0x81 || ch == 0x8D || ch == 0x8F || ch == 0x90 || ch == 0x9D)
        return static_cast<int>(ch);
    return '?';
}

char32_t fromAnsiCode(int code) {
    // Keeps the low byte, so the table index below stays within 0-31 whatever is passed; -1 counts
    // as 255.
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0 && kHighControls[code - 0x80] != 0)
        return kHighControls[code - 0x80];
    return static_cast<char32_t>(code);
}

QByteArray toAnsi(const QString& text) {
    QByteArray out;
    // Works on whole code points, so a character stored as a surrogate pair gives one "?" and not
    // two.
    const QList<uint> codes = text.toUcs4();
    out.reserve(codes.size());
    for (uint ch : codes)
        out.append(static_cast<char>(ansiCode(ch)));
    return out;
}

} // namespace platform
