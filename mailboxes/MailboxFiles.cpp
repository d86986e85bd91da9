/*
 * Gives the mailbox dialogs one way to create a folder and one way to report a failed write.
 */
#include "mailboxes/MailboxFiles.h"

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

namespace mailboxes {

bool MakeMailboxFolder(const QString& folder) {
    if (folder.isEmpty()) return false;
    platform::FileSystem& fs = platform::fileSystem();
    // A folder that already exists counts as success, so callers may ask before every write.
    return fs.folderExists(folder) || fs.makeFolder(folder);
}

void ReportUnsaved(const QString& path) {
    platform::dialogs().messageBox(QStringLiteral("The settings could not be saved: '") + path +
                                       QStringLiteral("' could not be written."),
                                   platform::vbCritical);
}

} // namespace mailboxes
