#include "platform/mime/ParserInput.h"

#include "platform/mime/HeaderExtent.h"
#include "platform/mime/ValueComments.h"

#include <QMap>
#include <QSet>
#include <algorithm>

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

// Every object of the message, message/rfc822 parts entered (their fields are written out
// again when such a part is saved).
template <typename Visit>
void forEachObject(GMimeObject* object, Visit visit) {
    if (!object) return;
    visit(object);
    if (GMIME_IS_MESSAGE(object)) {
        forEachObject(g_mime_message_get_mime_part(GMIME_MESSAGE(object)), visit);
    } else if (GMIME_IS_MULTIPART(object)) {
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const int parts = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < parts; ++i)
            forEachObject(g_mime_multipart_get_part(multipart, i), visit);
    } else if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        forEachObject(GMIME_OBJECT(inner), visit);
    }
}

// Each header field of every object of the message.
template <typename Visit>
void forEachField(GMimeObject* object, Visit visit) {
    forEachObject(object, [&visit](GMimeObject* each) {
        GMimeHeaderList* list = g_mime_object_get_header_list(each);
        const int count = list ? g_mime_header_list_get_count(list) : 0;
        for (int i = 0; i < count; ++i)
            visit(g_mime_header_list_get_header_at(list, i));
    });
}

// The fields `wanted` picks, as start and end offsets into `bytes`.
template <typename Wanted>
QMap<qsizetype, qsizetype> fieldsOf(GMimeMessage* message, QByteArrayView bytes, Wanted wanted) {
    QMap<qsizetype, qsizetype> fields;
    forEachField(GMIME_OBJECT(message), [&](GMimeHeader* header) {
        const gint64 offset = g_mime_header_get_offset(header);
        if (offset < 0 || offset >= bytes.size()) return;
        const qsizetype end = fieldEnd(bytes, offset);
        if (wanted(header, bytes.sliced(offset, end - offset))) fields.insert(offset, end);
    });
    return fields;
}

// A new array of `bytes` with each of `fields` (start and end offsets, in order) replaced by
// what `mend` makes of it.
template <typename Mend>
GByteArray* withFieldsMended(QByteArrayView bytes, const QMap<qsizetype, qsizetype>& fields,
                             Mend mend) {
    GByteArray* out = g_byte_array_sized_new(static_cast<guint>(bytes.size()));
    qsizetype copied = 0;
    for (auto field = fields.constBegin(); field != fields.constEnd(); ++field) {
        const qsizetype start = qMax(copied, field.key());
        append(out, bytes.sliced(copied, start - copied));
        append(out, mend(bytes.sliced(start, qMax(start, field.value()) - start)));
        copied = qMax(copied, field.value());
    }
    append(out, bytes.sliced(copied));
    return out;
}

bool isContentField(GMimeHeader* header) {
    const char* name = g_mime_header_get_name(header);
    return name && (g_ascii_strcasecmp(name, "Content-Type") == 0 ||
                    g_ascii_strcasecmp(name, "Content-Disposition") == 0);
}

// The field without the comments that end its values; its line end kept.
QByteArray withoutFieldComments(QByteArrayView field) {
    qsizetype body = field.size();
    while (body > 0 && (field[body - 1] == '\n' || field[body - 1] == '\r'))
        --body;
    return withoutEndingComments(field.first(body)) + field.sliced(body).toByteArray();
}

bool hasEndingComment(GMimeHeader* header) {
    if (!isContentField(header)) return false;
    const char* raw = g_mime_header_get_raw_value(header);
    if (!raw || !std::strchr(raw, '(')) return false;
    const QByteArray value = QByteArray(raw).trimmed();
    return withoutEndingComments(value) != value;
}

// Whether `text` holds a line that starts with the delimiter of `boundary`.
bool hasBoundaryLine(QByteArrayView text, QByteArrayView boundary) {
    const QByteArray delimiter = "--" + boundary.toByteArray();
    if (text.startsWith(delimiter)) return true;
    for (qsizetype at = text.indexOf(delimiter); at > 0; at = text.indexOf(delimiter, at + 1))
        if (text[at - 1] == '\n' || text[at - 1] == '\r') return true;
    return false;
}

// The Content-Type fields of the message's multiparts that the parser left unsplit because a
// comment is glued to their boundary: what they hold has no line of the boundary as written and
// has lines of the boundary without the comment.
QSet<GMimeHeader*> gluedBoundaryFields(GMimeMessage* message) {
    QSet<GMimeHeader*> fields;
    forEachObject(GMIME_OBJECT(message), [&fields](GMimeObject* object) {
        if (!GMIME_IS_MULTIPART(object)) return;
        GMimeMultipart* multipart = GMIME_MULTIPART(object);
        const char* boundary = g_mime_multipart_get_boundary(multipart);
        const char* prologue = g_mime_multipart_get_prologue(multipart);
        if (g_mime_multipart_get_count(multipart) > 0 || !boundary || !prologue) return;
        GMimeHeaderList* list = g_mime_object_get_header_list(object);
        GMimeHeader* field = list ? g_mime_header_list_get_header(list, "Content-Type") : nullptr;
        const char* value = field ? g_mime_header_get_raw_value(field) : nullptr;
        if (!value) return;
        const QByteArrayView raw(value);
        const GluedComment comment = gluedComment(raw, "boundary");
        if (!comment.found()) return;
        const QByteArrayView bare =
            raw.sliced(comment.valueStart, comment.commentStart - comment.valueStart);
        if (!hasBoundaryLine(prologue, boundary) && hasBoundaryLine(prologue, bare))
            fields.insert(field);
    });
    return fields;
}

