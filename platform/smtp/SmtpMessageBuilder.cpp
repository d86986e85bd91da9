/*
 * Assembles a message as a GMime object tree, writes it to memory and returns the bytes with CR LF
 * line ends. buildSmtpMessage() sets the headers, lets newRootPart() nest body and attachments,
 * then passes the tree through serialize() and crlfLines(). Header text taken from the message
 * goes through oneHeaderLine() or a stricter check on the way. GMime objects are reference
 * counted: the new...Part() helpers return a reference the caller must drop, which addPart() does
 * for nested parts.
 */
#include "platform/smtp/SmtpMessageBuilder.h"

#include "platform/GObjectPtr.h"
#include "platform/Names.h"
#include "platform/mime/MailAddress.h"

#include <QMimeDatabase>
#include <QTimeZone>

namespace platform {

// inBreak marks a run of line ends that has already given its blank, so "a\r\n\r\nb" becomes "a
// b".
QString oneHeaderLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (QChar c : text) {
        if (c == '\r' || c == '\n') {
            if (!inBreak) out += ' ';
            inBreak = true;
            continue;
        }
        inBreak = false;
        // The Unicode line and paragraph separators are dropped too, since some readers show them
        // as line breaks.
        if (c == '\t' ||
            (c.unicode() >= 0x20 && c.unicode() != 0x7F && c.category() != QChar::Separator_Line &&
             c.category() != QChar::Separator_Paragraph))
            out += c;
    }
    return out;
}

namespace {

// Text line ends (CR LF, CR, LF) as LF: GMime writes each LF as CR LF.
QByteArray unixLines(const QString& text) {
    QString t = text;
    // CR LF pairs must go first; replacing CR alone first would turn each pair into two line ends.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace('\r', '\n');
    return t.toUtf8();
}

bool hasBareLineEnd(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return true;
        // A CR as the last byte counts as bare, because no LF follows it.
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return true;
    }
    return false;
}

// Every line end as CR LF, in case any bare CR or LF slipped through.
QByteArray crlfLines(const QByteArray& bytes) {
    // The usual case returns the shared bytes without a copy; text lacking a final CR LF takes the
    // loop even when its other line ends are right.
    if (!hasBareLineEnd(bytes) && bytes.endsWith("\r\n")) return bytes;
    QByteArray out;
    // Room for about one added byte per 50 plus the final CR LF; this is only an estimate, and the
    // buffer grows if more is needed.
    out.reserve(bytes.size() + bytes.size() / 50 + 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            out += "\r\n";
            // Skips the LF of a pair just written, so "\r\n" stays one line end and "\n\r" becomes
            // two.
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    if (!out.endsWith("\r\n")) out += "\r\n";
    return out;
}

// The memory stream copies the buffer and the part takes its own reference to the wrapper, so
// `bytes` and both local holders may go when this returns.
void setContent(GMimePart* part, const QByteArray& bytes) {
    GObjectPtr<GMimeStream> stream(
        g_mime_stream_mem_new_with_buffer(bytes.constData(), bytes.size()));
    GObjectPtr<GMimeDataWrapper> wrapper(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part, wrapper.get());
}

GMimeObject* newBodyPart(const OutgoingMessage& m) {
    GMimePart* part = g_mime_part_new_with_type("text", m.html ? "html" : "plain");
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(part), "charset", "utf-8");
    setContent(part, unixLines(m.body));
    // The content must be set before this, because GMime scans it to choose. Under the 7-bit
    // constraint plain ASCII text can go as it is, while UTF-8 letters get quoted-printable or
    // base64.
    g_mime_part_set_content_encoding(
        part, g_mime_part_get_best_content_encoding(part, GMIME_ENCODING_CONSTRAINT_7BIT));
    return GMIME_OBJECT(part);
}

