#pragma once
// Which part of a message is its body, and which leaves are its attachments.

#include <QList>
#include <QSet>

#include "platform/mime/GMimeSupport.h"

namespace platform::mime {

struct BodyChoice {
    GMimeObject* body = nullptr; // nullptr when the message has no text to show
    bool html = false;           // the body is text/html
    // Leaves of the body's other alternatives: no attachments. A text/calendar leaf is never one.
    QSet<GMimeObject*> alternatives;
    QList<GMimeObject*> related; // leaves the HTML page refers to (multipart/related)
};

// The body: an HTML page alone, chosen in multipart/alternative, or the root of
// multipart/related; otherwise the first text/plain part. A part marked as an attachment is
// never the body (unless it is one of an alternative's versions).
BodyChoice chooseBody(GMimeObject* root);

// Every leaf part in document order; a message/rfc822 part is one leaf (not entered).
QList<GMimeObject*> leafParts(GMimeObject* root);

} // namespace platform::mime