// The field with the comment glued to its boundary taken out.
QByteArray withoutBoundaryComment(QByteArrayView field) {
    const GluedComment comment = gluedComment(field, "boundary");
    if (!comment.found()) return field.toByteArray();
    return field.first(comment.commentStart).toByteArray() +
           field.sliced(comment.commentEnd).toByteArray();
}

// Where the headers of the parts of the multiparts with `boundaries` start: after each of their
// delimiter lines but the last ("--boundary--"). One pass over the lines, however many
// multiparts there are.
void addPartStarts(QByteArrayView bytes, const QSet<QByteArray>& boundaries,
                   QList<qsizetype>& starts) {
    for (qsizetype line = 0; line < bytes.size();) {
        const qsizetype lf = bytes.indexOf('\n', line);
        if (lf < 0) return;
        if (bytes.sliced(line).startsWith("--")) {
            QByteArray boundary = bytes.sliced(line + 2, lf - line - 2).toByteArray();
            while (boundary.endsWith(' ') || boundary.endsWith('\t') || boundary.endsWith('\r'))
                boundary.chop(1);
            if (boundaries.contains(boundary)) starts.append(lf + 1);
        }
        line = lf + 1;
    }
}

// Where the message a message/rfc822 part holds starts: after the blank line that ends the
// part's own header, or -1 when that header has no field or no blank line ends it.
qsizetype attachedMessageStart(GMimeObject* part, QByteArrayView bytes) {
    GMimeHeaderList* list = g_mime_object_get_header_list(part);
    const int count = list ? g_mime_header_list_get_count(list) : 0;
    gint64 first = -1;
    for (int i = 0; i < count; ++i) {
        const gint64 offset = g_mime_header_get_offset(g_mime_header_list_get_header_at(list, i));
        if (offset >= 0 && offset < bytes.size() && (first < 0 || offset < first)) first = offset;
    }
    if (first < 0) return -1;
    const HeaderExtent extent = headerExtent(bytes.sliced(first), true);
    return extent.ended && !extent.endedByText ? first + extent.bodyStart : -1;
}

// Where a header of a part or an attached message starts.
QList<qsizetype> partHeaderStarts(GMimeMessage* message, QByteArrayView bytes) {
    QList<qsizetype> starts;
    QSet<QByteArray> boundaries;
    forEachObject(GMIME_OBJECT(message), [&](GMimeObject* object) {
        if (GMIME_IS_MULTIPART(object)) {
            const char* boundary = g_mime_multipart_get_boundary(GMIME_MULTIPART(object));
            if (boundary && *boundary) boundaries.insert(boundary);
        } else if (GMIME_IS_MESSAGE_PART(object)) {
            const qsizetype start = attachedMessageStart(object, bytes);
            if (start >= 0) starts.append(start);
        }
    });
    if (!boundaries.isEmpty()) addPartStarts(bytes, boundaries, starts);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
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
    const QMap<qsizetype, qsizetype> fields = fieldsOf(
        message, bytes, [](GMimeHeader*, QByteArrayView field) { return field.contains('\0'); });
    if (fields.isEmpty()) return nullptr;
    return withFieldsMended(bytes, fields, [](QByteArrayView field) {
        QByteArray text = field.toByteArray();
        text.removeIf([](char c) { return c == '\0'; });
        return text;
    });
}

bool hasEndingComments(GMimeMessage* message) {
    bool found = false;
    forEachField(GMIME_OBJECT(message),
                 [&found](GMimeHeader* header) { found = found || hasEndingComment(header); });
    return found;
}

GByteArray* withoutEndingCommentsInHeaders(GMimeMessage* message, QByteArrayView bytes) {
    if (!message || bytes.isEmpty()) return nullptr;
    const QMap<qsizetype, qsizetype> fields =
        fieldsOf(message, bytes, [](GMimeHeader* header, QByteArrayView field) {
            return isContentField(header) && field.contains('(') &&
                   withoutFieldComments(field) != field;
        });
    if (fields.isEmpty()) return nullptr;
    return withFieldsMended(bytes, fields, withoutFieldComments);
}

bool hasGluedBoundaryComments(GMimeMessage* message) {
    return !gluedBoundaryFields(message).isEmpty();
}

GByteArray* withPartHeadersEnded(GMimeMessage* message, QByteArrayView bytes) {
    if (!message || bytes.isEmpty()) return nullptr;
    GByteArray* out = nullptr;
    qsizetype copied = 0;
    for (const qsizetype start : partHeaderStarts(message, bytes)) {
        const HeaderExtent extent = headerExtent(bytes.sliced(start), true);
        if (!extent.endedByText) continue;
        const qsizetype end = start + extent.end;
        if (!out) out = g_byte_array_sized_new(static_cast<guint>(bytes.size() + 64));
        append(out, bytes.sliced(copied, end - copied));
        append(out, end >= 2 && bytes[end - 2] == '\r' ? "\r\n" : "\n");
        copied = end;
    }
    if (out) append(out, bytes.sliced(copied));
    return out;
}

GByteArray* withoutGluedBoundaryComments(GMimeMessage* message, QByteArrayView bytes) {
    if (!message || bytes.isEmpty()) return nullptr;
    const QSet<GMimeHeader*> glued = gluedBoundaryFields(message);
    if (glued.isEmpty()) return nullptr;
    const QMap<qsizetype, qsizetype> fields =
        fieldsOf(message, bytes,
                 [&glued](GMimeHeader* header, QByteArrayView) { return glued.contains(header); });
    if (fields.isEmpty()) return nullptr;
    return withFieldsMended(bytes, fields, withoutBoundaryComment);
}

} // namespace platform::mime
