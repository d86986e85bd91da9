#include "engine/StoreReceivedMessage.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/FilterActions.h"
#include "engine/MailErrorText.h"
#include "engine/MessageDetailsText.h"
#include "engine/PickupRun.h"
#include "engine/ReceivedMessage.h"
#include "engine/ReceivedMessageSteps.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "store/HtmlToText.h"
#include "store/IndexFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "store/StoredAttachmentName.h"

#include <QStringList>

using platform::mime::MailAttachment;
using platform::mime::MailHeader;
using platform::mime::MailRecipient;
using store::MessageStatus;
using store::RecordField;

namespace engine {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

void addErrorLine(PickupRun& run, EngineHost& host, const QString& line) {
    run.sErrorText += line + kCrLf;
    host.UpdateStatus(line);
}

// What the error line adds when a write of the message failed because its disk is full: the
// user can act on that, where a bare failure says nothing.
QString diskFullNote() {
    return platform::fileSystem().diskFullSinceAsked() ? QStringLiteral(" - the disk is full")
                                                       : QString();
}

StoreResult storeFailed(PickupRun& run, EngineHost& host, const EngineState& state) {
    run.bDeleteThis = false;
    addErrorLine(run, host,
                 QStringLiteral("Storage Error: message %1 could not be saved and was left on "
                                "the server")
                         .arg(state.nMessageNumber) +
                     diskFullNote());
    return StoreResult::StoreFailed;
}

// Lists and saves the attachments, each under the one name it keeps from now on. False when an
// attachment could not be written.
bool saveAttachments(PickupRun& run, EngineHost& host, ReceivedMessage& message) {
    const QString profile = host.profileFolder();
    for (const MailAttachment& attachment : message.message->Attachments) {
        QString name = store::StoredAttachmentName(attachment.FileName, message.takenNames);
        if (name.isEmpty()) continue;
        // The file is the id followed by the name, which may give another message's file.
        while (run.messageIds.isAnotherMessagesFile(
            run.sMessageId,
            store::MessageFileNames(run.sMessageId, {name}).value(store::kOwnFileCount)))
            name = store::StoredAttachmentName(attachment.FileName, message.takenNames);
        message.attachmentNames.append(name);
        message.attachmentHeaders +=
            core::EscapeField(attachment.ContentID) + u',' + core::EscapeField(name) + kCrLf;
        const QString path =
            store::StoredAttachmentFile(profile, run.sMailbox, run.sMessageId, name);
        if (path.isEmpty() || !attachment.Save(path, 1)) return false;
        // After the save, which counted the bytes the size screen needs.
        ScreenReceivedAttachment(run, host, message, attachment, name);
    }
    return true;
}

// The page shown in the preview: an HTML message's source, or the plain text as a page.
QByteArray bodyPage(const ReceivedMessage& message) {
    if (message.format == u"html") return platform::encodeLine(message.message->BodyText);
    return store::ReceivedTextPage(message.message->BodyText);
}

// The addresses of the recipients of one kind, joined by "; ".
QString addressList(const QList<MailRecipient>& recipients, int type) {
    QStringList addresses;
    for (const MailRecipient& recipient : recipients) {
        if (recipient.Type == type) addresses.append(recipient.Address);
    }
    return addresses.join(QStringLiteral("; "));
}

// The message's header block as the side file keeps it. The block comes from the sender: a line
// of it that reads like a section line ("--- NAME ---") is indented by one blank, so it can
// neither end the header section nor open a section of its own (a forged details block).
QString headerSection(const QString& headers) {
    if (!headers.contains(QLatin1String("---"))) return headers;
    QStringList lines = headers.split(kCrLf);
    for (QString& line : lines)
        if (line.startsWith(QLatin1String("---"))) line.prepend(u' ');
    return lines.join(kCrLf);
}

} // namespace

