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

// A comment glued to the end of a parameter's unquoted value, with no blank before it
// ("charset=koi8-r(Cyrillic)", "boundary=b19(generated)"). GMime keeps it in the value; but
// senders also write names so ("filename=report(1).pdf"), so whether it goes is the caller's
// judgement. Offsets into the text looked at.
struct GluedComment {
    qsizetype valueStart = -1;   // where the value starts
    qsizetype commentStart = -1; // where the comments glued to its end start
    qsizetype commentEnd = -1;   // and where they end (blanks, ";" or the end follow)
    bool found() const { return valueStart >= 0; }
};

// The comment glued to the value of parameter `name` (in any case) in `value`, a value of
// Content-Type or Content-Disposition or the whole field; not found when that value is quoted or
// ends in no comment.
GluedComment gluedComment(QByteArrayView value, QByteArrayView name);

} // namespace platform::mime
