#include "store/MessagePaths.h"

#include "core/ProfileFiles.h"
#include "platform/Names.h"

#include <QStringBuilder>

namespace store {

namespace {

// A message file: the Id's letters, digits and "_" followed by `suffix`.
QString messageFile(const QString& profileFolder, const QString& account, const QString& id,
                    const QString& suffix) {
    const QString folder = MailboxFolder(profileFolder, account);
    const QString cleanId = platform::cleanIdName(id);
    if (folder.isEmpty() || cleanId.isEmpty()) return {};
    return platform::childPath(folder, cleanId + suffix);
}

// A record stored before bidirectional controls, stream suffixes and trailing dots and blanks
// were taken out of names keeps them in its Attachments field and in its files' names: taking
// them out here would lose its files to the preview and to deletion. A name stored since has
// none, so keeping them finds both.
constexpr auto kStoredFileNames = platform::NameCleaning::Earlier;

} // namespace

QString InboxIndex(const QString& profileFolder, const QString& profileName) {
    return core::ProfileFiles{profileFolder, profileName}.InboxIndex();
}

QString OutboxIndex(const QString& profileFolder, const QString& profileName) {
    return core::ProfileFiles{profileFolder, profileName}.OutboxIndex();
}

QString IndexOfList(const QString& profileFolder, const QString& profileName,
                    const QString& listName) {
    if (listName == kMailIn) return InboxIndex(profileFolder, profileName);
    if (listName == kMailOut) return OutboxIndex(profileFolder, profileName);
    return {};
}

QString MailboxFolder(const QString& profileFolder, const QString& mailboxName) {
    const QString folder = platform::childPath(profileFolder, mailboxName);
    return folder.isEmpty() ? folder : folder + u'/';
}

QString MessageBodyFile(const QString& profileFolder, const QString& account, const QString& id) {
    return messageFile(profileFolder, account, id, QStringLiteral(".htm"));
}

QString MessageTextFile(const QString& profileFolder, const QString& account, const QString& id) {
    return messageFile(profileFolder, account, id, QStringLiteral(".txt"));
}

QString MessageDataFile(const QString& profileFolder, const QString& account, const QString& id) {
    return messageFile(profileFolder, account, id, QStringLiteral(".hre"));
}

QString StoredAttachmentFile(const QString& profileFolder, const QString& account,
                             const QString& id, const QString& attachmentName) {
    return messageFile(profileFolder, account, id,
                       platform::cleanAttachmentName(attachmentName, kStoredFileNames));
}

QString MessageBodyFile(const QString& profileFolder, const MessageRecord& record) {
    return MessageBodyFile(profileFolder, record.Account, record.Id);
}

QString MessageTextFile(const QString& profileFolder, const MessageRecord& record) {
    return MessageTextFile(profileFolder, record.Account, record.Id);
}

QString MessageDataFile(const QString& profileFolder, const MessageRecord& record) {
    return MessageDataFile(profileFolder, record.Account, record.Id);
}

QStringList MessageFiles(const QString& profileFolder, const MessageRecord& record) {
    const QString folder = MailboxFolder(profileFolder, record.Account);
    QStringList files;
    if (folder.isEmpty()) return files;
    for (const QString& name : MessageFileNames(record.Id, record.attachmentNames()))
        files.append(platform::childPath(folder, name));
    return files;
}

QStringList MessageFileNames(const QString& id, const QStringList& attachmentNames) {
    const QString cleanId = platform::cleanIdName(id);
    if (cleanId.isEmpty()) return {};
    // Made to their length (QStringBuilder): a pickup keeps the attachments' names.
    QStringList names{cleanId % QStringLiteral(".htm"), cleanId % QStringLiteral(".txt"),
                      cleanId % QStringLiteral(".hre")};
    for (const QString& name : attachmentNames)
        names.append(cleanId % platform::cleanAttachmentName(name, kStoredFileNames));
    return names;
}

QString TextFileOfPage(const QString& pagePath) {
    return pagePath.left(pagePath.size() - 4) + QStringLiteral(".txt");
}

} // namespace store
