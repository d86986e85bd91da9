#pragma once
// install.log: what the run created, written into the extraction folder after a successful
// extraction.

#include <QByteArray>

namespace installer {

struct InstallerRun;
class OutputFiles;

// The bytes of the log: title, date and time (run.now, run.locale), the count, the files and
// folders created, last first.
QByteArray InstallLogBytes(const InstallerRun& run);

// Writes the log as a new file renamed over "install.log" (a link of that name is replaced,
// never followed). False, silently, when it cannot be written.
bool WriteInstallLog(InstallerRun& run, OutputFiles& output);

} // namespace installer
