#pragma once
// Undoing an extraction: after a cancel, or once the run-after command has ended when the
// package asks for its files to be removed.

namespace installer {

struct InstallerRun;

// Deletes every file the run recorded as written below the extraction folder, puts back the
// files they replaced, then removes the folders the run created, last first, when empty.
// Nothing is reached through a link and nothing's mode is changed. Always true.
bool RollBackExtraction(InstallerRun& run);

// Removes the folders the run created that are still empty, last first: a run that ended
// without success leaves no empty folders behind, while the files it wrote stay.
void RemoveEmptyFolders(InstallerRun& run);

// Deletes the copies of replaced files kept for a roll-back: the run has ended without one.
void DropKeptFiles(InstallerRun& run);

} // namespace installer
