/*
 * Turns the match results left in the loaded filters into queued mail. RunFilterActions walks the
 * filters in order, and act makes the forward copy of a matched one before its automatic reply. A
 * forward is put together in memory as a record plus its list of files and handed over in one
 * call, a reply goes through QueueAutoReply. Matching has to run first, since both bMatched and
 * the reason text printed in the information file come from it.
 */
#include "engine/FilterActions.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/PickupFilters.h"
#include "engine/PickupRun.h"
#include "engine/QueueAutoReply.h"
#include "engine/QueuedMessage.h"
#include "engine/ReceivedMessage.h"
#include "engine/StoreReceivedMessage.h"
#include "platform/TextFile.h"
#include "platform/page/HtmlText.h"
#include "store/HtmlToText.h"
#include "store/MessagePaths.h"

#include <optional>

using platform::mime::MailHeader;
using store::RecordField;

namespace engine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

struct ForwardAddresses {
    QString To, Cc, Bcc; // as stored (escaped lists)
};

ForwardAddresses addressesOf(const PickupRun& run, const LoadedFilter& filter) {
    // One switch on the run decides for every filter: either each uses its own three lists, or all
    // share the run's advanced ones. The two sources are not mixed.
    if (run.bFilterAddresses) return {filter.Options.To, filter.Options.Cc, filter.Options.Bcc};
    return {run.sAdvancedTo, run.sAdvancedCc, run.sAdvancedBcc};
}

// The copy's format by the main window's choice: HTML, plain text, or the message's own.
QString forwardFormat(EngineHost& host, const ReceivedMessage& message) {
    if (isSelected(host, QStringLiteral("PMime"), 0)) return QStringLiteral("html");
    if (isSelected(host, QStringLiteral("PMime"), 1)) return QStringLiteral("text");
    return message.format;
}

// The sized list goes to everyone unless the limit is kept for the listed recipients, in which
// case only a copy that reaches one of them gets it.
QStringList forwardedAttachments(const PickupRun& run, const ReceivedMessage& message,
                                 const ForwardAddresses& a) {
    if (!run.screening.bSizeLimitListed) return message.SizedForwardableAttachments;
    for (const QString& entry : run.screening.SizeLimitRecipientList) {
        // An empty entry has to be skipped because it is contained in every text and would make
        // every copy count as listed.
        if (entry.isEmpty()) continue;
        for (const QString& text : {a.To, a.Cc, a.Bcc})
            if (text.contains(entry, Qt::CaseInsensitive))
                return message.SizedForwardableAttachments;
    }
    // No listed recipient is reached, so the limit does not apply and the copy takes the list made
    // without it.
    return message.ForwardableAttachments;
}

QByteArray informationFile(const ReceivedMessage& message, const LoadedFilter& filter) {
    // ForwardReason brings its own leading CR LF for each line, so the text after the heading
    // starts with an empty line. Without a prohibited-attachment warning a single CR LF takes its
    // place, which keeps the header block apart from the reasons.
    const QString text =
        QStringLiteral("Message Information File\r\n\r\n"
                       "This message has been redirected by Vantro software.\r\n"
                       "Mail that finds the right desk, every time.\r\n\r\n"
                       "--- ORIGINAL MESSAGE DETAILS ---\r\n") +
        message.detailsText + QStringLiteral("--- REASON FOR FORWARDING (Filter: ") + filter.Name +
        QStringLiteral(") ---") + kCrLf + filter.ForwardReason + kCrLf + kCrLf +
        (message.ProhibitedAttachmentWarning.isEmpty() ? kCrLf
                                                       : message.ProhibitedAttachmentWarning) +
        QStringLiteral("--- ORIGINAL MESSAGE HEADER ---\r\n\r\n") + message.message->Headers;
    return platform::encodeLine(text);
}

store::MessageRecord forwardRecord(const PickupRun& run, const MailHeader& header,
                                   const QString& id, const ForwardAddresses& a,
                                   const QString& format, const QStringList& attachments) {
    // The record belongs to the mailbox the copy is sent from, run.sSendMailbox, not to the one
    // being picked up. The copy's files in forward use the same mailbox and id, and the two must
    // stay in step.
    store::MessageRecord record =
        store::newMessageRecord(id, store::MessageStatus::StatusOutboxForwarded, run.sSendMailbox);
    record.To = core::EscapeField(a.To);
    record.setText(RecordField::From, ForwardSender(run, header, core::UnescapeField(a.To)));
    record.setText(RecordField::ReplyTo, header.ReplyToAddr);
    record.Cc = core::EscapeField(a.Cc);
    record.Bcc = core::EscapeField(a.Bcc);
    record.setText(RecordField::Format, format);
    record.Subject = QStringLiteral("Fw: ") + core::EscapeField(header.Subject);
    // The date shown is that of the original message, while DayNumber below is the day of this
    // run.
    record.setText(RecordField::Date, header.Date);
    record.Attachments = attachments.join(QStringLiteral("; "));
    record.DayNumber = QString::number(run.nToday);
    return record;
}

