#pragma once
// A header block read without the MIME parser, for the header download: building the parser's
// message object for every message on the server cost more than all the rest of reading the
// headers. Only a block plain enough that the parser reads it the same way is taken; any other
// is left to the parser.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

namespace platform::mime {

class PlainHeaderBlock {
public:
    // The fields of the header block at the start of `raw`, up to its blank line or its end.
    // Nullopt when the bytes hold a NUL or a CR that does not end a line, or a line of the block
    // is neither "Name:value" (a name of printable ASCII without blanks) nor the continuation of
    // a field (a line starting with a blank or a tab). The fields look into `raw`, which must
    // outlive the block.
    static std::optional<PlainHeaderBlock> read(QByteArrayView raw);

    // The raw values of the fields called `name` (in any case), in order: what follows the
    // colon, with the folding and the line ends kept.
    QList<QByteArray> values(QByteArrayView name) const;

    // Where what follows the block starts: after its blank line, or at the end of `raw` when
    // there is none.
    qsizetype bodyStart() const { return bodyStart_; }

private:
    struct Field {
        QByteArrayView name;
        QByteArrayView value;
    };
    QList<Field> fields_;
    qsizetype bodyStart_ = 0;
};

} // namespace platform::mime