// The header line ("Name: value", CR LF at its end) of an attachment's part. It stays one line:
// a line break inside it becomes a blank. Without a usable name it is left out.
void addHeaderLine(GMimeObject* object, const QString& headerText) {
    const QString line = oneHeaderLine(headerText).trimmed();
    const qsizetype colon = line.indexOf(':');
    // Covers both a missing colon (-1) and an empty name (0). "Content-ID: <a>" gives the name
    // "Content-ID" and the value "<a>".
    if (colon <= 0) return;
    const QString name = line.left(colon).trimmed();
    // Only printable ASCII without blanks is allowed in a header name, which also makes the
    // toLatin1() below lossless.
    for (QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F) return;
    const QByteArray value = line.mid(colon + 1).trimmed().toUtf8();
    g_mime_object_set_header(object, name.toLatin1().constData(), value.constData(), "utf-8");
}

GMimeObject* newAttachmentPart(const OutgoingAttachment& a) {
    const QString name = cleanAttachmentName(a.name, NameCleaning::Declared);
    // The type comes from the file name's extension alone, the content is not looked at; an
    // unknown extension yields application/octet-stream.
    const QStringList type =
        QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().split('/');
    const bool typed = type.size() == 2;
    GMimePart* part =
        g_mime_part_new_with_type(typed ? type[0].toLatin1().constData() : "application",
                                  typed ? type[1].toLatin1().constData() : "octet-stream");
    GMimeObject* object = GMIME_OBJECT(part);
    g_mime_object_set_disposition(object, a.inlineImage ? "inline" : "attachment");
    g_mime_part_set_filename(part, name.toUtf8().constData());
    setContent(part, a.bytes);
    // Base64 carries the file exactly: its own bare CR or LF bytes never show in the output, where
    // crlfLines() would rewrite them.
    g_mime_part_set_content_encoding(part, GMIME_CONTENT_ENCODING_BASE64);
    addHeaderLine(object, a.headerText);
    return object;
}

// Adds `child` to `parent` and drops the caller's reference.
void addPart(GMimeMultipart* parent, GMimeObject* child) {
    g_mime_multipart_add(parent, child);
    g_object_unref(child);
}

// body, body + related inline images, and/or mixed with the ordinary attachments.
GMimeObject* newRootPart(const OutgoingMessage& m) {
    // Works from the inside out, with `body` as the root built so far. An HTML body with one
    // inline image and one PDF becomes mixed(related(html, image), pdf); without attachments the
    // body part itself is the root.
    GMimeObject* body = newBodyPart(m);
    bool hasInline = false, hasOrdinary = false;
    for (const OutgoingAttachment& a : m.attachments)
        (a.inlineImage ? hasInline : hasOrdinary) = true;
    if (hasInline) {
        GMimeMultipart* related = g_mime_multipart_new_with_subtype("related");
        // multipart/related needs a "type" parameter naming the type of its root part, which is
        // the body because it is added first.
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(related), "type",
                                                 m.html ? "text/html" : "text/plain");
        addPart(related, body);
        for (const OutgoingAttachment& a : m.attachments)
            if (a.inlineImage) addPart(related, newAttachmentPart(a));
        body = GMIME_OBJECT(related);
    }
    if (!hasOrdinary) return body;
    GMimeMultipart* mixed = g_mime_multipart_new_with_subtype("mixed");
    addPart(mixed, body);
    for (const OutgoingAttachment& a : m.attachments)
        if (!a.inlineImage) addPart(mixed, newAttachmentPart(a));
    return GMIME_OBJECT(mixed);
}

// GMime quotes a name that needs it and encodes one that is not ASCII (RFC 2047).
void addMailbox(GMimeMessage* message, GMimeAddressType type, const QString& name,
                const QString& address) {
    const QByteArray shown = oneHeaderLine(name).trimmed().toUtf8();
    // A null name writes the address alone, without an empty display name.
    g_mime_message_add_mailbox(message, type, shown.isEmpty() ? nullptr : shown.constData(),
                               oneHeaderLine(address).toUtf8().constData());
}

