#include "platform/mime/ParserInput.h"

#include <QMap>

#include <cstring>

namespace platform::mime {

namespace {

QByteArrayView viewOf(const GByteArray* bytes) {
    return {reinterpret_cast<const char*>(bytes->data), static_cast<qsizetype>(bytes->len)};
}

void append(GByteArray* out, QByteArrayView piece) {
    g_byte_array_append(out, reinterpret_cast<const guint8*>(piece.data()),
                        static_cast<guint>(piece.size()));
}

// Where the field starting at `offset` ends: after the LF of its last line (a line that starts
// with a blank continues the field), or at the end of the bytes.
qsizetype fieldEnd(QByteArrayView bytes, qsizetype offset) {
    qsizetype pos = offset;
    for (;;) {
        const qsizetype lf = bytes.indexOf('\n', pos);
        if (lf < 0 || lf + 1 >= bytes.size()) return bytes.size();
        if (bytes[lf + 1] != ' ' && bytes[lf + 1] != '\t') return lf + 1;
        pos = lf + 1;
    }
}

// The fields of `object` holding a NUL, as start and end offsets into `bytes`.
void addFieldsWithNuls(GMimeObject* object, QByteArrayView bytes,
                       QMap<qsizetype, qsizetype>& fields) {
    GMimeHeaderList* list = g_mime_object_get_header_list(object);
    const int count = list ? g_mime_header_list_get_count(list) : 0;
    for (int i = 0; i < count; ++i) {
        const gint64 offset = g_mime_header_get_offset(g_mime_header_list_get_header_at(list, i));
        if (offset < 0 || offset >= bytes.size()) continue;
        const qsizetype end = fieldEnd(bytes, offset);
        if (bytes.sliced(offset, end - offset).contains('\0')) fields.insert(offset, end);
    }
}

// Every object of the message, message/rfc822 parts entered: their fields are written out
// again when such a part is saved.
void collectFieldsWithNuls(GMimeObject* object, QByteArrayView bytes,
                           QMap<qsizetype, qsizetype>& fields) {
    if (!object) return;
    addFieldsWithNuls(object, bytes, fields);
    if (GMIME_IS_MESSAGE(object)) {
        collectFieldsWithNuls(g_mime_message_get_mime_part(GMIME_MESSAGE(object)), bytes, fields);
    } else if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const int count = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < count; ++i)
            collectFieldsWithNuls(g_mime_multipart_get_part(multipart, i), bytes, fields);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        collectFieldsWithNuls(GMIME_OBJECT(inner), bytes, fields);
    }
}

} // namespace

// The header block ends at the first blank line, which in such mail is "\r\r". Only the bytes
// up to the first LF are looked at, so ordinary mail costs one short scan. A "\r\r\n" is no
// proof of lone-CR line ends (it may be a CR LF line with a stray CR) and leaves the bytes as
// they are.
bool hasLoneCrLineEnds(QByteArrayView raw) {
    const qsizetype lf = raw.indexOf('\n');
    if (lf < 0) return raw.contains('\r');
    const qsizetype blank = raw.first(lf).indexOf("\r\r");
    return blank >= 0 && blank + 2 < lf;
}

// Ordinary mail has a CR at each line end: stepping from CR to CR costs a third of a search for
// the three bytes, on every message a pickup reads.
bool hasDoubledCrLineEnds(QByteArrayView raw) {
    const char* end = raw.data() + raw.size();
    for (const char* cr = raw.data();
         cr && (cr = static_cast<const char*>(std::memchr(cr, '\r', size_t(end - cr)))); ++cr)
        if (end - cr > 2 && cr[1] == '\r' && cr[2] == '\n') return true;
    return false;
}

GByteArray* withReadableLineEnds(GByteArray* bytes) {
    const QByteArrayView raw = viewOf(bytes);
    const bool loneCr = hasLoneCrLineEnds(raw);
    if (!loneCr && !hasDoubledCrLineEnds(raw)) return bytes;
    GByteArray* out = g_byte_array_sized_new(bytes->len + bytes->len / 32 + 16);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\r') continue;
        qsizetype run = i + 1; // past the CRs that start at i
        while (run < raw.size() && raw[run] == '\r')
            ++run;
        if (run < raw.size() && raw[run] == '\n') {
            // One line end, kept as its last CR and the LF.
            if (run - i > 1) {
                append(out, raw.sliced(copied, i - copied));
                copied = run - 1;
            }
        } else if (loneCr) {
            for (qsizetype cr = i; cr < run; ++cr) {
                append(out, raw.sliced(copied, cr + 1 - copied));
                append(out, "\n");
                copied = cr + 1;
            }
        }
        i = run - 1;
    }
    append(out, raw.sliced(copied));
    g_byte_array_unref(bytes);
    return out;
}

GByteArray* withoutNulsInHeaders(GMimeMessage* message, QByteArrayView bytes) {
    if (!message || bytes.isEmpty() ||
        !std::memchr(bytes.data(), 0, static_cast<size_t>(bytes.size())))
        return nullptr;
    QMap<qsizetype, qsizetype> fields;
    collectFieldsWithNuls(GMIME_OBJECT(message), bytes, fields);
    if (fields.isEmpty()) return nullptr;
    GByteArray* out = g_byte_array_sized_new(static_cast<guint>(bytes.size()));
    qsizetype copied = 0;
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
        const qsizetype start = qMax(copied, field.key());
        append(out, bytes.sliced(copied, start - copied));
        const QByteArrayView text = bytes.sliced(start, qMax(start, field.value()) - start);
        for (qsizetype from = 0; from <= text.size();) {
            const qsizetype nul = text.indexOf('\0', from);
            const qsizetype to = nul < 0 ? text.size() : nul;
            append(out, text.sliced(from, to - from));
            from = to + 1;
        }
        copied = qMax(copied, field.value());
    }
    append(out, bytes.sliced(copied));
    return out;
}

} // namespace platform::mime
