/*
 * Parses a raw mail with GMime and copies the findings into Qt values, so the result holds no
 * reference to a GMime object. parseMail drives it: address lists and header names come from the
 * message object, walk goes down the body tree collecting leaf parts, and the unfolded header
 * lines are cut from the raw bytes, past GMime's own reading. hasOnlyCrLf works on bytes alone,
 * without a parse.
 */
#include "tests/platform/smtp/ParsedMail.h"

#include "platform/GObjectPtr.h"

using platform::GObjectPtr;

namespace {

// Takes ownership of `s`: the text is copied first, then freed. Strings that GMime keeps for
// itself must go through constString instead.
QString takeString(char* s) {
    const QString out = QString::fromUtf8(s ? s : "");
    g_free(s);
    return out;
}

// Null becomes "", so a missing header or parameter reads the same as an empty one.
QString constString(const char* s) {
    return QString::fromUtf8(s ? s : "");
}

// Groups are skipped, since only a mailbox has an address of its own, and their members are not
// looked up.
QStringList addresses(InternetAddressList* list) {
    QStringList out;
    for (int i = 0; list && i < internet_address_list_length(list); ++i) {
        InternetAddress* a = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(a))
            out.append(constString(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a))));
    }
    return out;
}

// Gives one entry per list item, groups included, so positions match those of addresses() only
// while the list holds no group.
QStringList names(InternetAddressList* list) {
    QStringList out;
    for (int i = 0; list && i < internet_address_list_length(list); ++i)
        out.append(
            constString(internet_address_get_name(internet_address_list_get_address(list, i))));
    return out;
}

QByteArray decodedContent(GMimePart* part) {
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (!content) return {};
    GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, out.get());
    // The array belongs to the stream, so the bytes are copied before `out` releases it.
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

// Appends leaves to `parts` in document order and returns the nesting: a mixed body of a text and
// a picture gives "multipart/mixed[text/plain,image/gif]" and two parts. An object that is neither
// multipart nor part, such as an attached message, shows in the structure but adds no part.
QString walk(GMimeObject* object, QList<ParsedPart>& parts) {
    const QString type =
        takeString(g_mime_content_type_get_mime_type(g_mime_object_get_content_type(object)));
    if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        QStringList children;
        for (int i = 0; i < g_mime_multipart_get_count(multipart); ++i)
            children.append(walk(g_mime_multipart_get_part(multipart, i), parts));
        return type + '[' + children.join(',') + ']';
    }
    if (GMIME_IS_PART(object)) {
        GMimePart* part = GMIME_PART(object);
        ParsedPart p;
        p.type = type;
        p.disposition = constString(g_mime_object_get_disposition(object));
        p.fileName = constString(g_mime_part_get_filename(part));
        p.contentId = constString(g_mime_object_get_content_id(object));
        p.charset = constString(g_mime_object_get_content_type_parameter(object, "charset"));
        p.bytes = decodedContent(part);
        parts.append(p);
    }
    return type;
}

QStringList unfoldedHeaderLines(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    // Latin-1 turns each byte into one character, so raw 8-bit header bytes stay distinguishable.
    const QStringList raw = QString::fromLatin1(bytes.left(end)).split(QStringLiteral("\r\n"));
    QStringList out;
    for (const QString& line : raw) {
        // A continuation keeps its leading blank: "Subject: a" and " b" become "Subject: a b". The
        // empty check protects last() when the very first line starts with a blank.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !out.isEmpty())
            out.last() += line;
        else
            out.append(line);
    }
    return out;
}

} // namespace

int ParsedMail::countHeader(const QString& name) const {
    return int(headerNames.count(name));
}

// Returns the first match. The pointer leads into `parts`, so it holds only while this mail lives
// and its list is unchanged.
const ParsedPart* ParsedMail::partNamed(const QString& fileName) const {
    for (const ParsedPart& p : parts)
        if (p.fileName == fileName) return &p;
    return nullptr;
}

ParsedMail parseMail(const QByteArray& bytes) {
    platform::ensureGMime();
    ParsedMail mail;
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.constData(), bytes.size()));
    GObjectPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GObjectPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    // `ok` is still false here and the other fields are empty.
    if (!message) return mail;
    mail.ok = true;
    mail.subject = constString(g_mime_message_get_subject(message.get()));
    const QStringList from = addresses(g_mime_message_get_from(message.get()));
    mail.from = from.value(0);
    mail.to = addresses(g_mime_message_get_to(message.get()));
    mail.cc = addresses(g_mime_message_get_cc(message.get()));
    mail.fromName = names(g_mime_message_get_from(message.get())).value(0);
    mail.toNames = names(g_mime_message_get_to(message.get()));
    mail.ccNames = names(g_mime_message_get_cc(message.get()));
    GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message.get()));
    for (int i = 0; i < g_mime_header_list_get_count(headers); ++i)
        mail.headerNames.append(
            constString(g_mime_header_get_name(g_mime_header_list_get_header_at(headers, i))));
    if (GMimeObject* body = g_mime_message_get_mime_part(message.get()))
        mail.structure = walk(body, mail.parts);
    mail.headerLines = unfoldedHeaderLines(bytes);
    return mail;
}

// Tests the pair from both sides: "\r\r\n" fails at its first CR, "a\n" at its LF. Empty input
// passes, as does a last line without an ending.
bool hasOnlyCrLf(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    }
    return true;
}
