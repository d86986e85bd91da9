/*
 * Builds a mailbox's file paths from the profile folder and the mailbox name. The server settings
 * lie inside the mailbox's folder; the other files lie next to it, with the name as prefix, so
 * "Work" gives "WorkADV.prf".
 */
#include "core/MailboxFilePaths.h"

#include "platform/Names.h"

namespace core {

namespace {

// The file `mailbox` + `suffix` beside the mailbox's folder.
QString besideFolder(const QString& profileFolder, const QString& mailbox, const QString& suffix) {
    // The bare name is tested, not the joined one: a suffix would turn even an empty name into a
    // usable file name.
    if (!platform::isSafeName(mailbox)) return {};
    return platform::childPath(profileFolder, mailbox + suffix);
}

} // namespace

QString MailboxFolderPath(const QString& profileFolder, const QString& mailbox) {
    return platform::childPath(profileFolder, mailbox);
}

QString CommsRecordPath(const QString& profileFolder, const QString& mailbox) {
    const QString folder = MailboxFolderPath(profileFolder, mailbox);
    // A refused name ends here, so that childPath is not given an empty parent folder.
    if (folder.isEmpty()) return {};
    return platform::childPath(folder, QStringLiteral("comms.mhd"));
}

QString MailboxOptionsPath(const QString& profileFolder, const QString& mailbox) {
    return besideFolder(profileFolder, mailbox, QStringLiteral("ADV.prf"));
}

QString MailboxSchedulePath(const QString& profileFolder, const QString& mailbox) {
    return besideFolder(profileFolder, mailbox, QStringLiteral("ADV2.csv"));
}

QString MailboxOldListPath(const QString& profileFolder, const QString& mailbox) {
    return besideFolder(profileFolder, mailbox, QStringLiteral("ADV.csv"));
}

} // namespace core
