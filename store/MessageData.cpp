/*
 * Cuts a named section out of a file by its marker lines, and turns lines of the form id,name into
 * pairs that are searched by name from the front.
 */
#include "store/MessageData.h"

#include "core/Module1.h"

namespace store {

QStringList ExtractMessageData(const QString& strIn, const QString& strData) {
    QStringList result;
    if (core::FileExists(strIn)) {
        const QString startLine = QStringLiteral("--- ") + strData + QStringLiteral(" ---");
        const QString endLine = QStringLiteral("--- END ") + strData + QStringLiteral(" ---");
        bool inside = false;
        for (const QString& line : core::ReadFileLines(strIn)) {
            // The end test comes before the append and the start test after it, so neither the end
            // line nor the first start line enters the result.
            if (line == endLine) break;
            if (inside) result.append(line);
            if (line == startLine) inside = true;
        }
    }
    if (result.isEmpty()) result.append(QString());
    return result;
}

QList<AttachmentContentId> AttachmentContentIds(const QStringList& lines) {
    QList<AttachmentContentId> ids;
    for (const QString& line : lines) {
        const QStringList fields = line.split(u',');
        if (fields.size() != 2 || fields[0].isEmpty() || fields[1].isEmpty()) continue;
        const QString name = core::UnescapeField(fields[1]);
        // Given "a1,x.png" and then "b2,x.png", the second line finds a1 for that name and is
        // dropped.
        if (ContentIdOf(ids, name).isEmpty()) ids.append({core::UnescapeField(fields[0]), name});
    }
    return ids;
}

QString ContentIdOf(const QList<AttachmentContentId>& ids, const QString& name) {
    for (const AttachmentContentId& id : ids)
        if (id.name == name) return id.contentId;
    return {};
}

} // namespace store
