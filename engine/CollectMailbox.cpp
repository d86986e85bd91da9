#include "engine/CollectMailbox.h"

#include "core/ProfileFiles.h"
#include "core/ProgramFolder.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/ErrorLog.h"
#include "engine/OutboxRun.h"
#include "engine/PickupFilters.h"
#include "engine/PickupRun.h"
#include "engine/PickupSchedule.h"
#include "engine/Pop3SessionSetup.h"
#include "engine/StoreReceivedMessage.h"
#include "platform/FileSystem.h"
#include "platform/Online.h"
#include "store/DayNumber.h"
#include "store/HtmlToText.h"
#include "store/MessagePaths.h"

namespace engine {

namespace {

// The error log goes, the progress window comes, and an offline machine dials.
void prepareRun(PickupRun& run, EngineHost& host) {
    platform::FileSystem& fs = platform::fileSystem();
    const QString log = ErrorLogFile();
    if (fs.fileExists(log)) fs.remove(log);
    if (isTicked(host, QStringLiteral("PShowProgress"))) host.showProgressWindow();
    if (!IsNetConnectOnline()) {
        run.bDialled = true;
        platform::online().dial();
    }
}

void prepareLoop(PickupRun& run, EngineHost& host, EngineState& state) {
    const QString profile = host.profileFolder();
    run.hInbox = store::InboxIndex(profile, core::ProfileName());
    run.hOutbox = store::OutboxIndex(profile, core::ProfileName());
    state.nMessageNumber = 0;
    run.messageIds.beginLoop(run.hInbox, run.sMailbox, run.hOutbox);
    platform::pop3::Pop3Session& session = *state.POP3;
    session.SettingA = 1;
    session.SettingB = 1;
    session.TempFolder = core::programFolder() + QStringLiteral("/temp");
}

// The messages on the server, in server order, until the last, a stop or the collect-first
// limit.
void messageLoop(PickupRun& run, EngineHost& host, EngineState& state) {
    prepareLoop(run, host, state);
    const int n = state.POP3->Messages.Count();
    for (int i = 1; i <= n; ++i) {
        if (StartMessage(run, host, state, i) &&
            StoreReceivedMessage(run, host, state, i) == StoreResult::Halted)
            return;
        if (run.bDeleteThis && run.oHeader) run.oHeader->DeleteFromServer = true;
        if (run.collectFirstLeft() == 0) return;
    }
    run.messageIds.seen().IsNewMessageId(QString(), true);
}

// After the loop: the copies on the disk before the QUIT makes the removals final (no QUIT
// when that failed), the purge of Mail In, the final status and the outbox send.
void endMessageLoop(PickupRun& run, EngineHost& host, EngineState& state) {
    store::pageToText().ConvertNextQueuedHtml();
    if (SyncStoredMessages(run, host)) state.POP3->Disconnect();
    state.POP3.reset();
    state.bBusy = false;
    if (isSelected(host, QStringLiteral("PDelete"), 1) || host.hasPendingMarks(store::kMailIn))
        host.purgeList(store::kMailIn);
    host.UpdateStatus(QStringLiteral("Download complete: %1 checked, %2 new messages downloaded")
                          .arg(run.nChecked)
                          .arg(run.nNew));
    if (!state.StopMail) {
        ClearOutbox(host, state, run.sMailbox, QStringLiteral("0"), false);
        state.StopMail = false;
    }
}

void cleanUp(PickupRun& run, EngineHost& host, EngineState& state) {
    state.bBusy = false;
    host.setStopEnabled(false);
    if (run.bDialled) platform::online().hangUp();
    if (isTicked(host, QStringLiteral("PShowProgress"))) host.closeProgressWindowLater();
    if (state.POP3) {
        state.POP3->Abort(0);
        state.POP3->Disconnect();
        state.POP3.reset();
    }
    if (state.bWelcome2 || state.bWelcome) host.startWelcomeTimer();
}

// From the session set-up to the end of the message loop. A run that ends early leaves the
// session to the clean-up.
void collect(PickupRun& run, EngineHost& host, EngineState& state) {
    state.POP3 = OpenPop3Session(run, host, state);
    if (!state.POP3 || !ConnectPop3(run, host, state) || !DownloadPop3Headers(run, host, state))
        return;
    messageLoop(run, host, state);
    endMessageLoop(run, host, state);
}

} // namespace

bool CollectMailbox(EngineHost& host, EngineState& state, const QString& sMailbox, bool bAll,
                    const RunGuard::Claim* pass) {
    const RunGuard::Claim claim =
        pass ? state.runGuard.within(*pass) : state.runGuard.tryClaim(RunKind::Pickup, host);
    if (!claim) return true;

    PickupRun run;
    run.sMailbox = sMailbox;
    run.bAll = bAll;
    ReadPickupOptions(run, host);
    if (!PassesScheduleGate(run, host, state)) return true;

    prepareRun(run, host);
    run.nToday = store::DayNumberToday();
    // Read afresh for every mailbox, so a saved change applies from the next pickup.
    LoadPickupFilters(run, host);
    collect(run, host, state);

    if (!run.sErrorText.isEmpty())
        AppendErrorLogSection(QStringLiteral("Errors recieving mail on Account - ") + sMailbox,
                              run.sErrorText);
    if (!bAll) OfferErrorLog();
    cleanUp(run, host, state);
    return run.sErrorText.isEmpty();
}

} // namespace engine
