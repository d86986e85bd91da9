#pragma once
// Content-Type values that cannot be read ("text" with no subtype, "<html>"). RFC 2045 (5.2)
// takes such a part for text/plain in US-ASCII; the parser takes it for
// application/octet-stream, which would keep its text from view and store it as a file.

#include "platform/mime/GMimeSupport.h"

#include <QByteArrayView>

namespace platform::mime {

// Whether `value`, a raw Content-Type value, starts with a type and a subtype: two tokens
// (RFC 2045) joined by "/", with blanks and comments allowed around them.
bool isReadableContentType(QByteArrayView value);

// Makes each leaf part under `root` (message/rfc822 parts not entered) whose Content-Type
// cannot be read text/plain, with no charset named.
void readUnreadableTypesAsPlainText(GMimeObject* root);

} // namespace platform::mime