QByteArray ReceivedSideFile(const ReceivedMessage& message, const QString& attachmentHeaders) {
    const QList<MailRecipient>& recipients = message.message->Recipients;
    const QStringList lines{
        QStringLiteral("--- ATTACHMENT HEADERS ---"),
        attachmentHeaders,
        QStringLiteral("--- END ATTACHMENT HEADERS ---"),
        QStringLiteral("--- MESSAGE HEADER ---"),
        headerSection(message.message->Headers),
        QStringLiteral("--- END MESSAGE HEADER ---"),
        QStringLiteral("--- MESSAGE RECIPRIENTS ---"),
        addressList(recipients, 1),
        addressList(recipients, 2),
        QString(), // the Bcc line, which a received message does not show
        QStringLiteral("--- END MESSAGE RECIPRIENTS ---"),
        QStringLiteral("--- ORIGINAL MESSAGE DETAILS ---"),
        message.detailsText,
        QStringLiteral("--- END ORIGINAL MESSAGE DETAILS ---"),
    };
    return platform::encodeLines(lines);
}

namespace {

// The attachments, the page and the side file, in that order. False when one could not be
// written: the error line is added and the files written by then are removed, so a full disk
// keeps no half of a message and gets its room back.
bool writeMessageFiles(PickupRun& run, EngineHost& host, const EngineState& state,
                       ReceivedMessage& message) {
    platform::FileSystem& fs = platform::fileSystem();
    if (!run.bFolderMade) {
        const QString folder = store::MailboxFolder(host.profileFolder(), run.sMailbox);
        run.bFolderMade = !folder.isEmpty() && fs.makeFolder(folder);
    }
    if (run.bFolderMade && !message.bodyFile.isEmpty() && saveAttachments(run, host, message) &&
        fs.writeFile(message.bodyFile, bodyPage(message)) &&
        fs.writeFile(message.dataFile, ReceivedSideFile(message, message.attachmentHeaders)))
        return true;
    run.bFolderMade = false; // gone, perhaps: the next message looks again
    storeFailed(run, host, state);
    for (const QString& name : std::as_const(message.attachmentNames))
        fs.remove(
            store::StoredAttachmentFile(host.profileFolder(), run.sMailbox, run.sMessageId, name));
    fs.remove(message.bodyFile);
    fs.remove(message.dataFile);
    return false;
}

MessageStatus inboxStatus(EngineHost& host, const ReceivedMessage& message) {
    const core::Number keepDays =
        core::ToNumber(host.optionValue(QStringLiteral("PCboDeleteDays"), 0));
    if (isSelected(host, QStringLiteral("PDelete"), 1) && keepDays.isNumber && keepDays.value == 0)
        return MessageStatus::StatusDeleted;
    if (message.bForwardedByFilter)
        return message.bAutoReplied ? MessageStatus::StatusForwardedAutoResponseSent
                                    : MessageStatus::StatusForwarded;
    if (message.bAutoReplied)
        return message.bCheckerForwarded ? MessageStatus::StatusForwardedAutoResponseSent
                                         : MessageStatus::StatusAutoResponseSent;
    if (message.bCheckerForwarded) return MessageStatus::StatusForwarded;
    return MessageStatus::StatusUnmatched;
}

store::MessageRecord inboxRecord(const PickupRun& run, const MailHeader& header,
                                 const ReceivedMessage& message, MessageStatus status) {
    store::MessageRecord record =
        store::newMessageRecord(run.sMessageId, status, run.sMailbox, run.nToday);
    record.To = run.sMailbox;
    // A sender with an empty address (a bounce) is listed by its name.
    record.setText(RecordField::From, header.FromAddr.isEmpty() ? header.From : header.FromAddr);
    record.setText(RecordField::ReplyTo, header.ReplyToAddr);
    record.Format = message.format;
    record.setText(RecordField::Subject, header.Subject);
    record.setText(RecordField::Date, header.Date);
    record.Attachments = message.attachmentNames.join(QStringLiteral("; "));
    return record;
}

} // namespace

