#pragma once
// Where a mailbox's own settings files stand. A MailboxName the user gave becomes part of these
// paths only when it is one safe path component (platform/Names.h); any other name gives an
// empty path, which every reader treats as a missing file and every writer refuses.
//
// `profileFolder` is the folder of the current profile, with or without a trailing "/".

#include <QString>

namespace core {

// <profile>/<mailbox>: the mailbox's folder (no trailing "/").
QString MailboxFolderPath(const QString& profileFolder, const QString& mailbox);
// <profile>/<mailbox>/comms.mhd: the mailbox's server settings.
QString CommsRecordPath(const QString& profileFolder, const QString& mailbox);
// <profile>/<mailbox>ADV.prf: its advanced options, beside its folder.
QString MailboxOptionsPath(const QString& profileFolder, const QString& mailbox);
// <profile>/<mailbox>ADV2.csv: its weekly pickup schedule, beside its folder.
QString MailboxSchedulePath(const QString& profileFolder, const QString& mailbox);
// <profile>/<mailbox>ADV.csv: nothing writes it any more; a mailbox's deletion still removes it.
QString MailboxOldListPath(const QString& profileFolder, const QString& mailbox);

} // namespace core
