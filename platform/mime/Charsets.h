#pragma once
// Character sets of mail text: every text the reader hands out is Unicode, whatever the message
// declared. A missing, ASCII, UTF-8 or unknown label is read as UTF-8 when the bytes are valid
// UTF-8, else as Windows-1252; ISO-8859-1 is read as its superset Windows-1252 (mail labelled
// Latin-1 often carries Windows quotes and dashes), Shift_JIS and its aliases as Windows-31J
// (CP932) and EUC-KR and its aliases as CP949, for the same reason.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::mime {

// The text of `bytes` in the charset `label` (as the message declares it, may be empty).
// Never fails: bytes a charset cannot convert are read as Windows-1252, one by one.
QString decodeCharset(const QByteArray& bytes, const QByteArray& label);

// The charset a part declares: `charset`, its charset parameter as GMime read it, from its
// Content-Type value `contentType`. A comment glued to the unquoted value ("koi8-r(Cyrillic)")
// is no part of the charset, but is dropped only when the value as written names no charset the
// converter knows.
QByteArray declaredCharset(const QByteArray& charset, QByteArrayView contentType);

// The charset `bytes` are read with when declared as `label`: "utf-8", "windows-1252" or a
// charset the converter knows (in lower case).
QByteArray effectiveCharset(const QByteArray& label, const QByteArray& bytes);

// False when this reading of `label` differs from a plain conversion (a loose, unknown or
// Latin-1 label), so text in it must be converted here rather than by GMime.
bool convertsLikeGMime(const QByteArray& label);

} // namespace platform::mime
