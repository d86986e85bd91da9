#include "platform/mime/Charsets.h"

#include "platform/TextCodec.h"
#include "platform/mime/GMimeSupport.h"
#include "platform/mime/ValueComments.h"

#include <QHash>
#include <QSet>
#include <QUtf8StringView>

#include <cerrno>
#include <mutex>

namespace platform::mime {

namespace {

bool isValidUtf8(const QByteArray& bytes) {
    return QUtf8StringView(bytes).isValidUtf8();
}

QString fromWindows1252(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const char32_t ch = fromAnsiCode(static_cast<unsigned char>(byte));
        text += QChar(static_cast<char16_t>(ch)); // Windows-1252 stays in the basic plane
    }
    return text;
}

// Whether the converter knows `charset`; asked once per name.
bool converterKnows(const QByteArray& charset) {
    static std::mutex mutex;
    static QHash<QByteArray, bool> known;
    const std::lock_guard lock(mutex);
    const auto found = known.constFind(charset);
    if (found != known.constEnd()) return *found;
    ensureGMime();
    const iconv_t cd = g_mime_iconv_open("UTF-8", charset.constData());
    const bool ok = cd != reinterpret_cast<iconv_t>(-1);
    if (ok) g_mime_iconv_close(cd);
    if (known.size() < 256) known.insert(charset, ok); // labels come from mail: bound the cache
    return ok;
}

// Converts with the system converter; a byte it refuses is read as Windows-1252.
QString convert(const QByteArray& bytes, const QByteArray& charset) {
    const iconv_t cd = g_mime_iconv_open("UTF-8", charset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1)) return decodeText(bytes);
    QString text;
    QByteArray out(qMax<qsizetype>(64, bytes.size() * 2), Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    while (inLeft > 0) {
        char* outPtr = out.data();
        size_t outLeft = static_cast<size_t>(out.size());
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        const int error = result == static_cast<size_t>(-1) ? errno : 0;
        text += QString::fromUtf8(out.constData(), outPtr - out.constData());
        if (error == EILSEQ || error == EINVAL) {
            text += fromWindows1252(QByteArray(in, 1));
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (error != 0 && error != E2BIG) {
            break;
        }
    }
    g_mime_iconv_close(cd);
    return text;
}

// The label as declared, in lower case, without blanks and quotes around it.
QByteArray plainLabel(const QByteArray& label) {
    QByteArray name = label.trimmed().toLower();
    if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
        name = name.mid(1, name.size() - 2).trimmed();
    return name;
}

// Windows programs write their own extensions of these charsets (circled digits, NEC and IBM
// kanji, the extra Hangul syllables) under the plain label. The Windows code pages read every
// valid text of the label alike, so they are read instead. Empty for any other label.
QByteArray windowsSuperset(const QByteArray& plain) {
    static const QSet<QByteArray> shiftJis = {"shift_jis", "shift-jis",   "sjis",
                                              "x-sjis",    "ms_kanji",    "csshiftjis",
                                              "ms932",     "windows-31j", "cp932"};
    static const QSet<QByteArray> eucKr = {
        "euc-kr",   "cseuckr",       "ks_c_5601-1987", "ks_c_5601-1989", "ksc5601",
        "ksc_5601", "csksc56011987", "iso-ir-149",     "korean",         "windows-949",
        "cp949",    "uhc",           "x-windows-949"};
    if (shiftJis.contains(plain)) return "cp932";
    if (eucKr.contains(plain)) return "cp949";
    return {};
}

// The converter's name of a declared label, in lower case; empty when none is declared.
QByteArray canonicalName(const QByteArray& label) {
    const QByteArray name = plainLabel(label);
    if (name.isEmpty()) return {};
    if (QByteArray superset = windowsSuperset(name); !superset.isEmpty()) return superset;
    ensureGMime();
    return QByteArray(g_mime_charset_canon_name(name.constData())).toLower();
}

bool isLatin1Family(const QByteArray& canonical) {
    return canonical == "iso-8859-1" || canonical == "windows-1252" || canonical == "cp1252";
}

// Labels that say nothing reliable about 8-bit bytes. (GMime's converter would read
// "x-unknown" in the machine's locale.)
bool isLoose(const QByteArray& canonical) {
    return canonical.isEmpty() || canonical == "us-ascii" || canonical == "utf-8" ||
           canonical == "x-unknown" || !converterKnows(canonical);
}

bool isKnown(const QByteArray& label) {
    const QByteArray canonical = canonicalName(label);
    return !canonical.isEmpty() && (isLatin1Family(canonical) || converterKnows(canonical));
}

} // namespace

QByteArray declaredCharset(const QByteArray& charset, QByteArrayView contentType) {
    if (charset.isEmpty() || isKnown(charset)) return charset;
    const GluedComment comment = gluedComment(contentType, "charset");
    if (!comment.found()) return charset;
    return contentType.sliced(comment.valueStart, comment.commentStart - comment.valueStart)
        .toByteArray();
}

QByteArray effectiveCharset(const QByteArray& label, const QByteArray& bytes) {
    const QByteArray canonical = canonicalName(label);
    if (isLatin1Family(canonical)) return "windows-1252";
    if (isLoose(canonical)) return isValidUtf8(bytes) ? "utf-8" : "windows-1252";
    return canonical;
}

bool convertsLikeGMime(const QByteArray& label) {
    const QByteArray canonical = canonicalName(label);
    return !isLatin1Family(canonical) && !isLoose(canonical) &&
           windowsSuperset(plainLabel(label)).isEmpty();
}

QString decodeCharset(const QByteArray& bytes, const QByteArray& label) {
    const QByteArray canonical = canonicalName(label);
    if (isLatin1Family(canonical)) return fromWindows1252(bytes);
    if (isLoose(canonical)) return decodeText(bytes);
    return convert(bytes, canonical);
}

} // namespace platform::mime
