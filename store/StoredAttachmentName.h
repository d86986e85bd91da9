#pragma once
// The name under which a received attachment is kept. It is made once per attachment and then
// used everywhere: the stored file (<Id><name>), the record's Attachments field, the side file's
// attachment headers and every copy made from the message later.

#include <QSet>
#include <QString>

namespace store {

// The attachment's `fileName` as the store keeps it: one safe path component as
// platform::cleanAttachmentName cleans it (each ":" as "_", so the file keeps its ending; no
// trailing dots or blanks, which a recipient's system would drop), with every "; " and ","
// taken out, since the Attachments field joins names with "; " inside a comma-separated record,
// and cut to at most 100 bytes of UTF-8 (a short extension kept), so that it fits a file name; a
// name that is just ".htm", ".hre" or ".txt" (the message's own files) gets "attachment" before
// it. When another attachment of the same message already has that name (letter case aside), the
// first free "stem(2).ext", "stem(3).ext", ... so no stored file replaces another; `taken` holds
// the message's names so far and gets the new one. A name of separators alone gives
// "attachment": the message leaves the server once stored, so its attachment must not be
// dropped. Empty only for an empty `fileName` (the mail reader names every part): such an
// attachment is not kept.
QString StoredAttachmentName(const QString& fileName, QSet<QString>& taken);

} // namespace store
