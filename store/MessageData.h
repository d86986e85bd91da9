#pragma once
// Reader of a message's sectioned side file (<Id>.hre): sections run from a line
// "--- <NAME> ---" to a line "--- END <NAME> ---".

#include <QString>
#include <QStringList>

namespace store {

// The content lines of the first section named `strData` in the file `strIn`. Always at least
// one element: a missing file, a missing or empty section, or an end line of that name met
// before its start line give one empty string. Names compare exactly; a second start line of
// the same name inside the section is content.
QStringList ExtractMessageData(const QString& strIn, const QString& strData);

// The Content-IDs of the "ATTACHMENT HEADERS" lines ("<id>,<name>", both escaped): each name
// with the id of its first line. A line without an id or a name, or of more than two fields,
// gives nothing.
struct AttachmentContentId {
    QString contentId; // without angle brackets
    QString name;      // the attachment's name
};
QList<AttachmentContentId> AttachmentContentIds(const QStringList& lines);
// The id of `name` in `ids`; "" when it has none.
QString ContentIdOf(const QList<AttachmentContentId>& ids, const QString& name);

} // namespace store
