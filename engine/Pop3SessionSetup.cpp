/*
 * Builds a POP3 session from a mailbox's stored settings, connects it and downloads the message
 * headers. The steps run in that order, and a null or false result ends the pickup. Connect and
 * header download both work on state.POP3 and leave their result code in run.nResult, from which
 * reportFailure makes the texts for the status, the run's error log and the first-run guide.
 */
#include "engine/Pop3SessionSetup.h"

#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/MailErrorText.h"
#include "engine/PickupRun.h"
#include "engine/TransferProgress.h"
#include "platform/Dialogs.h"
#include "platform/Online.h"
#include "store/LogFileName.h"

#include <cmath>
#include <limits>

namespace engine {

using platform::pop3::Pop3Session;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The port to set on the session: a number other than 110 and 0; nullopt keeps the session's
// default.
std::optional<int> portOf(const QString& stored) {
    const core::Number p = core::ToNumber(stored);
    if (!p.isNumber || p.value == 110 || p.value == 0) return std::nullopt;
    const double port = std::nearbyint(p.value);
    // Checked before the cast, because converting a double outside int's range is undefined
    // behaviour. "995" gives 995, while "99999999999" gives nullopt and so the session's default
    // port.
    if (port < std::numeric_limits<qint32>::min() || port > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<int>(port);
}

// The password to log in with: the stored one, or the user's answer when none is stored. An
// empty result ends the pickup.
QString passwordFor(const core::CommsRecord& comms) {
    if (!comms.Password.isEmpty()) return comms.Password;
    // The question names user and server as the file stores them.
    const QString prompt = QStringLiteral("Please enter the password for user ") +
                           core::EscapeField(comms.UserName) + QStringLiteral(" on POP Server ") +
                           core::EscapeField(comms.PopServer);
    return platform::dialogs().passwordBox(prompt, QStringLiteral("Password required"));
}

// Reports a failed connect or header download and closes the session.
void reportFailure(PickupRun& run, EngineHost& host, EngineState& state,
                   const QString& statusWord) {
    // run.nResult must hold the failed step's code and state.POP3 must not be null; both callers
    // see to this. statusWord changes the status text only: the error line reads "Connection
    // Error: " for a failed header download too.
    const QString text = MailErrorText(run.nResult);
    run.sErrorText += QStringLiteral("Connection Error: ") + text + kCrLf;
    host.UpdateStatus(statusWord + text);
    if (state.bWelcome2) {
        state.sWelcomeError = QStringLiteral("Connection Error on account ") + run.sMailbox +
                              QStringLiteral(": ") + text;
    }
    state.POP3->Disconnect();
}

} // namespace

std::unique_ptr<Pop3Session> OpenPop3Session(PickupRun& run, EngineHost& host, EngineState& state) {
    std::unique_ptr<Pop3Session> POP3 = platform::pop3::newPop3Session();
    // The handler keeps references to host and state, so both must outlive the session.
    POP3->StatusMessage = [&host, &state](const QString& text, int p1, int p2, int kind) {
        POP3_StatusMessage(host, state, text, p1, p2, kind);
    };
    const QString profile = host.profileFolder();
    POP3->LogFile = store::GetLogFileName(profile, QStringLiteral("pop3.log"));

    const std::optional<core::CommsRecord> comms =
        core::ReadCommsRecord(core::CommsRecordPath(profile, run.sMailbox));
    // Returning here or below destroys the new session, as nothing else owns it yet.
    if (!comms) return nullptr;
    POP3->Server = comms->PopServer;
    POP3->UserName = comms->UserName;
    POP3->Password = passwordFor(*comms);
    if (POP3->Password.isEmpty()) {
        host.UpdateStatus(QStringLiteral("Pickup aborted - no password: "));
        return nullptr;
    }
    // Only ever switched off here: any value but "1" leaves the run's initial true.
    if (comms->LeaveOnServer == u"1") run.bDeleteDefault = false;
    if (const std::optional<int> port = portOf(comms->PopPort)) POP3->Port = *port;
    if (comms->Apop == u"1") POP3->AuthMode = platform::pop3::AuthModeApop;
    return POP3;
}

bool ConnectPop3(PickupRun& run, EngineHost& host, EngineState& state) {
    // Stop and bBusy are set before the null test and not undone on any return, so the run's
    // clean-up has to reset them even when there was no session.
    host.setStopEnabled(true);
    state.bBusy = true;
    host.UpdateStatus(QStringLiteral("Connecting to mailserver for: ") + run.sMailbox);
    // A stop request left from an earlier run would make DownloadPop3Headers report this one as
    // halted.
    state.StopMail = false;
    if (!state.POP3) return false;
    state.POP3->Messages.DeleteAll();
    run.nResult = state.POP3->Connect();
    if (run.nResult == 0) return true;
    reportFailure(run, host, state, QStringLiteral("Connection Error: "));
    return false;
}

bool DownloadPop3Headers(PickupRun& run, EngineHost& host, EngineState& state) {
    if (!state.POP3) return false;
    host.UpdateStatus(QStringLiteral("Reading Mail Headers for: ") + run.sMailbox);
    state.bHeadersDownloading = true;
    run.nResult = state.POP3->DownloadHeaders();
    // Cleared before the result is looked at, so that no return below leaves the flag set.
    state.bHeadersDownloading = false;
    // Tested ahead of the result code: a download the user stopped counts as halted whatever code
    // it returned, so it adds no error line, and the disconnect is left to the caller.
    if (state.StopMail) {
        host.UpdateStatus(QStringLiteral("Download Halted"));
        if (state.bWelcome2) state.sWelcomeError = QStringLiteral("Download Halted");
        return false;
    }
    if (run.nResult == 0) return true;
    reportFailure(run, host, state, QStringLiteral("Download Error: "));
    return false;
}

bool IsNetConnectOnline() {
    return platform::online().isOnline();
}

} // namespace engine
