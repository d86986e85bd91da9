#include "store/StoredAttachmentName.h"

#include "platform/Names.h"
#include "platform/mime/AttachmentNames.h"

namespace store {

namespace {

QString withoutListSeparators(QString name) {
    name.remove(QStringLiteral("; "));
    name.remove(u',');
    return name;
}

} // namespace

QString StoredAttachmentName(const QString& fileName, QSet<QString>& taken) {
    if (withoutListSeparators(fileName).isEmpty()) return {};
    // Cleaning can bring ";" and " " together again (a control character between them), and
    // taking the separators out can leave ".." behind: clean, take out, and clean once more.
    const QString name = platform::cleanAttachmentName(
        withoutListSeparators(platform::cleanAttachmentName(fileName)));
    return platform::mime::uniqueFileName(name, taken);
}

} // namespace store
