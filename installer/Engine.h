#pragma once
// The zip engine's life in a run: made ready before the main dialog, released after it.

namespace installer {

struct InstallerRun;

// Prepares the extraction state of the run; always true.
bool InitEngine(InstallerRun& run);
// Releases it; always true.
bool DoneEngine(InstallerRun& run);

} // namespace installer
