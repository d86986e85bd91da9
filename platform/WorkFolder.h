#pragma once
// The folder for work files when a caller names none. The system's temporary folder is shared
// with every local user: a work file there under a name that can be guessed could be read while a
// message is downloaded, or replaced by a link that the next write would follow. So the fallback
// is a folder of this process's own (owner-only, unguessable name, made on first use under the
// temporary folder and removed at exit).

#include <QString>

namespace platform {

// The private work folder; empty when it could not be made (a path joined to it is then empty
// too, and the write that needed it fails instead of falling back to a shared folder).
QString privateWorkFolder();

// `folder`, or the private work folder when `folder` is empty.
QString workFolderOr(const QString& folder);

// Removes from `folder` what a process that has ended left there: the HTML parts folders
// (`html<pid>_<n>`, with their files) and the download work files (`pop3_<pid>_<n>.eml`) that a
// run killed in the middle of a pickup cannot remove itself. Those of a process still running
// (a copy of the program under another profile) stay; nothing else in the folder is touched.
void removeLeftoverWorkFiles(const QString& folder);

} // namespace platform
