#pragma once
// What the mailbox dialogs share when they write a mailbox's files.

#include <QString>

namespace mailboxes {

// Creates the mailbox's folder when it is missing; true when it exists afterwards (false for an
// empty path: a name that cannot name a folder).
bool MakeMailboxFolder(const QString& folder);

// Tells the user that `path` (a file, or the folder that should hold it) could not be written
// and that the settings were not saved: a critical message box naming it.
void ReportUnsaved(const QString& path);

} // namespace mailboxes
