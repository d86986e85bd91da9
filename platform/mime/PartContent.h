#pragma once
// The decoded content of one leaf part (a GMimePart, or a message/rfc822 part as the message it
// holds). Content is streamed from the parsed message: nothing here holds a second copy of a
// large part.

#include <QByteArray>
#include <QString>

#include "platform/mime/GMimeSupport.h"

namespace platform::mime {

// Bytes after the transfer encoding is decoded (0 for a part without content).
qint64 decodedSize(GMimeObject* part);

// The decoded bytes, for text that is read whole (bodies).
QByteArray decodedBytes(GMimeObject* part);

// Writes the decoded bytes to `path` through the file-system seam, in pieces: the first piece
// creates or replaces the file, the others are appended. True when everything was written;
// on failure the partly written file is removed. `size`, when given, receives the bytes written.
bool saveDecoded(GMimeObject* part, const QString& path, qint64* size = nullptr);

} // namespace platform::mime
