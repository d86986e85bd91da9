#pragma once
// Raw message bytes made fit for GMime's parser: two kinds of real mail it would misread.

#include <QByteArrayView>

#include "platform/mime/GMimeSupport.h"

namespace platform::mime {

// Old mail programs (and gateways that pass their mail on) end lines with a lone CR, which the
// parser does not take for a line end: it would read the whole message as one header field.
// When the header block holds no LF at all, every lone CR becomes CR LF, in the header, between
// parts and in bodies. Takes `bytes` over and returns it unchanged for any other message, or
// else a new array (releasing `bytes`).
GByteArray* withReadableLineEnds(GByteArray* bytes);
// Whether `raw`, a message's start, has such line ends; the header block is enough to tell.
bool hasLoneCrLineEnds(QByteArrayView raw);

// The parser keeps a header field's value only up to a NUL byte, losing the rest of a subject
// or a file name. `message` is the parse of `bytes`; the result is a new array of the bytes with
// the NULs of every header field of the message and its parts taken out (the content of parts
// is left alone), or nullptr when no field holds one.
GByteArray* withoutNulsInHeaders(GMimeMessage* message, QByteArrayView bytes);

} // namespace platform::mime