void setDate(GMimeMessage* message, const QDateTime& date) {
    // An invalid date falls back to the present time. GMime takes the zone from the GDateTime, so
    // the instant is moved to the date's own offset: 3600 seconds is written as +0100.
    const QDateTime when = date.isValid() ? date : QDateTime::currentDateTime();
    GTimeZone* zone = g_time_zone_new_offset(when.offsetFromUtc());
    GDateTime* utc = g_date_time_new_from_unix_utc(when.toSecsSinceEpoch());
    GDateTime* local = g_date_time_to_timezone(utc, zone);
    g_mime_message_set_date(message, local);
    g_date_time_unref(local);
    g_date_time_unref(utc);
    g_time_zone_unref(zone);
}

// The sender's domain when it is a plain host name, else "localhost".
QByteArray messageIdDomain(const QString& from) {
    // Without an "@" lastIndexOf() gives -1, so the whole text is tried as the domain. The colon
    // test keeps IPv6 addresses out of the Message-ID.
    const QString domain = from.mid(from.lastIndexOf('@') + 1);
    return isHostName(domain) && !domain.contains(':') ? domain.toUtf8() : "localhost";
}

void setMessageId(GMimeMessage* message, const QString& from) {
    char* id = g_mime_utils_generate_message_id(messageIdDomain(from).constData());
    g_mime_message_set_message_id(message, id);
    g_free(id);
}

QByteArray serialize(GMimeObject* object) {
    GMimeFormatOptions* options = g_mime_format_options_new();
    g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_DOS);
    g_mime_format_options_set_param_encoding_method(options, GMIME_PARAM_ENCODING_METHOD_RFC2231);
    GObjectPtr<GMimeStream> out(g_mime_stream_mem_new());
    const ssize_t written = g_mime_object_write_to_stream(object, options, out.get());
    g_mime_format_options_free(options);
    if (written < 0) return {};
    GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out.get()));
    // The byte array belongs to the stream, so it is copied before `out` releases it.
    return QByteArray(reinterpret_cast<const char*>(bytes->data), bytes->len);
}

} // namespace

QByteArray buildSmtpMessage(const OutgoingMessage& m) {
    // GMime has to be initialised before its first object is made.
    ensureGMime();
    GObjectPtr<GMimeMessage> message(g_mime_message_new(FALSE));
    GMimeMessage* msg = message.get();
    setDate(msg, m.date);
    bool oneSender = false;
    const mime::MailAddress sender = mime::parseMailbox(m.from, &oneSender);
    // When the text does not parse as exactly one mailbox, it goes in whole as the address instead
    // of a partly parsed one.
    addMailbox(msg, GMIME_ADDRESS_TYPE_FROM, sender.name, oneSender ? sender.address : m.from);
    g_mime_message_set_subject(msg, oneHeaderLine(m.subject).toUtf8().constData(), "utf-8");
    // Bcc recipients match neither pass and so stay out of the headers; within To and Cc the
    // list's order is kept.
    for (int type : {SmtpComponent::To, SmtpComponent::Cc}) {
        for (const SmtpRecipient& r : m.recipients) {
            if (r.type != type) continue;
            addMailbox(msg,
                       type == SmtpComponent::To ? GMIME_ADDRESS_TYPE_TO : GMIME_ADDRESS_TYPE_CC,
                       r.name, r.address);
        }
    }
    setMessageId(msg, oneSender ? sender.address : m.from);
    g_mime_object_set_header(GMIME_OBJECT(msg), "MIME-Version", "1.0", nullptr);
    GMimeObject* root = newRootPart(m);
    g_mime_message_set_mime_part(msg, root);
    // The message holds its own reference to the root, so the one from newRootPart() is dropped
    // here.
    g_object_unref(root);
    const QByteArray bytes = serialize(GMIME_OBJECT(msg));
    // Empty bytes mean failure and must bypass crlfLines(), which would turn them into a lone CR
    // LF that looks like a message.
    return bytes.isEmpty() ? bytes : crlfLines(bytes);
}

} // namespace platform
