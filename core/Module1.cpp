/*
 * Holds small, mostly independent helpers for files, records, addresses, numbers and percent
 * codes. The address functions build on each other: SplitAddressList unescapes and cuts a stored
 * list, IsValidAddressList has the mail parser read a typed one, and both leave the verdict on
 * each address to IsValidEmail. ToNumber cleans a text step by step before converting it, and the
 * order of those steps decides the result. File access and message boxes go through the platform
 * layer.
 */
#include "core/Module1.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"
#include "platform/ShellOpen.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/mime/MailAddress.h"

#include <QDir>
#include <algorithm>
#include <cmath>

namespace core {

namespace {

const QString kAllowed = QStringLiteral("abcdefghijklmnopqrstuvwxyz_1234567890");

// Matching ignores case, so the lower-case letters in kAllowed also admit the upper-case ones.
bool isAllowed(QChar c, const QString& extra) {
    return kAllowed.contains(c, Qt::CaseInsensitive) || extra.contains(c, Qt::CaseInsensitive);
}

// Gives -1 for a character that is no hex digit, which UrlDecode uses to leave a malformed
// sequence as it stands.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

bool FileExists(const QString& path) {
    return platform::fileSystem().fileExists(path);
}

QStringList ReadFileLines(const QString& path) {
    QStringList lines;
    if (FileExists(path)) lines = platform::readLines(path);
    // The empty string lets a caller read element 0 without testing the size first.
    if (lines.isEmpty()) lines.append(QString());
    return lines;
}

void DeleteFolder(const QString& path) {
    platform::FileSystem& fs = platform::fileSystem();
    if (path.isEmpty() || !fs.folderExists(path)) return;
    // The names are collected before the first removal, so deleting does not disturb the listing.
    // Hidden files are not listed, and one that remains keeps the folder from being empty.
    const QStringList names = QDir(path).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString file = path + u'/' + name;
        if (FileExists(file)) fs.remove(file);
    }
    fs.removeFolder(path);
}

namespace {

void tellNoProgram(const QString& file) {
    platform::dialogs().messageBox(QStringLiteral("There is no program on this desktop to open '") +
                                       file + QStringLiteral("'."),
                                   platform::vbExclamation);
}

} // namespace

void ShellOpenFile(const QString& folder, const QString& file) {
    // The callback holds its own copy of the file name, so it does not depend on this call still
    // running. Results above 32 mean success, following the shell's convention.
    const int result = platform::shellOpen().open(folder, file, [file] { tellNoProgram(file); });
    if (result > 32) return;
    QString text;
    switch (result) {
    case 2:
        // A missing file whose name ends in "htm" is passed over in silence. The comparison is
        // case-sensitive and looks at the last three characters, so "html" does get the message.
        if (file.right(3) == u"htm") return;
        text = QStringLiteral("File not found.");
        break;
    case 3:
        text = QStringLiteral("Path not found.");
        break;
    case 5:
        text = QStringLiteral("Access denied.");
        break;
    case 8:
        text = QStringLiteral("Out of Memory.");
        break;
    case 31:
        return tellNoProgram(file);
    case 32:
        text = QStringLiteral("Shell32.dll not found.");
        break;
    default:
        return;
    }
    platform::dialogs().messageBox(text, platform::vbCritical, QStringLiteral("Z-Odez:"));
}

QString EscapeField(const QString& text) {
    if (text.isNull()) return text;
    QString out = text;
    // The order of the three replacements is free, as none inserts a character that another one
    // looks for.
    out.replace(u',', QStringLiteral("%2C"));
    out.replace(u'\r', QStringLiteral("%0D"));
    out.replace(u'\n', QStringLiteral("%0A"));
    return out;
}

QString UnescapeField(const QString& text) {
    // Most fields hold no escape at all: they are given back shared, not copied.
    if (!text.contains(u'%')) return text;
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(UnescapeFieldTo(text, out.data()));
    return out;
}

// One pass gives what the three replacements in turn would: no replacement brings a "%".
qsizetype UnescapeFieldTo(QStringView text, QChar* out) {
    // Unescaped stretches are copied in blocks between the escapes found. For "a%2Cb%" the escape
    // at 1 copies "a", writes "," and sets copied to 4; the last "%" has no two characters after
    // it, so the loop ends and "b%" is copied as it is. Three characters become one, so the output
    // never outgrows the input.
    const qsizetype n = text.size();
    qsizetype written = 0;
    qsizetype copied = 0;
    const auto copyUpTo = [&](qsizetype end) {
        std::copy(text.begin() + copied, text.begin() + end, out + written);
        written += end - copied;
    };
    for (qsizetype at = text.indexOf(u'%'); at >= 0 && at + 2 < n;
         at = text.indexOf(u'%', at + 1)) {
        const QChar a = text[at + 1];
        // The second hex digit may be in either case, so "%2c" is read like "%2C".
        const QChar b = text[at + 2].toUpper();
        const QChar code = a == u'2' && b == u'C'   ? u','
                           : a == u'0' && b == u'D' ? u'\r'
                           : a == u'0' && b == u'A' ? u'\n'
                                                    : QChar();
        // The search goes on at the very next character, not behind the three just looked at, so
        // "%%2C" gives "%,".
        if (code.isNull()) continue;
        copyUpTo(at);
        out[written++] = code;
        copied = at + 3;
        // Together with the step of the loop this resumes the search just behind the escape.
        at += 2;
    }
    copyUpTo(n);
    return written;
}

QStringList SplitAddressList(const QString& list) {
    QStringList valid;
    if (!list.isEmpty()) {
        // Unescaping comes before the split so that a stored "%2C" separates addresses too. A
        // "%0D" or "%0A" does not: it becomes a control character, and IsValidEmail then rejects
        // the piece holding it.
        QString flat = UnescapeField(list);
        flat.replace(u';', u',');
        flat.remove(u' ');
        for (const QString& piece : flat.split(u',')) {
            if (IsValidEmail(piece)) valid.append(piece);
        }
    }
    if (valid.isEmpty()) valid.append(QString());
    return valid;
}

bool IsValidEmail(const QString& address) {
    if (address.isNull()) return false;
    // Control characters would carry into SMTP commands and headers.
    for (QChar c : address) {
        if (c.category() == QChar::Other_Control) return false;
    }
    const QStringList atPieces = address.split(u'@');
    if (atPieces.size() < 2) return false;
    const QStringList domain = atPieces[1].split(u'.');
    if (domain.size() < 2) return false;
    return !domain[0].isEmpty() && !domain[1].isEmpty();
}

bool IsValidAddressList(const QString& list) {
    const platform::mime::AddressList read = platform::mime::parseAddressList(list);
    if (!read.bad.isEmpty() || read.addresses.isEmpty()) return false;
    for (const platform::mime::MailAddress& address : read.addresses)
        if (!IsValidEmail(address.address)) return false;
    return true;
}

QString KeepAllowedChars(const QString& text, const QString& extra) {
    QString out;
    for (QChar c : text) {
        if (isAllowed(c, extra)) out.append(c);
    }
    return out.isEmpty() ? text : out;
}

long long Number::toInteger() const {
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return isNumber ? std::llround(value) : 0;
}

Number ToNumber(const QString& value) {
    if (value.isEmpty() || value == u"0") return numberResult(0);
    QString text;
    // Everything but digits, "." and "-" is dropped, so a "," can only group digits: "1,234.50"
    // becomes "1234.50".
    for (QChar c : value) {
        if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'-') text.append(c);
    }
    if (text.isEmpty()) return numberResult(0);
    // Trailing zeros go only when there is a point, or "500" would shrink to "5". A second point
    // ends the number: "1.2.3" is read as "1.2".
    if (text.contains(u'.')) {
        const QStringList pieces = text.split(u'.');
        text = pieces[0] + u'.' + pieces[1];
        while (text.endsWith(u'0'))
            text.chop(1);
    }
    while (text.endsWith(u'.'))
        text.chop(1);
    // Also takes the zero of "0.5", which the line after the loop puts back. A text of zeros alone
    // ends up empty and counts as 0.
    while (text.startsWith(u'0'))
        text.remove(0, 1);
    if (text.startsWith(u'.')) text.prepend(u'0');
    if (text.isEmpty()) return numberResult(0);

