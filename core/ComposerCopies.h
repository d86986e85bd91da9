#pragma once
// The composer's working copies of the pages it edits: "temp0.htm", "temp1.htm", ... in the
// program folder. They belong to one run and go at its end.

namespace core {

// Deletes every file of the program folder whose name matches "temp*.htm" or "temp*.txt" (case
// ignored); files in other folders, sub-folders and other names are left alone. Failures are
// skipped.
void DeleteComposerCopies();

} // namespace core
