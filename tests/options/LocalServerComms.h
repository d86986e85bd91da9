#pragma once
// The server settings of a mailbox of the "Default" profile for the end-to-end tests: POP3 and
// SMTP on 127.0.0.1, mail left on the server.

#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "core/ProfileFiles.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// Makes the mailbox's folder in `program` and writes its comms.mhd; false when it could not.
inline bool writeLocalServerComms(TempFolder& program, const QString& mailbox, const QString& user,
                                  const QString& password, int popPort, int smtpPort) {
    core::CommsRecord comms;
    comms.PopServer = "127.0.0.1";
    comms.UserName = user;
    comms.Password = password;
    comms.PopPort = QString::number(popPort);
    comms.SmtpServer = "127.0.0.1";
    comms.SmtpPort = QString::number(smtpPort);
    comms.LeaveOnServer = "1";
    program.write("profiles/Default/" + mailbox + "/.keep", "");
    return core::WriteCommsRecord(core::CommsRecordPath(core::ProfileFolder("Default"), mailbox),
                                  comms);
}

} // namespace testing_support
