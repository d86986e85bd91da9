#pragma once
// The path of a mail component's protocol log (pop3.log, smtp.log) for one run.

#include <QString>

namespace store {

// `profileFolder` + `logName`, or, when <profile>/logfile.prf holds the line "PLog,0,True"
// (daily logs), `profileFolder` + today's date as YYYY-MM-DD + `logName`. In the single-file
// mode an existing log of that name is deleted first, so it shows the coming run only; with no
// logfile.prf at all the old log is left in place. A failed deletion is passed over. An empty
// `profileFolder` gives an empty path: no log is written.
QString GetLogFileName(const QString& profileFolder, const QString& logName);

} // namespace store
