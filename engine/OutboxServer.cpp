// Pass 1 and the server set-up of the outbox sending run.
#include "core/CommsRecord.h"
#include "core/MailboxFilePaths.h"
#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/OutboxRunSteps.h"
#include "engine/SendErrors.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/smtp/SmtpComponent.h"
#include "store/MessageStatus.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The fields a comms.mhd line needs to name an SMTP server, to give a port, and a logon.
constexpr int kServerFields = 4;
// The thresholds build on each other: 4 to 6 fields set the server alone, 7 to 12 add the port,
// and 13 or more allow a logon too.
constexpr int kPortFields = 7;
constexpr int kLogonFields = 13;

QString commsPath(const SendRun& run) {
    return core::CommsRecordPath(run.profileFolder, run.sAcct);
}

// Text that is no number, 0 and 25 leave the component's own port as it is. Other values are
// rounded and held to -1 to 65536, one step beyond the valid ports on either side: 70000 becomes
// 65536 and stays invalid, while the conversion to int cannot overflow.
void setPort(platform::SmtpComponent& smtp, const QString& stored) {
    const core::Number p = core::ToNumber(stored);
    if (!p.isNumber || p.value == 25 || p.value == 0) return;
    // A port outside the range of ports makes the send fail with its code.
    smtp.setPort(static_cast<int>(std::clamp(std::nearbyint(p.value), -1.0, 65536.0)));
}

void setLogon(SendRun& run, const core::CommsRecord& comms) {
    QString login;
    QString password;
    // Only the exact text "False" brings in the separate SMTP logon. Login and password then fall
    // back one by one, so an SMTP login stored without a password is paired with the mailbox's own
    // password.
    if (comms.SmtpUsePopLogon == u"False") {
        login = comms.SmtpLogin;
        password = comms.SmtpPassword;
    }
    if (login.isEmpty()) login = comms.UserName;
    if (password.isEmpty()) password = comms.Password;
    if (password.isEmpty()) {
        // The answer serves this run's component and is not written back to the record here.
        password = platform::dialogs().passwordBox(
            QStringLiteral("Please enter the SMTP password for user ") + comms.UserName +
                QStringLiteral(" on Server ") + comms.PopServer,
            QStringLiteral("Password required"));
    }
    // With either half still empty no logon is set on the component, and the run goes on to send
    // without one.
    if (login.isEmpty()) {
        run.host.UpdateStatus(QStringLiteral("SMTP Account not set - trying without..."));
    } else if (password.isEmpty()) {
        run.host.UpdateStatus(QStringLiteral("SMTP Password not set - trying without..."));
    } else {
        run.host.UpdateStatus(QStringLiteral("Logging in SMTP user '") + login +
                              QStringLiteral("'"));
        run.SMTP->setAuthMode(platform::SmtpComponent::AuthLogin);
        run.SMTP->setAuthUser(login);
        run.SMTP->setAuthPassword(password);
    }
}

} // namespace

// Lines that do not parse are passed over. The total decides whether the run goes on at all, and
// later serves as the "of n" in the status texts and as the divisor of the progress bar.
long CountPendingRecords(const SendRun& run) {
    const QString index = run.files.OutboxIndex();
    if (!core::FileExists(commsPath(run)) || !core::FileExists(index)) return 0;
    long count = 0;
    for (const QString& line : platform::readLines(index)) {
        const std::optional<store::MessageRecord> record = store::MessageRecord::parse(line);
        if (record && store::isPendingCode(record->Status) && run.takesUp(*record)) ++count;
    }
    return count;
}

bool SetUpSmtpServer(SendRun& run) {
    const std::optional<core::CommsRecord> comms = core::ReadCommsRecord(commsPath(run));
    // An empty file sets nothing: the sends then fail for want of a server, and say so.
    if (!comms || comms->fieldCount == 0) return true;
    if (comms->fieldCount < kServerFields) {
        ReportSendError(run.host, run.errorText,
                        QStringLiteral("No SMTP server is set for account ") + run.sAcct +
                            QStringLiteral(" - its messages stay in the outbox"));
        // Makes finalStatus name the missing server; the false result keeps send from starting
        // pass 2.
        run.end = SendRunEnd::NoServer;
        return false;
    }
    run.SMTP->setMailServer(comms->SmtpServer);
    if (comms->fieldCount >= kPortFields) setPort(*run.SMTP, comms->SmtpPort);
    if (comms->fieldCount >= kLogonFields && comms->SmtpAuth == u"1") setLogon(run, *comms);
    run.attemptCount = 0;
    return true;
}

} // namespace engine
