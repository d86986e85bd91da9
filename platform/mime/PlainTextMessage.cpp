#include "platform/mime/PlainTextMessage.h"

#include "platform/mime/Charsets.h"
#include "platform/mime/GMimeSupport.h"
#include "platform/mime/HeaderValue.h"
#include "platform/mime/ValueComments.h"

namespace platform::mime {

namespace {

// The content's encodings that leave its bytes as they stand.
bool isIdentityEncoding(const QList<QByteArray>& values) {
    if (values.isEmpty()) return true;
    if (values.size() > 1) return false;
    const QByteArray word = unfold(values.first()).trimmed().toLower();
    return word == "7bit" || word == "8bit" || word == "binary";
}

// Whether the Content-Type fields make the part text/plain, and its charset parameter. A value
// with 8-bit bytes, encoded words or RFC 2231 parameters is left to the parser, which reads
// those with its options.
bool isPlainText(const QList<QByteArray>& values, QByteArray& charset) {
    if (values.isEmpty()) return true; // no Content-Type: text/plain by default
    if (values.size() > 1) return false;
    const QByteArray value = withoutEndingComments(unfold(values.first()));
    for (const char c : value)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '*') return false;
    if (value.contains("=?")) return false;
    ensureGMime();
    GObjectPtr<GMimeContentType> type(
        g_mime_content_type_parse(parserOptions(), value.constData()));
    if (!type || !g_mime_content_type_is_type(type.get(), "text", "plain")) return false;
    charset = declaredCharset(QByteArray(g_mime_content_type_get_parameter(type.get(), "charset")),
                              value);
    return true;
}

} // namespace

std::optional<PlainTextMessage> PlainTextMessage::read(QByteArrayView raw) {
    if (raw.isEmpty()) return std::nullopt;
    std::optional<PlainHeaderBlock> fields = PlainHeaderBlock::read(raw);
    if (!fields || !fields->values("Content-Disposition").isEmpty() ||
        !isIdentityEncoding(fields->values("Content-Transfer-Encoding")))
        return std::nullopt;
    PlainTextMessage message{std::move(*fields), {}, {}, {}};
    if (!isPlainText(message.fields.values("Content-Type"), message.charset)) return std::nullopt;
    message.head = raw.first(message.fields.bodyStart());
    message.body = raw.sliced(message.fields.bodyStart());
    return message;
}

} // namespace platform::mime