bool StartMessage(PickupRun& run, EngineHost& host, EngineState& state, int i) {
    platform::pop3::Pop3Session& session = *state.POP3;
    run.oHeader = session.Messages.item(i);
    if (!run.oHeader) run.oHeader = std::make_shared<MailHeader>();
    ++state.nMessageNumber;
    run.bDeleteThis = run.bDeleteDefault;
    ++run.nChecked;
    run.sMessageId =
        run.messageIds.giveId(session.MessageUid(i), run.oHeader->FromAddr, run.oHeader->Subject,
                              session.MessageSize(i), run.oHeader->Date);
    session.SettingA = 1;

    if (IsStoredMessage(run, host, run.sMessageId)) {
        host.UpdateStatus(
            QStringLiteral("Skipping duplicate message #%1").arg(state.nMessageNumber));
        return false;
    }
    return true;
}

StoreResult StoreReceivedMessage(PickupRun& run, EngineHost& host, EngineState& state, int i) {
    platform::pop3::Pop3Session& session = *state.POP3;
    host.UpdateStatus(QStringLiteral("Downloading message %1").arg(state.nMessageNumber));
    platform::fileSystem().diskFullSinceAsked(); // only this message's writes count
    session.DownloadsAhead =
        run.downloadPlan.after(i, run, host, session, platform::pop3::kMostDownloadsAhead);
    run.nIndex = session.DownloadMessage(i);
    if (state.StopMail) {
        run.bDeleteThis = false;
        host.UpdateStatus(QStringLiteral("Download Halted"));
        return StoreResult::Halted;
    }
    ReceivedMessage message;
    // A received attachment never takes the name of the information file its forwards carry.
    message.takenNames.insert(kInformationFileName);
    if (run.nIndex >= 0) message.message = session.Messages.message(int(run.nIndex));
    if (!message.message) {
        run.bDeleteThis = false;
        const long code =
            run.nIndex < 0 ? -run.nIndex : long(platform::pop3::MailMessageObjectFailed);
        addErrorLine(run, host,
                     QStringLiteral("Download Error: message %1 could not be downloaded and was "
                                    "left on the server - %2")
                             .arg(state.nMessageNumber)
                             .arg(MailErrorText(code)) +
                         diskFullNote());
        return StoreResult::DownloadFailed;
    }

    const QString profile = host.profileFolder();
    message.bodyFile = store::MessageBodyFile(profile, run.sMailbox, run.sMessageId);
    message.dataFile = store::MessageDataFile(profile, run.sMailbox, run.sMessageId);
    message.format = message.message->HTMLPartsDirectory.isEmpty() ? QStringLiteral("text")
                                                                   : QStringLiteral("html");
    message.detailsText = MessageDetailsText(*message.message);
    if (!writeMessageFiles(run, host, state, message)) return StoreResult::StoreFailed;

    if (!ProcessReceivedMessage(run, host, state, message)) return storeFailed(run, host, state);

    const MailHeader& header = run.oHeader ? *run.oHeader : *message.message;
    const store::MessageRecord record =
        inboxRecord(run, header, message, inboxStatus(host, message));
    if (run.bOutboxUnsynced) {
        if (!platform::fileSystem().sync(run.hOutbox)) return storeFailed(run, host, state);
        run.bOutboxUnsynced = false;
    }
    if (store::AppendRecord(run.hInbox, record) == store::IndexChange::Failed)
        return storeFailed(run, host, state);
    run.messageIds.addRecorded(run.sMessageId, header.Date, message.attachmentNames);
    ++run.nNew;
    host.AddToList(record, store::kMailIn);
    return StoreResult::Stored;
}

bool SyncStoredMessages(PickupRun& run, EngineHost& host) {
    if (platform::fileSystem().syncFileSystem(host.profileFolder())) return true;
    addErrorLine(run, host,
                 QStringLiteral("Storage Error: the messages could not be written to the disk "
                                "and were left on the server"));
    return false;
}

} // namespace engine
