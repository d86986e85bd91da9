/*
 * Turns failures of a sending run into text for three places: the error text the caller owns and
 * passes in, the status line, and, while bWelcome2 is set, the guide's error in the shared state.
 * The reporting functions only add to the caller's text; the file is written separately, from the
 * whole text, by the last function.
 */
#include "engine/SendErrors.h"

#include "core/ProgramFolder.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/smtp/SmtpResultCode.h"

namespace engine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Only the error text gathers failures. The guide's error is overwritten each time, so the last
// failure stands there, and it names the account where the error text names the subject.
void reportFailure(EngineHost& host, EngineState& state, QString& errorText, const QString& text,
                   const QString& subject, const QString& sAcct) {
    errorText += QStringLiteral("Error: ") + text + QStringLiteral("(message subject: ") + subject +
                 QStringLiteral(")") + kCrLf;
    host.UpdateStatus(QStringLiteral("Error: ") + text);
    if (state.bWelcome2) {
        state.sWelcomeError =
            QStringLiteral("Error Sending Mail on account ") + sAcct + QStringLiteral(": ") + text;
    }
}

} // namespace

QString MailErrorsFile() {
    return core::programFolder() + QStringLiteral("/mail_errors.txt");
}

// The code is used directly as an index into the table, so the range test must come first: with a
// table of 10 texts, 0 to 9 report and -1 or 10 return silently.
void ReportFailedSend(EngineHost& host, EngineState& state, QString& errorText, int code,
                      const QString& subject, const QString& sAcct) {
    const QStringList& table = platform::SmtpResultCode();
    if (code < 0 || code >= table.size()) return;
    reportFailure(host, state, errorText, table[code], subject, sAcct);
}

void ReportUnusableAddress(EngineHost& host, EngineState& state, QString& errorText,
                           const QString& address, const QString& subject, const QString& sAcct) {
    reportFailure(host, state, errorText,
                  QStringLiteral("The address \"") + address +
                      QStringLiteral("\" is not usable, so the server was not asked."),
                  subject, sAcct);
}

void ReportSendError(EngineHost& host, QString& errorText, const QString& text) {
    errorText += QStringLiteral("Error: ") + text + kCrLf;
    host.UpdateStatus(QStringLiteral("Error: ") + text);
}

// An empty errorText is not treated specially: the file is still replaced, with the heading alone.
// Because each call replaces the file, a run has to pass its complete text in one call.
bool WriteSendErrors(const QString& sAcct, const QString& errorText) {
    const QString date = platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString section = QStringLiteral("Errors sending mail on Account - ") + sAcct +
                            QStringLiteral(" - date: ") + date + kCrLf + kCrLf + errorText + kCrLf;
    return platform::writeFileAtomic(MailErrorsFile(), section.toUtf8());
}

} // namespace engine
