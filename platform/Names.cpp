#include "platform/Names.h"

namespace platform {

namespace {

bool isControl(QChar c) {
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7F && u < 0xA0);
}

QString withoutTrailingDotsAndBlanks(QString name) {
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    return name;
}

QString orAttachment(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return QStringLiteral("attachment");
    return name;
}

} // namespace

// "invoice\u202Etxt.exe" shows as "invoiceexe.txt", hiding the ending that decides how the file
// is opened.
bool isBidiControl(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
           u == 0x200F || u == 0x061C;
}

QString withoutBidiControls(const QString& text) {
    QString out = text;
    out.removeIf(isBidiControl);
    return out;
}

QString cleanIdName(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_')
            out.append(c);
    }
    return out;
}

QString cleanAttachmentName(const QString& name, NameCleaning cleaning) {
    const bool dropBidi = cleaning != NameCleaning::Earlier;
    const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    QString out;
    for (QChar c : name.mid(cut + 1)) {
        if (!isControl(c) && (!dropBidi || !isBidiControl(c))) out.append(c);
    }
    if (cleaning == NameCleaning::Current) {
        // A name with a stream after a colon, or ending in a dot or a blank, would pass a check
        // of its ending and still be saved by the recipient's system as a file of another
        // ending; the colon's rest is kept, so the file keeps its own ending.
        out.replace(u':', u'_');
        out = withoutTrailingDotsAndBlanks(out);
    }
    return orAttachment(out);
}

QString nameBeforeStream(const QString& name) {
    QString out = cleanAttachmentName(name, NameCleaning::Declared);
    if (const qsizetype colon = out.indexOf(u':'); colon >= 0) out.truncate(colon);
    return orAttachment(withoutTrailingDotsAndBlanks(out));
}

QString savedAttachmentName(const QString& name) {
    QString out = cleanAttachmentName(name);
    qsizetype dots = 0;
    while (dots < out.size() && out[dots] == u'.')
        ++dots;
    out.remove(0, dots);
    return out.isEmpty() ? QStringLiteral("attachment") : out;
}

bool isSafeName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || isControl(c)) return false;
    }
    return true;
}

QString childPath(const QString& folder, const QString& name) {
    // An empty folder would turn the name into a path at the top of the file system.
    if (folder.isEmpty() || !isSafeName(name)) return {};
    if (folder.endsWith(u'/')) return folder + name;
    return folder + u'/' + name;
}

} // namespace platform
