/*
 * Carries out what the options ask for a message with a prohibited attachment.
 * RunBlockedAttachmentActions marks the removal, then queues the reply, then the checker copy, and
 * stops at the first one that fails. QueueCheckerCopy builds the outbox record first, then copies
 * the files under that record's Id, then queues the two together. The run supplies the options,
 * the message id and the sending mailbox.
 */
#include "engine/BlockedAttachmentActions.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/PickupRun.h"
#include "engine/QueueAutoReply.h"
#include "engine/ReceivedMessage.h"
#include "platform/FileSystem.h"

using platform::mime::MailHeader;
using store::RecordField;

namespace engine {

namespace {

store::MessageRecord checkerRecord(const PickupRun& run, const MailHeader& header,
                                   const ReceivedMessage& message) {
    const QString& checker = run.screening.CheckerAddress;
    // The id is derived from the message's own, so a second attempt at the same message names the
    // same copy instead of a new one.
    store::MessageRecord record =
        store::newMessageRecord(QStringLiteral("af") + run.sMessageId,
                                store::MessageStatus::StatusOutboxForwarded, run.sSendMailbox);
    record.setText(RecordField::To, checker);
    record.setText(RecordField::From, ForwardSender(run, header, checker));
    record.setText(RecordField::ReplyTo, header.ReplyToAddr);
    record.Format = message.format;
    record.Subject = QStringLiteral("Fw: ") + core::EscapeField(header.Subject);
    record.setText(RecordField::Date, header.Date);
    record.Attachments = message.attachmentNames.join(QStringLiteral("; "));
    record.DayNumber = QString::number(run.nToday);
    return record;
}

} // namespace

QueueResult QueueCheckerCopy(PickupRun& run, EngineHost& host, const ReceivedMessage& message) {
    // NotQueued is not Failed, so a message without a page does not make the actions report
    // failure.
    if (!platform::fileSystem().fileExists(message.bodyFile)) return QueueResult::NotQueued;
    // The run's header is preferred; without one, the received message serves as the header.
    const MailHeader& header = run.oHeader ? *run.oHeader : *message.message;
    OutgoingMessage copy{checkerRecord(run, header, message), {}};
    copy.files =
        ReceivedMessageCopies(run, host, message, copy.record.Id, message.attachmentNames, true);
    return QueueOutgoingMessage(run, host, copy);
}

bool RunBlockedAttachmentActions(PickupRun& run, EngineHost& host, ReceivedMessage& message) {
    const ScreeningSettings& s = run.screening;
    // This is only a flag: the message loop passes it on to the header once the message has been
    // handled.
    if (s.bQuarantineDelete) run.bDeleteThis = true;
    if (s.bQuarantineReply && !s.QuarantineReplyFile.isEmpty()) {
        message.bAutoReplied = true;
        // Only Failed ends the actions here; any other result, such as NotQueued, goes on to the
        // checker copy.
        if (QueueAutoReply(run, host, *message.message, s.QuarantineReplyFile,
                           QStringLiteral("aa") + run.sMessageId,
                           s.QuarantineReplyFrom) == QueueResult::Failed)
            return false;
    }
    if (s.bQuarantineForward && core::IsValidEmail(s.CheckerAddress)) {
        message.bCheckerForwarded = true;
        if (QueueCheckerCopy(run, host, message) == QueueResult::Failed) return false;
    }
    return true;
}

} // namespace engine
