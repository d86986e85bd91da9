/*
 * Works out the file name and Content-ID under which a part of a message can be stored. A declared
 * name is sought in the raw Content-Disposition header first and in Content-Type when that yields
 * nothing; either header is prepared, parsed by GMime and searched for its parameter before the
 * text is cleaned. A part without a declared name can get one made from its type. Both kinds of
 * name can then go through uniqueFileName, which remembers what it gave out in the caller's set,
 * so one set has to serve all parts of a message.
 */
#include "platform/mime/AttachmentNames.h"

#include "platform/Names.h"
#include "platform/TextCodec.h"
#include "platform/mime/GMimeSupport.h"
#include "platform/mime/HeaderFields.h"
#include "platform/mime/HeaderValue.h"

#include <QByteArray>

namespace platform::mime {

namespace {

// A null `decoded`, which is what parameter() returns for a missing parameter, becomes an empty
// QString. declaredFileName relies on that emptiness to turn to the next header.
QString cleanName(const char* decoded) {
    const QString name = cleanHeaderText(QString::fromUtf8(decoded));
    return name.isEmpty() ? QString() : cleanAttachmentName(name, NameCleaning::Declared);
}

// The value of parameter `name`; when the part gives it both plainly and extended (RFC 2231),
// the extended one, which carries the real name where the plain one is a mailer's ASCII stand-in.
const char* parameter(GMimeParamList* list, const char* name) {
    const char* plain = nullptr;
    const int count = list ? g_mime_param_list_length(list) : 0;
    for (int i = 0; i < count; ++i) {
        GMimeParam* param = g_mime_param_list_get_parameter_at(list, i);
        if (g_ascii_strcasecmp(g_mime_param_get_name(param), name) != 0) continue;
        if (g_mime_param_get_encoding_method(param) == GMIME_PARAM_ENCODING_METHOD_RFC2231)
            return g_mime_param_get_value(param);
        // The first plain value is kept, but the search goes on, since an extended one may still
        // follow it in the list.
        if (!plain) plain = g_mime_param_get_value(param);
    }
    return plain;
}

QString dispositionFileName(GMimeObject* part) {
    const QByteArray raw = rawHeader(part, "Content-Disposition");
    if (raw.isEmpty()) return {};
    const QByteArray value = withSectionsInOrder(prepareHeaderValue(raw));
    GObjectPtr<GMimeContentDisposition> disposition(
        g_mime_content_disposition_parse(parserOptions(), value.constData()));
    // The string parameter() returns belongs to the parsed disposition, so cleanName has to copy
    // it into a QString before `disposition` is released at the end of this function.
    return disposition
               ? cleanName(parameter(g_mime_content_disposition_get_parameters(disposition.get()),
                                     "filename"))
               : QString();
}

QString typeName(GMimeObject* part) {
    const QByteArray raw = rawHeader(part, "Content-Type");
    if (raw.isEmpty()) return {};
    const QByteArray value = withSectionsInOrder(prepareHeaderValue(raw));
    GObjectPtr<GMimeContentType> type(
        g_mime_content_type_parse(parserOptions(), value.constData()));
    return type ? cleanName(parameter(g_mime_content_type_get_parameters(type.get()), "name"))
                : QString();
}

// The first entry that matches wins. A part with no Content-Type, or with one not in the table,
// gets "dat", so the result is never empty.
QString extensionFor(GMimeObject* part) {
    struct Known {
        const char* type;
        const char* extension;
    };
    static const Known known[] = {
        {"image/jpeg", "jpg"},
        {"image/pjpeg", "jpg"},
        {"image/png", "png"},
        {"image/gif", "gif"},
        {"image/bmp", "bmp"},
        {"image/tiff", "tif"},
        {"image/webp", "webp"},
        {"image/svg+xml", "svg"},
        {"text/plain", "txt"},
        {"text/html", "htm"},
        {"text/calendar", "ics"},
        {"text/csv", "csv"},
        {"message/rfc822", "eml"},
        {"application/pdf", "pdf"},
        {"application/zip", "zip"},
        {"application/msword", "doc"},
        {"application/pgp-signature", "asc"},
        {"application/pkcs7-signature", "p7s"},
        {"audio/mpeg", "mp3"},
        {"video/mp4", "mp4"},
    };
    GMimeContentType* type = g_mime_object_get_content_type(part);
    if (type) {
        for (const Known& entry : known) {
            const QByteArray full(entry.type);
            const qsizetype slash = full.indexOf('/');
            if (g_mime_content_type_is_type(type, full.left(slash).constData(),
                                            full.mid(slash + 1).constData()))
                return QString::fromLatin1(entry.extension);
        }
    }
    return QStringLiteral("dat");
}

} // namespace

QString declaredFileName(GMimeObject* part) {
    const QString fromDisposition = dispositionFileName(part);
    return fromDisposition.isEmpty() ? typeName(part) : fromDisposition;
}

QString madeUpFileName(GMimeObject* part, int number) {
    const QString extension = extensionFor(part);
    // The number is left out here, so two calendar parts get the same name until uniqueFileName
    // tells them apart.
    if (extension == u"ics") return QStringLiteral("invite.ics");
    return QStringLiteral("part%1.%2").arg(number).arg(extension);
}

QString uniqueFileName(const QString& name, QSet<QString>& taken) {
    // A dot at the very start does not begin an extension: ".profile" is all stem and its copy is
    // ".profile(2)", while "a.tar.gz" gives "a.tar(2).gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    const auto copy = [&](qint64 number) {
        return number == 1 ? name : QStringLiteral("%1(%2)%3").arg(stem).arg(number).arg(extension);
    };
    // `taken` holds lower-case names, so anything a caller puts in beforehand must be lower-case
    // too. Number 1 stands for the name itself, unchanged.
    const auto isTaken = [&](qint64 number) { return taken.contains(copy(number).toLower()); };
    // A message may carry thousands of parts of one name: trying 2, 3, 4, ... in turn for each
    // would hold the pickup for minutes. Copies are numbered in unbroken runs, so double until a
    // number is free, then halve the gap between the last taken and the first free number.
    qint64 last = 0;
    qint64 free = 1;
    while (isTaken(free)) {
        last = free;
        free *= 2;
    }
    // From here `last` is 0 or a taken number and `free` was tested as free, and each halving
    // keeps it so. With 1 to 5 taken, doubling stops at last = 4, free = 8; 6 is free, 5 is taken,
    // and the copy is "(6)". A gap in the run may hide a lower free number, but the result is
    // still free.
    while (free - last > 1) {
        const qint64 middle = last + (free - last) / 2;
        (isTaken(middle) ? last : free) = middle;
    }
    const QString candidate = copy(free);
    taken.insert(candidate.toLower());
    return candidate;
}

// The raw header is unfolded, stripped of its brackets, decoded and then cleaned, so the cleaning
// sees the decoded text and not its encoded form.
QString contentId(GMimeObject* part) {
    return cleanHeaderText(decodeText(withoutAngles(unfold(rawHeader(part, "Content-ID")))));
}

} // namespace platform::mime
