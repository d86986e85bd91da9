#pragma once
// How a pickup queues a message of its own in Mail Out (a checker copy, an automatic reply, a
// filter's forward): its files in the sending mailbox's folder, then its record appended to the
// run's Mail Out index and its row shown.
//
// Each file is on the disk (synced once) before the record that names it is written. The files
// are all written first and synced together, so until the record is written any of them may be
// missing after a power loss, the page too.
//
// A queued message never replaces a file. When one of its files exists already — the same copy
// made by an earlier pickup of the same message, or another message's file of that name —
// nothing is written and nothing is queued. A message is queued whole or not at all: when a file
// or the record cannot be written, the files written so far are removed again, so the next
// pickup of the message makes it afresh. With `remakeLeftOver`, a message counts as queued only
// once its record is in Mail Out: when a file of it exists without that record (an end between
// the files and the record), its files are removed and it is made afresh.

#include "store/MessageRecord.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::mime {
class MailHeader;
}

namespace engine {

class EngineHost;
struct PickupRun;
struct ReceivedMessage;

// One file of a queued message: a copy of `copyOf`, or else `content` written. With `linkable`
// the copy may be a second name of `copyOf` (a hard link, no bytes written) where the file
// system allows it: only for a stored file that is never written again in place.
struct OutgoingFile {
    QString path;
    QString copyOf;
    QByteArray content;
    bool linkable = false;
};

struct OutgoingMessage {
    store::MessageRecord record; // its Account's folder holds the files
    QList<OutgoingFile> files;
};

enum class QueueResult {
    Queued,    // files and record written, the row shown
    NotQueued, // nothing to do, or a file of the message exists already: nothing written
    Failed,    // a file or the record could not be written: nothing of it is left
};

QueueResult QueueOutgoingMessage(PickupRun& run, EngineHost& host, const OutgoingMessage& message,
                                 bool remakeLeftOver = false);

// The received message's files as a copy under `copyId` in the folder of run.sSendMailbox: its
// page, its side file when `withSideFile`, and the stored file of each of `attachmentNames` that
// exists (the names the message's attachments are kept under), those as links where they can be.
QList<OutgoingFile> ReceivedMessageCopies(const PickupRun& run, EngineHost& host,
                                          const ReceivedMessage& message, const QString& copyId,
                                          const QStringList& attachmentNames, bool withSideFile);

// The From of a copy the pickup sends on (unescaped), by the mailbox's choice: the first valid
// address of the copy's recipients (`recipient`, unescaped, "," between addresses) (2), the
// mailbox's fixed address (1), or else the original sender: the header's Reply-To when valid,
// else its From. A choice that gives no valid address, which no server takes as a sender, falls
// back to the sending mailbox's own address when that is valid.
QString ForwardSender(const PickupRun& run, const platform::mime::MailHeader& header,
                      const QString& recipient);

} // namespace engine
