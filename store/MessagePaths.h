#pragma once
// Where the store keeps its files. Every name that becomes part of a path goes through
// platform/Names.h: a mailbox name that is not one safe path component, or an Id that cleans to
// nothing, gives an empty path, never a path outside the profile folder.
//
// `profileFolder` is the folder of the current profile (with or without a trailing "/"); an
// empty one (a refused profile name) gives empty paths.

#include "store/MessageRecord.h"

#include <QString>

namespace store {

// The two list names, which select an index everywhere.
inline const QString kMailIn = QStringLiteral("Mail In");
inline const QString kMailOut = QStringLiteral("Mail Out");

// <profile>/<ProfileName>.mhd: received mail.
QString InboxIndex(const QString& profileFolder, const QString& profileName);
// <profile>/<ProfileName>.mhe: forwards, automatic replies, composed messages and drafts.
QString OutboxIndex(const QString& profileFolder, const QString& profileName);
// The index of "Mail In" or "Mail Out"; empty for any other list name.
QString IndexOfList(const QString& profileFolder, const QString& profileName,
                    const QString& listName);

// <profile>/<mailbox>/ (with the trailing "/"); empty when the name is not a safe component.
QString MailboxFolder(const QString& profileFolder, const QString& mailboxName);

// The files of a message in the folder of its Account: <Id>.htm (the page shown and, for HTML
// mail, sent), <Id>.txt (the plain text), <Id>.hre (the sectioned side file).
QString MessageBodyFile(const QString& profileFolder, const QString& account, const QString& id);
QString MessageTextFile(const QString& profileFolder, const QString& account, const QString& id);
QString MessageDataFile(const QString& profileFolder, const QString& account, const QString& id);
// <Id> directly followed by the attachment's cleaned file name.
QString StoredAttachmentFile(const QString& profileFolder, const QString& account,
                             const QString& id, const QString& attachmentName);

// The same for a record (its Id and Account).
QString MessageBodyFile(const QString& profileFolder, const MessageRecord& record);
QString MessageTextFile(const QString& profileFolder, const MessageRecord& record);
QString MessageDataFile(const QString& profileFolder, const MessageRecord& record);

// Every file a record owns that may exist: page, text, side file and each stored attachment.
QStringList MessageFiles(const QString& profileFolder, const MessageRecord& record);
// The same files by their names in the Account's folder; none when the Id cleans to nothing.
// A name can also be another message's: "m" with the attachment "1.htm" and the page of "m1".
// The page, text and side file come first, then the attachments in their order.
QStringList MessageFileNames(const QString& id, const QStringList& attachmentNames);
inline constexpr qsizetype kOwnFileCount = 3;

// The text file beside a page: the page path less its last four characters, plus ".txt".
QString TextFileOfPage(const QString& pagePath);

} // namespace store