bool isTextFormat(const QString& format) {
    // A message without a format counts as text, so its copy is converted as well. formatLine in
    // the matching code draws the same line.
    return format == u"text" || format.isEmpty();
}

// A text-format copy is made converted: its text file and Courier page are written once, where
// a copy of the page would be written again by the conversion. A page that cannot be read goes
// as it is, as the conversion leaves it; one without text keeps its page and gets an empty text.
void writeConverted(OutgoingMessage& copy, const ReceivedMessage& message) {
    const std::optional<QString> text = platform::htmlTextConverter().pageText(message.bodyFile);
    if (!text) return;
    // The first entry of copy.files must be the page, and the list must not be empty. The path is
    // copied before the append, which may move the entries.
    const QString page = copy.files.first().path;
    copy.files.append({store::TextFileOfPage(page), {}, platform::encodeLine(*text)});
    // Only the entry's content is exchanged: the path stays, and the generated page takes the
    // place of the copied one.
    if (!text->isEmpty()) copy.files.first() = {page, {}, store::CourierPage(*text)};
}

bool forward(PickupRun& run, EngineHost& host, ReceivedMessage& message,
             const LoadedFilter& filter) {
    // Set before anything is written, so the flag tells that a forward was asked for, not that it
    // succeeded.
    message.bForwardedByFilter = true;
    const QString profile = host.profileFolder();
    // Filter 3 and message 120 give "3fw120". The id depends on nothing else, so a repeated pickup
    // arrives at the same id, and two filters that match one message do not collide.
    const QString id = QString::number(filter.FilterNumber) + QStringLiteral("fw") + run.sMessageId;
    const QString format = forwardFormat(host, message);
    const ForwardAddresses a = addressesOf(run, filter);
    // The same list feeds the record and the file copies below, so that the record names just the
    // attachments that are copied. The information file is added to both separately.
    const QStringList listed = forwardedAttachments(run, message, a);
    const bool withInfo = isTicked(host, QStringLiteral("PAddInfo"));
    const MailHeader& header = run.oHeader ? *run.oHeader : *message.message;

    OutgoingMessage copy{
        forwardRecord(run, header, id, a, format,
                      withInfo ? listed + QStringList{kInformationFileName} : listed),
        ReceivedMessageCopies(run, host, message, id, listed, false)};
    copy.files.append({store::MessageDataFile(profile, run.sSendMailbox, id),
                       {},
                       ReceivedSideFile(message, message.ForwardableAttachmentHeaders)});
    if (withInfo)
        copy.files.append(
            {store::StoredAttachmentFile(profile, run.sSendMailbox, id, kInformationFileName),
             {},
             informationFile(message, filter)});
    if (isTextFormat(format)) writeConverted(copy, message);
    // Any result but Failed counts as done, so a copy that need not be queued again does not hold
    // the message back.
    return QueueOutgoingMessage(run, host, copy, true) != QueueResult::Failed;
}

bool reply(PickupRun& run, EngineHost& host, ReceivedMessage& message, const LoadedFilter& filter) {
    message.bAutoReplied = true;
    // Built like a forward's id but with "au", so one filter can queue both for the same message:
    // "3fw120" and "3au120".
    const QString id = QString::number(filter.FilterNumber) + QStringLiteral("au") + run.sMessageId;
    return QueueAutoReply(run, host, *message.message,
                          core::UnescapeField(filter.Options.ReplyMessageFile), id,
                          filter.Options.ReplyFrom) != QueueResult::Failed;
}

bool act(PickupRun& run, EngineHost& host, ReceivedMessage& message, const LoadedFilter& filter) {
    // Also the guard for a message that could not be read: MatchFilters leaves every filter
    // unmatched when message.message is null, so forward and reply can use it without a test.
    if (!filter.bMatched) return true;
    // A failed forward ends the filter's work before its reply is queued.
    if (filter.Options.forwards() && !forward(run, host, message, filter)) return false;
    return !filter.Options.autoReplies() || reply(run, host, message, filter);
}

} // namespace

bool RunFilterActions(PickupRun& run, EngineHost& host, ReceivedMessage& message) {
    bool ok = true;
    for (LoadedFilter& filter : run.LoadedFilters) {
        // After the first failure no further filter acts, but the loop runs on to empty the
        // remaining reasons.
        if (ok) ok = act(run, host, message, filter);
        // Must follow act, which prints the reasons into the information file. bMatched is left
        // standing until the next ClearFilterResults.
        filter.ForwardReason.clear();
    }
    return ok;
}

} // namespace engine
