#pragma once
// Expands the default extraction folder of the option block: folder variables (%TEMP%,
// %PROG%, %SRC-PATH%, ...), the older "><", "." and registry paths ("HKLM\key\value|sub").

#include <QString>

namespace installer {

struct InstallerRun;

// Replaces `folder` in place, using run.folders and run.registry. A %TEMP-UNIQUE% folder is
// created at once and added to run.uniqueFolders.
void ExpandFolderVariables(InstallerRun& run, QString& folder);

} // namespace installer
