#pragma once
// Character codes of text read from and written to the program's files.
// Files are written in UTF-8. Files written by the original platform are Windows-1252, so a
// byte sequence that is not valid UTF-8 is read as Windows-1252, byte by byte.
// Where the program computes on "ANSI" character codes, the code is the Windows-1252 code of
// the character; a character that Windows-1252 lacks counts as "?" (63).

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

namespace platform {

// Decodes UTF-8, reading each byte of an invalid sequence as a Windows-1252 character.
QString decodeText(QByteArrayView bytes);
// The same, telling in `wasUtf8` whether the bytes were valid UTF-8 throughout, so a caller that
// must know need not check them a second time.
QString decodeText(QByteArrayView bytes, bool& wasUtf8);

// The Windows-1252 code (0-255) of a character; 63 ("?") when Windows-1252 lacks it.
int ansiCode(char32_t ch);

// The character whose Windows-1252 code is `code` (0-255). The five codes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control character of the same number.
char32_t fromAnsiCode(int code);

// The Windows-1252 bytes of a text (characters it lacks become "?").
QByteArray toAnsi(const QString& text);

} // namespace platform
