#pragma once
// A message of one plain-text part, read without the MIME parser. Most mail that is not HTML is
// one such part, and building the parser's objects for it (and freeing them) was the largest
// share of the client's work while a pickup downloads. Only a message that the parser reads the
// same way is taken; any other is left to the parser.

#include "platform/mime/PlainHeaderBlock.h"

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace platform::mime {

struct PlainTextMessage {
    // The message in `raw` when it is one plain-text part: its header block is plain (see
    // PlainHeaderBlock) and has at most one Content-Type, which is text/plain, at most one
    // Content-Transfer-Encoding, which is 7bit, 8bit or binary, and no Content-Disposition; and no
    // byte of the message is a NUL. Nullopt for any other. The views look into `raw`, which must
    // outlive the message.
    static std::optional<PlainTextMessage> read(QByteArrayView raw);

    PlainHeaderBlock fields;
    QByteArrayView head; // the header block with the blank line after it
    QByteArrayView body; // the rest: the part's content as it stands
    QByteArray charset;  // Content-Type's charset parameter; empty when it names none
};

} // namespace platform::mime
