/*
 * Runs one mailbox's outbox send, from claiming the run guard to the closing status text.
 * ClearOutbox fills a SendRun that send and finish then work on: the count, the server set-up and
 * the index rewrite leave their outcome in it, and finalStatus turns that into words. Between
 * createComponent and finish the live component is also reachable through state.SMTP, which is how
 * EndProgramAfterSend tells that a send runs and cancels it. finish must follow createComponent,
 * since it takes that pointer away again.
 */
#include "engine/OutboxRun.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/OutboxRunSteps.h"
#include "engine/SendErrors.h"
#include "engine/TransferProgress.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/Online.h"
#include "platform/ProgramEnd.h"
#include "platform/TextViewer.h"
#include "platform/smtp/SmtpFactory.h"
#include "store/DayNumber.h"
#include "store/LogFileName.h"
#include "store/MessagePaths.h"

namespace engine {

namespace {

// The first figure is the records taken up, failures included: 5 taken up with 3 gone out reads "5
// messages sent, 2 errors".
QString counts(const SendRun& run) {
    return QStringLiteral(" (") + QString::number(run.attemptCount) +
           QStringLiteral(" messages sent, ") + QString::number(run.attemptCount - run.sentCount) +
           QStringLiteral(" errors)");
}

QString finalStatus(const SendRun& run) {
    // The two special ends come before the halt test, so a run that was stopped and also could not
    // save its index reports the index.
    switch (run.end) {
    case SendRunEnd::NoServer:
        return QStringLiteral("Sending mail: no SMTP server is set for account ") + run.sAcct +
               QStringLiteral(" - its messages stay in the outbox");
    case SendRunEnd::IndexNotSaved:
        return QStringLiteral("Sending mail: the outbox could not be saved - its messages will "
                              "be sent again") +
               counts(run);
    case SendRunEnd::Normal:
        break;
    }
    const bool halted = run.state.StopMail;
    if (run.attemptCount == 0)
        return halted ? QStringLiteral("Mail send halted")
                      : QStringLiteral("Sending mail: Done (no messages to send)");
    return (halted ? QStringLiteral("Mail send halted") : QStringLiteral("Finished sending mail")) +
           counts(run);
}

void offerErrorLog() {
    const int answer = platform::dialogs().messageBox(
        QStringLiteral("Problems encountered during the send / receive operation.\r\n\r\n"
                       "Would you like to see the error log now?"),
        platform::vbExclamation | platform::vbYesNo);
    if (answer == platform::vbYes) platform::textViewer().view(MailErrorsFile());
}

// The component of the run, its progress reaching SMTP_Progress, and held in state.SMTP so
// the shutdown can cancel its transfer.
void createComponent(SendRun& run) {
    run.SMTP = platform::newSmtpComponent();
    EngineHost& host = run.host;
    EngineState& state = run.state;
    QObject::connect(run.SMTP.get(), &platform::SmtpComponent::Progress,
                     [&host, &state](qint64 nVal, qint64 nMax) {
                         SMTP_Progress(host, state, long(nVal), long(nMax));
                     });
    state.SMTP = run.SMTP.get();
}

void finish(SendRun& run, bool dialled) {
    // The shared pointer goes before the component does, so a closing program cannot cancel a
    // destroyed object.
    run.state.SMTP = nullptr;
    run.SMTP.reset();
    // Written before the file test below, which would otherwise miss this run's own failures.
    if (!run.errorText.isEmpty()) WriteSendErrors(run.sAcct, run.errorText);
    if (run.isSendNow() && !run.state.bEndAfterSend && core::FileExists(MailErrorsFile()))
        offerErrorLog();
    run.state.bBusy = false;
    run.host.purgeList(store::kMailOut);
    run.host.UpdateStatus(finalStatus(run));
    if (run.attemptCount > 0) platform::eventPump().pump();
    if (dialled) platform::online().hangUp();
}

void send(SendRun& run, bool offerStop) {
    run.pendingCount = CountPendingRecords(run);
    // Leaves attemptCount at 0, which finalStatus reports as no messages to send.
    if (run.pendingCount == 0) return;
    run.SMTP->setLogFile(store::GetLogFileName(run.profileFolder, QStringLiteral("smtp.log")));
    run.state.bBusy = true;
    if (offerStop) run.host.setStopEnabled(true);
    if (SetUpSmtpServer(run)) SendAndRewriteIndex(run);
    if (offerStop) run.host.setStopEnabled(false);
}

} // namespace

void ClearOutbox(EngineHost& host, EngineState& state, const QString& sAcct,
                 const QString& FolderId, bool ForceOutboxConnection) {
    const bool sendNow = FolderId != u"0";
    // Declared at function level so that the guard stays held through finish. It stays empty when
    // a "0" run works under its pickup's guard.
    RunGuard::Claim claim;
    if (sendNow || !state.runGuard.isHeld()) {
        claim = state.runGuard.tryClaim(RunKind::Send, host);
        if (!claim) {
            if (sendNow)
                host.UpdateStatus(QStringLiteral("Your message is in the outbox and goes with "
                                                 "the next send"));
            return;
        }
    }
    // A stop belongs to the run it was asked in.
    if (sendNow) state.StopMail = false;

    SendRun run(host, state, sAcct, FolderId, host.profileFolder());
    // Clears out older failures, so that the file finish looks for speaks of this Send Now.
    if (sendNow && core::FileExists(MailErrorsFile()))
        platform::fileSystem().remove(MailErrorsFile());
    bool dialled = false;
    if (ForceOutboxConnection && !platform::online().isOnline()) {
        // Remembers that this run asked for the line; a connection that was already up is not hung
        // up by finish.
        dialled = true;
        platform::online().dial();
    }
    host.UpdateStatus(QStringLiteral("Checking outbox for account ") + sAcct);
    run.squash = ReadSendSquashSettings(host, run.files);
    run.today = store::DayNumberToday();
    createComponent(run);
    // A run of its own offers Stop while it sends; a pickup's send has it from its pickup.
    send(run, bool(claim));
    finish(run, dialled);
    // Comes last, after finish has written the errors and released the component.
    if (state.bEndAfterSend) platform::programEnd().end(0);
}

bool EndProgramAfterSend(EngineState& state) {
    if (!state.SMTP) return false;
    // Both flags are set before the cancel, so the run finds them as soon as its interrupted
    // transfer returns.
    state.StopMail = true;
    state.bEndAfterSend = true;
    state.SMTP->Cancel();
    return true;
}

} // namespace engine
