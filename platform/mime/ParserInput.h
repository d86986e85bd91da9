#pragma once
// Raw message bytes made fit for GMime's parser: two kinds of real mail it would misread.

#include <QByteArrayView>

#include "platform/mime/GMimeSupport.h"

namespace platform::mime {

// Line ends the parser misreads, made CR LF. Old mail programs (and gateways that pass their
// mail on) end lines with a lone CR, which the parser does not take for a line end: it would
// read the whole message as one header field. A gateway that turns LF into CR LF twice ends them
// with CR CR LF, which the parser takes for a line holding a CR: the blank line after a part's
// header is then no blank line, and the part's content is lost. A run of CRs before an LF
// becomes one CR LF wherever it stands; when the header block holds no LF at all, every other CR
// becomes CR LF too, in the header, between parts and in bodies. Takes `bytes` over and returns
// it unchanged for any other message, or else a new array (releasing `bytes`).
GByteArray* withReadableLineEnds(GByteArray* bytes);
// Whether `raw`, a message's start, has lone-CR line ends; the header block is enough to tell.
bool hasLoneCrLineEnds(QByteArrayView raw);
// Whether `raw` holds a CR CR LF anywhere.
bool hasDoubledCrLineEnds(QByteArrayView raw);

// The parser keeps a header field's value only up to a NUL byte, losing the rest of a subject
// or a file name. `message` is the parse of `bytes`; the result is a new array of the bytes with
// the NULs of every header field of the message and its parts taken out (the content of parts
// is left alone), or nullptr when no field holds one.
GByteArray* withoutNulsInHeaders(GMimeMessage* message, QByteArrayView bytes);

// Whether a Content-Type or Content-Disposition field of the message or its parts ends a value
// with a comment (see withoutEndingComments), which the parser would keep in the value: a
// boundary it then does not split at, a charset it does not know, a file name with the comment.
// Looks at the parsed fields only, so it costs no pass over the bytes.
bool hasEndingComments(GMimeMessage* message);
// A new array of `bytes` (that `message` was parsed from) with such comments taken out of those
// fields, or nullptr when none holds one.
GByteArray* withoutEndingCommentsInHeaders(GMimeMessage* message, QByteArrayView bytes);

// Whether a multipart of the message was left unsplit because a comment is glued to its
// boundary parameter ("boundary=b19(generated)"): what it holds has no line of the boundary as
// written and has lines of the boundary without the comment. (A boundary as written that the
// parts are split at is kept, and so is a quoted one.) Looks at the parsed message only.
bool hasGluedBoundaryComments(GMimeMessage* message);
// A new array of `bytes` (that `message` was parsed from) with those comments taken out of the
// boundaries, or nullptr when there are none.
GByteArray* withoutGluedBoundaryComments(GMimeMessage* message, QByteArrayView bytes);

// The parser reads a part's header on to the next blank line, dropping the lines that are no
// field: the text of a part whose header it follows directly is lost, and so is a message/rfc822
// part whose first line is no field ("Message removed"), with the boundary after it. A new array
// of `bytes` (that `message` was parsed from) with a line end put after the header of each part
// and each attached message that a line of text ends (see HeaderExtent.h), or nullptr when none
// needs one.
GByteArray* withPartHeadersEnded(GMimeMessage* message, QByteArrayView bytes);

} // namespace platform::mime
