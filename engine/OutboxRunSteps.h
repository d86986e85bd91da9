#pragma once
// The parts of one outbox sending run (OutboxRun.h), shared by its files.

#include "core/ProfileFiles.h"
#include "engine/OutgoingMessage.h"
#include "store/MessageRecord.h"

#include <QString>
#include <memory>

namespace platform {
class SmtpComponent;
}

namespace engine {

class EngineHost;
struct EngineState;

// How the run ended, when not as usual.
enum class SendRunEnd { Normal, NoServer, IndexNotSaved };

struct SendRun {
    SendRun(EngineHost& h, EngineState& s, QString acct, QString folderId, QString profile)
        : host(h), state(s), sAcct(std::move(acct)), FolderId(std::move(folderId)),
          profileFolder(std::move(profile)) {}

    EngineHost& host;
    EngineState& state;
    QString sAcct;
    QString FolderId;
    QString profileFolder;
    core::ProfileFiles files{profileFolder, core::ProfileName()};
    int today = 0;         // DayNumber of the run's start
    long pendingCount = 0; // records to send (pass 1)
    long attemptCount = 0; // records taken up
    long sentCount = 0;    // records that went out
    QString errorText;     // the run's error lines, each ended by CR LF
    SendRunEnd end = SendRunEnd::Normal;
    SendSquashSettings squash;
    std::unique_ptr<platform::SmtpComponent> SMTP;

    bool isSendNow() const { return FolderId != u"0"; }
    // True when the run sends this pending record: its mailbox's, and the one asked for.
    bool takesUp(const store::MessageRecord& record) const {
        return (!isSendNow() || record.Id == FolderId) && record.Account == sAcct;
    }
};

// Pass 1: the records the run will send; 0 without comms.mhd or index.
long CountPendingRecords(const SendRun& run);

// Sets the component's server, port and logon from the mailbox's comms.mhd. False when the
// run ends here: the file's first line has 1 to 3 fields, so no SMTP server is set (reported).
bool SetUpSmtpServer(SendRun& run);

// Pass 2: sends the records and rewrites the index through the ".tmq" copy. A failed rewrite
// is reported: the old index stays and this run's records go out again at the next send.
void SendAndRewriteIndex(SendRun& run);

// The state a record takes up moves to by the outcome of its steps; the failures reported.
void SettleRecord(SendRun& run, store::MessageRecord& record, int age,
                  const OutgoingOutcome& outcome);

// The retention of sent mail: "3" for a record older than the kept days. Unsent mail (drafts
// and pending records) is left alone.
void ApplyRetention(SendRun& run, store::MessageRecord& record, int age);

} // namespace engine