    // A decimal number: an optional leading "-", digits, at most one ".", at most 28 digits.
    const QString digits = text.mid(text.startsWith(u'-') ? 1 : 0);
    // A "-" behind the first character makes the text no number: "5-2" skips the conversion and is
    // returned as text.
    const bool wellFormed = !digits.isEmpty() && !digits.contains(u'-') && digits != u"." &&
                            QString(digits).remove(u'.').size() <= 28;
    bool ok = false;
    const double number = wellFormed ? text.toDouble(&ok) : 0;
    if (ok) return numberResult(number);
    // What did not convert is returned without its fraction, so "1-2.5" gives the text "1-2".
    const QString cut = text.left(text.indexOf(u'.') < 0 ? text.size() : text.indexOf(u'.'));
    return cut.isEmpty() ? numberResult(0) : textResult(cut);
}

QString UrlEncode(const QString& text, bool strict) {
    QString out;
    // Going by code points makes a surrogate pair one character, and so one "%" sequence rather
    // than two.
    for (char32_t ch : text.toUcs4()) {
        const QChar c = ch < 0x10000 ? QChar(static_cast<char16_t>(ch)) : QChar();
        // The ASCII test is needed beside isAllowed, because matching without case would also let
        // through a character such as the long s, which folds to "s".
        if (ch < 0x80 && (isAllowed(c, QString()) || (!strict && (ch == '?' || ch == '.')))) {
            out.append(c);
            continue;
        }
        out += u'%' + QString::number(platform::ansiCode(ch), 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

QString UrlDecode(const QString& text) {
    if (!text.contains(u'%')) return text;
    // Each piece after the first began with a "%", which the split removed. "a%41b%zz" gives "a",
    // "41b" and "zz": the second becomes "Ab", the third gets its "%" back, and the result is
    // "aAb%zz".
    const QStringList pieces = text.split(u'%');
    QString out = pieces[0];
    for (qsizetype k = 1; k < pieces.size(); ++k) {
        const QString& piece = pieces[k];
        const int hi = piece.size() >= 2 ? hexValue(piece[0]) : -1;
        const int lo = piece.size() >= 2 ? hexValue(piece[1]) : -1;
        if (hi >= 0 && lo >= 0) {
            const char32_t ch = platform::fromAnsiCode(hi * 16 + lo);
            out += QString::fromUcs4(&ch, 1) + piece.mid(2);
        } else {
            out += u'%' + piece;
        }
    }
    return out.replace(u'+', u' ');
}

QString ColorToHtml(int color) {
    // The mask drops the top byte, which also keeps a negative value to six digits. Red is the
    // lowest byte: 0x0000FF gives "0000FF", and taking the pairs from the back gives "#FF0000".
    const QString hex = QString::number(color & 0xFFFFFF, 16).toUpper().rightJustified(6, u'0');
    return u'#' + hex.mid(4, 2) + hex.mid(2, 2) + hex.mid(0, 2);
}

} // namespace core
