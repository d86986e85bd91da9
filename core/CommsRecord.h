#pragma once
// A mailbox's server settings: the one-line file comms.mhd in its folder, 13 comma-separated
// fields, each stored through EscapeField and held here unescaped. Numbers and flags are held as
// texts, since each reader has its own rule for them (the pickup takes exactly "1" as APOP, the
// server dialog any text whose number is 1).

#include <QString>
#include <optional>

namespace core {

struct CommsRecord {
    QString PopServer;
    QString UserName; // also the SMTP logon while SmtpUsePopLogon is not "False"
    QString Password; // empty when not remembered: the pickup asks for it
    QString SmtpServer;
    QString LeaveOnServer = QStringLiteral("0"); // "1": downloaded mail stays on the server
    QString PopPort = QStringLiteral("110");
    QString SmtpPort = QStringLiteral("25");
    QString Apop = QStringLiteral("0");             // "1": APOP login
    QString RememberPassword = QStringLiteral("1"); // "0": both passwords are written empty
    QString SmtpAuth = QStringLiteral("0");         // "1": the SMTP server wants a logon
    QString SmtpUsePopLogon;                        // "False": the logon is SmtpLogin/Password
    QString SmtpLogin;
    QString SmtpPassword;

    // How many fields the stored line held (fields beyond the 13th not counted). The fields it
    // lacked keep the defaults above; the sender uses some fields only from a long enough line.
    int fieldCount = 13;
};

// The number of fields of a full record, and of the record the account wizard writes.
inline constexpr int kCommsRecordFields = 13;
inline constexpr int kWizardCommsRecordFields = 9;

// The record of the file's first line; nullopt when the file does not exist (or the path is
// empty). An empty file gives a record of 0 fields, all defaults.
std::optional<CommsRecord> ReadCommsRecord(const QString& path);

// The line of the record's first `fields` fields (1 to 13), texts escaped, joined by ",".
QString CommsRecordLine(const CommsRecord& record, int fields = kCommsRecordFields);

// Replaces the file with that line. The mailbox's folder must exist. A new file is readable and
// writable by its owner only; a file that exists keeps its mode. False when nothing could be
// written (the old file is then as it was) or the path is empty.
bool WriteCommsRecord(const QString& path, const CommsRecord& record,
                      int fields = kCommsRecordFields);

} // namespace core
