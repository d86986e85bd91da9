#pragma once
// The steps that turn one pending outbox record into mail on the SMTP component: body file and
// format, stored attachments (inline images with their Content-ID), recipients, sender and
// subject, the record's own send to its ordinary recipients and a squashed plain-text copy to
// each squash address. The sending run (OutboxRun.h) decides the record's new state from the
// outcome.

#include "core/ProfileFiles.h"
#include "core/SquasherFiles.h"
#include "store/MessageRecord.h"

#include <QString>
#include <QStringList>

namespace platform {
class SmtpComponent;
}

namespace engine {

class EngineHost;
struct EngineState;

// The squasher settings of one sending run, read once at its start.
struct SendSquashSettings {
    core::SquasherOptions options;
    bool squashAll = false; // every recipient gets a squashed copy instead of the message
    QStringList squashList; // else these addresses do (bare address, exact, case-sensitive)
};

// Reads them from the profile's squasher files; nothing is squashed while the main window's
// "Squash outgoing messages" (PSquash) is not ticked.
SendSquashSettings ReadSendSquashSettings(EngineHost& host, const core::ProfileFiles& files);

// What the sending run hands to the steps of every record.
struct OutgoingRun {
    EngineHost& host;
    EngineState& state;
    platform::SmtpComponent& SMTP;
    QString profileFolder;
    QString sAcct; // the mailbox sending: its folder holds the record's files
    const SendSquashSettings& squash;
    long pendingCount = 0; // the run's records to send, shown as "of n"
};

enum class OutgoingResult {
    Codes,         // the sends went to the server: see firstCode and squashCode
    MissingBody,   // the body file does not exist (bodyPath): nothing was sent
    InvalidSender, // the From address is not valid (badAddress): nothing was sent
    BadRecipient,  // a recipient is not a usable address (badAddress): nothing was sent
    NoRecipient,   // no recipient at all: nothing was sent
};

struct OutgoingOutcome {
    OutgoingResult result = OutgoingResult::Codes;
    QString bodyPath;   // the body file looked for
    QString badAddress; // the address at fault, as written
    int firstCode = 0;  // the record's own send; 0 also when there was none
    int squashCode = 0; // the first failing squashed copy's code; 0 when all went or none
};

// Builds and sends the record, the `number`-th of the run's records taken up. The stored
// files are handed to the component as they lie, under the names to show: nothing is copied
// into the mailbox folder. An attachment goes inline (multipart/related, with its Content-ID)
// when an HTML body refers to its Content-ID. Addresses are read as people write them
// (platform/mime/MailAddress.h): the envelope gets the bare ones, the header the names too; one
// piece that is not a usable address refuses the record before the server is asked. A text
// record without its text file sends the visible text of its page. Keeps state.sSendStatus and
// sSendStatusShort for the progress handler and moves the progress bar.
OutgoingOutcome SendOutgoingMessage(const OutgoingRun& run, const store::MessageRecord& record,
                                    long number);

} // namespace engine
