#pragma once
// Character sets of mail text: every text the reader hands out is Unicode, whatever the message
// declared. A missing, ASCII, UTF-8 or unknown label is read as UTF-8 when the bytes are valid
// UTF-8, else as Windows-1252; ISO-8859-1 is read as its superset Windows-1252 (mail labelled
// Latin-1 often carries Windows quotes and dashes), Shift_JIS and its aliases as Windows-31J
// (CP932) and EUC-KR and its aliases as CP949, for the same reason.

#include <QByteArray>
#include <QString>

namespace platform::mime {

// The text of `bytes` in the charset `label` (as the message declares it, may be empty).
// Never fails: bytes a charset cannot convert are read as Windows-1252, one by one.
QString decodeCharset(const QByteArray& bytes, const QByteArray& label);

// The charset `bytes` are read with when declared as `label`: "utf-8", "windows-1252" or a
// charset the converter knows (in lower case).
QByteArray effectiveCharset(const QByteArray& label, const QByteArray& bytes);

// False when this reading of `label` differs from a plain conversion (a loose, unknown or
// Latin-1 label), so text in it must be converted here rather than by GMime.
bool convertsLikeGMime(const QByteArray& label);

} // namespace platform::mime
