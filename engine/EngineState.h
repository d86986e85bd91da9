#pragma once
// The flags a pickup or a send shares with the windows. One instance lives as long as the main
// window; the engine reads and writes it during runs, the Stop button and the progress window's
// Abort set StopMail, list reloads and deletions read bBusy.

#include "engine/RunGuard.h"
#include "platform/pop3/Pop3Session.h"
#include "platform/smtp/SmtpComponent.h"

#include <QString>
#include <memory>

namespace engine {

struct EngineState {
    // The one guard that keeps runs apart: every pass, pickup and send takes it for its whole
    // length, and a profile switch or deletion asked for meanwhile is refused through it.
    RunGuard runGuard;

    // A stop was asked for. Cleared at a pickup's connect; tested after the header download,
    // after every message download and before the outbox send.
    bool StopMail = false;
    // A pickup or send has the index files open: list reloads leave them alone, deletions only
    // mark rows, the scheduler skips its tick.
    bool bBusy = false;
    // Set only around a pickup's header download: byte reports do not reach the status line.
    bool bHeadersDownloading = false;
    // Messages on the server, as the last message-count report gave it.
    long nMessageCount = 0;
    // Running number of the message the pickup is on.
    long nMessageNumber = 0;

    // First-run guide: the guide runs, its test pickup runs, and the error text it shows.
    bool bWelcome = false;
    bool bWelcome2 = false;
    QString sWelcomeError;

    // The POP3 session of the running pickup, from its set-up to its end. Only that pickup
    // releases it; anything else (the progress event, the shutdown) may only Abort it.
    std::unique_ptr<platform::pop3::Pop3Session> POP3;

    // The SMTP component of the running send, from its creation to the run's end. Only that run
    // owns it; anything else (the shutdown) may only Cancel its transfer.
    platform::SmtpComponent* SMTP = nullptr;
    // The program was closed during a send: the run ends the program once its index is in place.
    bool bEndAfterSend = false;

    // The outbox sender's status for the message being sent, with and without its subject.
    QString sSendStatus;
    QString sSendStatusShort;
};

} // namespace engine
