#pragma once
// How a sending run reports what went wrong: a line of the run's error text per failed record
// (with the status line and the first-run guide's error text), and the run's section of
// mail_errors.txt in the program folder.

#include <QString>

namespace engine {

class EngineHost;
struct EngineState;

// The error log of the last send or pickup: <program folder>/mail_errors.txt.
QString MailErrorsFile();

// Reports a failed send of the record with `subject` (unescaped) on the mailbox `sAcct`: the
// line "Error: " + the code's text + "(message subject: " + subject + ")" CR LF goes into
// `errorText`, "Error: " + the text to the status line, and while the first-run guide tests
// the mailbox, its error text names the mailbox. A code outside the table reports nothing.
void ReportFailedSend(EngineHost& host, EngineState& state, QString& errorText, int code,
                      const QString& subject, const QString& sAcct);

// The same for a send refused before any connection because `address` is not usable: the
// three say that, and not the table's text of a refusal by the server.
void ReportUnusableAddress(EngineHost& host, EngineState& state, QString& errorText,
                           const QString& address, const QString& subject, const QString& sAcct);

// Adds the line "Error: " + `text` CR LF to `errorText` and shows "Error: " + `text`.
void ReportSendError(EngineHost& host, QString& errorText, const QString& text);

// Replaces mail_errors.txt with the run's section: "Errors sending mail on Account - " + sAcct
// + " - date: " + the date and time, an empty line, `errorText` (CR LF ended lines) and one
// more line end. False when the file could not be written.
bool WriteSendErrors(const QString& sAcct, const QString& errorText);

} // namespace engine
