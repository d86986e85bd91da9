#pragma once
// The shared helpers every part of the program calls: file existence and lines, folder removal,
// opening a file with its program, field escaping, address checks, a lenient number parser, a
// character filter, percent encoding and a colour converter. They keep no state.

#include <QString>
#include <QStringList>

namespace core {

// True when a file (not a folder) exists at `path`; false for an empty path.
bool FileExists(const QString& path);

// The file's lines (CR LF or lone CR end a line). Always at least one element: a missing or
// empty file gives one empty string.
QStringList ReadFileLines(const QString& path);

// Deletes the plain files of `path` (no sub-folders, no hidden files), then the folder if it is
// empty by then. Reports nothing.
void DeleteFolder(const QString& path);

// Opens `file` (relative to `folder` or a full path) with its program; on failure shows the
// shell's error text in a critical message box titled "Z-Odez:".
void ShellOpenFile(const QString& folder, const QString& file);

// Field escaping of comma-separated records: "," CR LF as "%2C" "%0D" "%0A"; "%" itself is not
// escaped. A null text passes through unchanged.
QString EscapeField(const QString& text);
QString UnescapeField(const QString& text);
// The same into `out`, which holds at least text.size() characters; gives the length written.
qsizetype UnescapeFieldTo(QStringView text, QChar* out);

// The valid addresses of a ";"- or ","-separated list (escaped or not), blanks removed.
// Always at least one element: one empty string when none is valid.
QStringList SplitAddressList(const QString& list);

// The program's address check: an "@", and after it two non-empty "."-separated pieces.
// No control character may stand anywhere in the address.
bool IsValidEmail(const QString& address);

// A list as people type it ("Name <addr>", quoted names, "," or ";" between), unescaped: true
// when it holds at least one address, every piece reads as an address and each bare address
// passes IsValidEmail. This is what the send step will take, so a stored list is judged by it.
bool IsValidAddressList(const QString& list);

// The characters of `text` that are ASCII letters, digits, "_" or in `extra` (letters compared
// without case); `text` itself when none is left.
QString KeepAllowedChars(const QString& text, const QString& extra);

// The result of ToNumber: a number, or the cleaned text when it does not convert ("5-2").
struct Number {
    bool isNumber = true;
    double value = 0;
    QString text; // set when !isNumber

    // The number, or 0 for a text result.
    double orZero() const { return isNumber ? value : 0; }
    // The number rounded to an integer, or 0 for a text result.
    long long toInteger() const;
    bool operator==(const Number&) const = default;
};
inline Number numberResult(double v) {
    return Number{true, v, {}};
}
inline Number textResult(const QString& t) {
    return Number{false, 0, t};
}

// Reads the number out of a text such as "7 Days", "500 kb" or "1,234.50".
Number ToNumber(const QString& value);

// Percent encoding on Windows-1252 codes; letters, digits and "_" kept, and "?" "." when not
// strict.
QString UrlEncode(const QString& text, bool strict);
// Decodes "%XX" sequences (Windows-1252 codes) and then turns every "+" into a blank; a text
// without "%" is returned unchanged.
QString UrlDecode(const QString& text);

// A 0xBBGGRR colour as "#RRGGBB".
QString ColorToHtml(int color);

} // namespace core
