#pragma once
// An automatic reply to a received message, queued in Mail Out (status 6) for the outbox run to
// send; nothing is sent here. The reply is a prepared file the user named: an HTML page (".htm",
// ".html"), a plain text (".txt"), or any other file, which travels as an attachment under a
// one-line text naming the message's subject. Endings are compared exactly (".HTM" is no page).

#include "engine/QueuedMessage.h"

#include <QString>

namespace platform::mime {
class MailHeader;
}

namespace engine {

class EngineHost;
struct PickupRun;

// Queues the reply `newId` to `message` (the downloaded message: its Subject, Date, FromAddr,
// ReplyToAddr) with the file `replyFile` and the From address `fromAddr` as stored (escaped), in
// the folder of run.sSendMailbox, its record appended to run.hOutbox. Addressed to the message's
// Reply-To when that is valid, else to its sender.
//
// Nothing is queued (NotQueued) when the reply file does not exist, its path is shorter than
// 5 characters, the From address (unescaped, as it will be sent) is not valid, a file that is
// no page or text has no folder in its path, or a file of the reply exists already — as when
// the same message is handled again after its inbox copy was purged: it gets no second reply.
//
// Files: a page is copied as the reply's page (format "html"). A text file is copied as the
// reply's text file, and its page is the Courier page of that text (format empty). Any other
// file is copied under the reply's id followed by its name as store::StoredAttachmentName cleans
// it, which is also the name the record lists; the reply's text is "Re: '" and the subject and
// "'", its page the Courier page of that text (format empty).
QueueResult QueueAutoReply(PickupRun& run, EngineHost& host,
                           const platform::mime::MailHeader& message, const QString& replyFile,
                           const QString& newId, const QString& fromAddr);

} // namespace engine
