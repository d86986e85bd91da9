#pragma once
// Comments (RFC 822) that end a value of Content-Type or Content-Disposition: GMime keeps such a
// comment in an unquoted value, so "charset=koi8-r (Cyrillic)" would name no charset and
// "boundary=abc (generated)" no boundary the parts are split at.

#include <QByteArray>
#include <QByteArrayView>

namespace platform::mime {

// `value` (a field's value, or the whole field without its line end; folding may stand in it)
// without each comment that ends the type or a parameter's value: one or more comments, nested
// and escaped parentheses included, standing after blanks and followed only by blanks up to the
// next ";" or the end, go with the blanks before them. A quoted string keeps its parentheses
// ("Invoice (2).pdf"), and a comment followed by more of the value stays, as a sender that does
// not quote a name with blanks writes it (filename=Invoice (2).pdf).
QByteArray withoutEndingComments(QByteArrayView value);

} // namespace platform::mime
