#pragma once
// The composer's working copies of the pages it edits: "temp0.htm", "temp1.htm", ... in the
// program folder. They belong to one run and go at its end.

#include <QStringList>

namespace core {

// The wildcard patterns of the working copies' names, "temp*.htm" and "temp*.txt", matched
// without regard to case.
QStringList ComposerCopyPatterns();

// Deletes every file of the program folder whose name matches a ComposerCopyPatterns pattern;
// files in other folders, sub-folders and other names are left alone. Failures are skipped.
void DeleteComposerCopies();

} // namespace core
