/*
 * Works out what a composer starts with from strings, page bytes and file checks. The functions
 * are independent and keep no state between calls. Two of them ask the file system whether a file
 * exists, but none creates one, so a free name stays free only until somebody writes it.
 */
#include "composer/ComposerSetup.h"

#include "platform/FileSystem.h"
#include "platform/mime/MailAddress.h"

#include <QDir>

namespace composer {

QString FreeWorkingCopy(const QString& folder) {
    const QDir dir(folder);
    for (int n = 0;; ++n) {
        const QString candidate = dir.filePath(QStringLiteral("temp%1.htm").arg(n));
        if (!platform::fileSystem().fileExists(candidate)) return candidate;
    }
}

bool TakesRecipientLines(const QStringList& lines, const QString& column) {
    if (lines.size() < 3) return false;
    return (!lines[0].isEmpty() && lines[0] != column) || !lines[1].isEmpty() ||
           !lines[2].isEmpty();
}

QString ReplyAllTo(const QString& sender, const QString& line0) {
    if (line0.contains(sender, Qt::CaseInsensitive)) return line0;
    return sender + QStringLiteral("; ") + line0;
}

QString ReplySender(const QString& fromColumn) {
    bool one = false;
    const platform::mime::MailAddress sender = platform::mime::parseMailbox(fromColumn, &one);
    return one && sender.address.contains(u'@') ? fromColumn : QString();
}

QString OneLine(QString text) {
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// Id and name join without a separator: "12" and "a.txt" give "12a.txt". A missing file is skipped
// in both lists, so titles[i] and paths[i] stay a pair.
TakenAttachments ExistingAttachments(const QString& folder, const QString& id,
                                     const QString& names) {
    TakenAttachments taken;
    for (const QString& name : names.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QString path = folder + id + name;
        if (!platform::fileSystem().fileExists(path)) continue;
        taken.titles.append(name);
        taken.paths.append(path);
    }
    return taken;
}

QString PicturesOfPage(const QByteArray& page, const QList<store::AttachmentContentId>& ids) {
    QStringList names;
    for (const store::AttachmentContentId& id : ids)
        if (page.contains("cid:" + id.contentId.toUtf8())) names.append(id.name);
    return names.join(QStringLiteral("; "));
}

} // namespace composer
