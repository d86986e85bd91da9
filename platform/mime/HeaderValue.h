#pragma once
// Raw header values on their way to GMime's decoders, and decoded texts on their way out.

#include <QByteArray>
#include <QString>

namespace platform::mime {

// The raw value without its line breaks (folding undone).
QByteArray unfold(const QByteArray& raw);

// A raw header value made ready for GMime's decoders: unfolded; 8-bit text that is not UTF-8
// read as Windows-1252 and turned into UTF-8; each run of adjacent encoded words (RFC 2047) turned
// into one UTF-8 encoded word holding its text as this reader reads it; an encoded NUL dropped; the
// charset of an RFC 2231 value that the converter would misread replaced by the one its bytes are
// read with.
QByteArray prepareHeaderValue(const QByteArray& raw);

// A parameter list value (of Content-Type or Content-Disposition) with the sections of each
// parameter continued over several (RFC 2231 "name*0*=", "name*1=", ...) in number order, where a
// sender gave them in another: GMime keeps a section's charset prefix in the text unless the
// first section comes first. `value` itself when they are in order.
QByteArray withSectionsInOrder(const QByteArray& value);

// A message id or content id without its angle brackets (and blanks around).
QByteArray withoutAngles(QByteArray id);

// A decoded header text fit for one line of a record: CR, LF and TAB become blanks, other
// control characters are dropped, blanks at both ends are trimmed.
QString cleanHeaderText(const QString& text);

} // namespace platform::mime
