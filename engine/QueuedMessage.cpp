#include "engine/QueuedMessage.h"

#include "core/Module1.h"
#include "core/ProfileLists.h"
#include "engine/EngineHost.h"
#include "engine/PickupRun.h"
#include "engine/ReceivedMessage.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "platform/mime/MailAddress.h"
#include "platform/mime/MailMessage.h"
#include "store/IndexFile.h"
#include "store/MessagePaths.h"

namespace engine {

namespace {

// Every file the message will have; none when a path is empty.
QStringList targetsOf(const OutgoingMessage& message) {
    QStringList targets;
    for (const OutgoingFile& file : message.files)
        targets.append(file.path);
    if (targets.contains(QString())) return {};
    return targets;
}

bool anyExists(const QStringList& paths) {
    for (const QString& path : paths)
        if (platform::fileSystem().fileExists(path)) return true;
    return false;
}

void removeAll(const QStringList& paths) {
    for (const QString& path : paths)
        if (platform::fileSystem().fileExists(path)) platform::fileSystem().remove(path);
}

// Makes one file, left for a sync later: written, copied, or a second name of its stored file
// where it may be. False when it could not be made; it may then be partly written.
bool makeFile(const OutgoingFile& file) {
    platform::FileSystem& fs = platform::fileSystem();
    if (file.copyOf.isEmpty()) return fs.writeFile(file.path, file.content);
    return (file.linkable && fs.link(file.copyOf, file.path)) ||
           fs.copyUnsynced(file.copyOf, file.path);
}

// The files, then all of them synced together, so each is on the disk before the record that
// names them is written, at a cost to the disk little more than one of them. False (with none
// of them left) when one could not be made or synced.
bool writeFiles(const OutgoingMessage& message, const QStringList& targets) {
    for (const OutgoingFile& file : message.files) {
        if (!makeFile(file)) {
            removeAll(targets);
            return false;
        }
    }
    if (platform::fileSystem().syncFiles(targets)) return true;
    removeAll(targets);
    return false;
}

bool outboxHolds(const QString& outbox, const QString& id) {
    for (const QString& line : platform::readLines(outbox))
        if (line.section(u',', 0, 0) == id) return true;
    return false;
}

// True when a file of the message is in the way. Files without their record are what an abrupt
// end between the two leaves: the copy was never made, and with `remakeLeftOver` what it left
// is cleared for it to be made now. Any of its files counts, since they reach the disk together
// and a power loss may keep some of them without the page.
bool filesInTheWay(const PickupRun& run, const OutgoingMessage& message, const QStringList& targets,
                   bool remakeLeftOver) {
    if (!anyExists(targets)) return false;
    if (!remakeLeftOver || outboxHolds(run.hOutbox, message.record.Id)) return true;
    removeAll(targets);
    return anyExists(targets);
}

} // namespace

QueueResult QueueOutgoingMessage(PickupRun& run, EngineHost& host, const OutgoingMessage& message,
                                 bool remakeLeftOver) {
    const QStringList targets = targetsOf(message);
    const QString folder = store::MailboxFolder(host.profileFolder(), message.record.Account);
    if (targets.isEmpty() || folder.isEmpty()) return QueueResult::Failed;
    if (filesInTheWay(run, message, targets, remakeLeftOver)) return QueueResult::NotQueued;
    if (!platform::fileSystem().makeFolder(folder) || !writeFiles(message, targets))
        return QueueResult::Failed;
    if (store::AppendRecord(run.hOutbox, message.record) == store::IndexChange::Failed) {
        removeAll(targets);
        return QueueResult::Failed;
    }
    run.bOutboxUnsynced = true;
    host.AddToList(message.record, store::kMailOut);
    return QueueResult::Queued;
}

QList<OutgoingFile> ReceivedMessageCopies(const PickupRun& run, EngineHost& host,
                                          const ReceivedMessage& message, const QString& copyId,
                                          const QStringList& attachmentNames, bool withSideFile) {
    const QString profile = host.profileFolder();
    const QString& to = run.sSendMailbox;
    QList<OutgoingFile> files{{store::MessageBodyFile(profile, to, copyId), message.bodyFile, {}}};
    if (withSideFile)
        files.append({store::MessageDataFile(profile, to, copyId), message.dataFile, {}});
    for (const QString& name : attachmentNames) {
        const QString stored =
            store::StoredAttachmentFile(profile, run.sMailbox, run.sMessageId, name);
        if (platform::fileSystem().fileExists(stored))
            files.append(
                {store::StoredAttachmentFile(profile, to, copyId, name), stored, {}, true});
    }
    return files;
}

namespace {

// Read with the send step's parser, so a quoted name holding "," stays one address.
QString firstValidAddress(const QString& list) {
    for (const platform::mime::MailAddress& address :
         platform::mime::parseAddressList(list).addresses)
        if (core::IsValidEmail(address.address)) return platform::mime::mailboxText(address);
    return {};
}

// The sending mailbox's own address.
QString sendingAddress(const PickupRun& run) {
    const QString address = core::MailboxAddress(run.sSendMailbox);
    return core::IsValidEmail(address) ? address : QString();
}

QString chosenSender(const PickupRun& run, const platform::mime::MailHeader& header,
                     const QString& recipient) {
    if (run.nOriginalFrom == 2) return firstValidAddress(recipient);
    if (run.nOriginalFrom == 1) return core::UnescapeField(run.sOriginalFrom);
    return core::IsValidEmail(header.ReplyToAddr) ? header.ReplyToAddr : header.FromAddr;
}

} // namespace

QString ForwardSender(const PickupRun& run, const platform::mime::MailHeader& header,
                      const QString& recipient) {
    const QString chosen = chosenSender(run, header, recipient);
    if (core::IsValidEmail(chosen)) return chosen;
    const QString own = sendingAddress(run);
    return own.isEmpty() ? chosen : own;
}

} // namespace engine
