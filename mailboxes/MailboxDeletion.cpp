/*
 * Removes one mailbox by first rewriting the files that list it and then erasing what they
 * referred to. DeleteMailboxRow works on a copy of the window's rows, so the window changes only
 * once the list has been saved. The mailbox's name, taken from the row, then selects the records
 * to drop and the paths to delete.
 */
#include "mailboxes/MailboxDeletion.h"

#include "core/MailboxFilePaths.h"
#include "core/ProfileFiles.h"
#include "platform/FileSystem.h"
#include "store/IndexFile.h"
#include "store/MessagePaths.h"

namespace mailboxes {

namespace {

// Drops the mailbox's records, and lines that are no record at all. The Account field is
// compared with case: "Bob@x" and "bob@x" are two mailboxes with two folders.
bool rewriteWithout(const QString& indexPath, const QString& mailbox) {
    const store::IndexChange change =
        store::RewriteIndex(indexPath, [&](const QString& line) -> std::optional<QString> {
            const auto record = store::MessageRecord::parse(line);
            if (!record || record->Account == mailbox) return std::nullopt;
            return line;
        });
    // A profile without an index has no records to drop, so NoIndex counts as success and the
    // deletion goes on.
    return change == store::IndexChange::Done || change == store::IndexChange::NoIndex;
}

void deleteFiles(const QString& profileFolder, const QString& mailbox) {
    platform::FileSystem& fs = platform::fileSystem();
    for (const QString& path : {core::MailboxOldListPath(profileFolder, mailbox),
                                core::MailboxSchedulePath(profileFolder, mailbox),
                                core::MailboxOptionsPath(profileFolder, mailbox)}) {
        if (!path.isEmpty() && fs.fileExists(path)) fs.remove(path);
    }
    const QString folder = store::MailboxFolder(profileFolder, mailbox);
    if (folder.isEmpty() || !fs.folderExists(folder)) return;
    // Names are joined to the folder without a separator, so MailboxFolder has to return a path
    // that ends in one.
    for (const QString& name : fs.fileNames(folder))
        fs.remove(folder + name);
    fs.removeFolder(folder);
}

} // namespace

MailboxDeletion DeleteMailboxRow(core::ProfileWindow& window, int row) {
    QList<core::MailboxRecord> mailboxes = window.mailboxRows();
    if (row < 0 || row >= mailboxes.size()) return MailboxDeletion::Unchanged;
    // With rows A, B, C and row 1, this yields B and leaves A, C to be saved.
    const QString mailbox = mailboxes.takeAt(row).MailboxName;
    const core::ProfileFiles files = core::ProfileFiles::of(window.profileName());
    if (!core::WriteMailboxList(files.MailboxList(), mailboxes))
        return MailboxDeletion::ListNotSaved;
    window.setMailboxRows(mailboxes);
    // When the inbox index fails, the outbox index is not touched.
    if (!rewriteWithout(files.InboxIndex(), mailbox) ||
        !rewriteWithout(files.OutboxIndex(), mailbox))
        return MailboxDeletion::IndexNotRewritten;
    deleteFiles(files.folder, mailbox);
    return MailboxDeletion::Deleted;
}

} // namespace mailboxes
