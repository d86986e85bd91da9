#pragma once
// The error log of the send / receive runs: mail_errors.txt in the program folder, a section
// per run that had errors (a heading line with the mailbox and the date, an empty line, the
// run's error lines, an empty line), offered to the user at the end of a run of one mailbox.

#include <QDateTime>
#include <QString>

namespace engine {

// <program folder>/mail_errors.txt.
QString ErrorLogFile();

// `when` as the system's general date: its short date and its time with seconds.
QString GeneralDateText(const QDateTime& when);

// Appends a section: `heading` & " - date: " & now, an empty line, then `errorText` (lines each
// ended by CR LF) and one more CR LF. False when the file could not be written.
bool AppendErrorLogSection(const QString& heading, const QString& errorText);

// When the error log exists, asks whether to see it and shows it on Yes.
void OfferErrorLog();

} // namespace engine
