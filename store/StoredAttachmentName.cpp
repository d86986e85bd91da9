#include "store/StoredAttachmentName.h"

#include "platform/Names.h"
#include "platform/mime/AttachmentNames.h"

namespace store {

namespace {

// The stored file is named by the message's id followed by this name, and copies add a prefix:
// a name from mail may be far longer than a file name can be (255 bytes), which would make the
// message impossible to store, pickup after pickup.
constexpr qsizetype kMaxNameBytes = 100;
// An ending longer than this is not kept apart as the file's extension.
constexpr qsizetype kMaxExtensionBytes = 20;

QString withoutListSeparators(QString name) {
    name.remove(QStringLiteral("; "));
    name.remove(u',');
    return name;
}

qsizetype utf8Size(const QString& text) {
    return text.toUtf8().size();
}

// At most `bytes` bytes of UTF-8 from the start of `text`, never cutting a character in two.
QString leftBytes(const QString& text, qsizetype bytes) {
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const qsizetype width = text[end].isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
        const qsizetype size = utf8Size(text.mid(end, width));
        if (used + size > bytes) break;
        used += size;
        end += width;
    }
    return text.left(end);
}

// The stored file is <Id><name>: a name that is only the ending of the message's own page,
// side file or text file would put the attachment in its place.
QString notTheMessagesOwnFile(const QString& name) {
    for (const char* own : {".htm", ".hre", ".txt"})
        if (name.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return QStringLiteral("attachment") + name;
    return name;
}

// The name cut to kMaxNameBytes, keeping a short extension.
QString shortened(const QString& name) {
    if (utf8Size(name) <= kMaxNameBytes) return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.isEmpty() || utf8Size(extension) > kMaxExtensionBytes)
        return leftBytes(name, kMaxNameBytes);
    return leftBytes(name.left(dot), kMaxNameBytes - utf8Size(extension)) + extension;
}

} // namespace

QString StoredAttachmentName(const QString& fileName, QSet<QString>& taken) {
    if (fileName.isEmpty()) return {};
    // Cleaning can bring ";" and " " together again (a control character between them), and
    // taking the separators out can leave ".." behind: clean, take out, and clean once more.
    const QString name = notTheMessagesOwnFile(platform::cleanAttachmentName(
        shortened(withoutListSeparators(platform::cleanAttachmentName(fileName)))));
    return platform::mime::uniqueFileName(name, taken);
}

} // namespace store
