// Pass 2 of the outbox sending run: every index line in order, each pending record of the run
// sent and given its new state, the others kept or aged, into the ".tmq" copy.
#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/OutboxRunSteps.h"
#include "engine/SendErrors.h"
#include "platform/EventPump.h"
#include "platform/smtp/SmtpResultCode.h"
#include "store/IndexFile.h"

namespace engine {

using store::MessageStatus;
using store::RecordField;

namespace {

double daysOption(EngineHost& host, const QString& name) {
    return core::ToNumber(host.optionValue(name, 0)).orZero();
}

// The kept days of sent mail, while sent mail is kept only for a number of days.
std::optional<double> retentionDays(EngineHost& host) {
    if (!isSelected(host, QStringLiteral("PRDelete"), 1)) return std::nullopt;
    return daysOption(host, QStringLiteral("PCboRDeleteDays"));
}

void markSent(SendRun& run, store::MessageRecord& record) {
    if (record.Status == u"1")
        record.setStatus(MessageStatus::StatusSentForwarded);
    else if (record.Status == u"6")
        record.setStatus(MessageStatus::StatusSentAutoresponder);
    else
        record.setStatus(MessageStatus::StatusSent);
    if (retentionDays(run.host) == 0.0) record.setStatus(MessageStatus::StatusDeleted);
    record.DayNumber = QString::number(run.today);
    run.host.UpdateStatus(QStringLiteral("Message Sent"));
    ++run.sentCount;
}

// A failed send, once reported: retried by later runs until it is older than the keep-trying
// days, then kept as delivery failed or deleted.
void retryOrGiveUp(SendRun& run, store::MessageRecord& record, int age) {
    if (age <= daysOption(run.host, QStringLiteral("PCboKeepTrying"))) return;
    record.setStatus(isSelected(run.host, QStringLiteral("PUndelivered"), 1)
                         ? MessageStatus::StatusDeliveryFailed
                         : MessageStatus::StatusDeleted);
}

void markFailed(SendRun& run, store::MessageRecord& record, int age, int code) {
    ReportFailedSend(run.host, run.state, run.errorText, code, record.text(RecordField::Subject),
                     run.sAcct);
    retryOrGiveUp(run, record, age);
}

} // namespace

void SettleRecord(SendRun& run, store::MessageRecord& record, int age,
                  const OutgoingOutcome& outcome) {
    switch (outcome.result) {
    case OutgoingResult::MissingBody: {
        const QString text = QStringLiteral("Error: Missing message file - ") + outcome.bodyPath;
        run.errorText += text + QStringLiteral("(message subject: ") +
                         record.text(RecordField::Subject) + QStringLiteral(")\r\n");
        run.host.UpdateStatus(text);
        record.setStatus(MessageStatus::StatusDeliveryFailed);
        return;
    }
    case OutgoingResult::InvalidSender:
    case OutgoingResult::BadRecipient:
        ReportUnusableAddress(run.host, run.state, run.errorText, outcome.badAddress,
                              record.text(RecordField::Subject), run.sAcct);
        retryOrGiveUp(run, record, age);
        return;
    case OutgoingResult::NoRecipient:
        // Nothing can go out, and a retry cannot change that.
        ReportFailedSend(run.host, run.state, run.errorText, platform::smtp_code::BadRecipient,
                         record.text(RecordField::Subject), run.sAcct);
        record.setStatus(MessageStatus::StatusDeliveryFailed);
        return;
    case OutgoingResult::Codes:
        break;
    }
    // A transfer stopped by the user is no failure: the server may or may not have the
    // message, and with no answer it goes again with the next send.
    if (run.state.StopMail && (outcome.firstCode == platform::smtp_code::Cancelled ||
                               outcome.squashCode == platform::smtp_code::Cancelled))
        return;
    if (outcome.firstCode == 0 && outcome.squashCode == 0)
        markSent(run, record);
    else
        markFailed(run, record, age,
                   outcome.firstCode > 0 ? outcome.firstCode : outcome.squashCode);
}

void ApplyRetention(SendRun& run, store::MessageRecord& record, int age) {
    if (store::isUnsentCode(record.Status)) return;
    const std::optional<double> days = retentionDays(run.host);
    if (days && age > *days) record.setStatus(MessageStatus::StatusDeleted);
}

void SendAndRewriteIndex(SendRun& run) {
    const QString index = run.files.OutboxIndex();
    if (store::IndexRewriteInProgress()) {
        // Cannot happen while the run guard is held; never let two rewrites share the copy.
        ReportSendError(run.host, run.errorText,
                        QStringLiteral("The outbox is being saved - its messages stay for the "
                                       "next send"));
        run.end = SendRunEnd::IndexNotSaved;
        return;
    }
    const OutgoingRun outgoing{run.host,  run.state,  *run.SMTP,       run.profileFolder,
                               run.sAcct, run.squash, run.pendingCount};
    auto edit = [&run, &outgoing](const QString& line) -> std::optional<QString> {
        std::optional<store::MessageRecord> record = store::MessageRecord::parse(line);
        if (!record) return std::nullopt;
        const int age = run.today - record->dayNumber();
        if (store::isPendingCode(record->Status) && !run.state.StopMail) {
            if (!run.takesUp(*record)) return line;
            ++run.attemptCount;
            SettleRecord(run, *record, age,
                         SendOutgoingMessage(outgoing, *record, run.attemptCount));
        } else {
            const QString before = record->Status;
            ApplyRetention(run, *record, age);
            if (record->Status == before) return line;
        }
        return record->line();
    };
    const store::IndexChange result = store::RewriteIndex(index, edit, store::ScratchKind::Tmq);
    platform::eventPump().pump();
    if (result == store::IndexChange::Failed) {
        ReportSendError(run.host, run.errorText,
                        QStringLiteral("The outbox could not be saved to ") + index +
                            QStringLiteral(" - its messages will be sent again at the next send"));
        run.end = SendRunEnd::IndexNotSaved;
    }
}

} // namespace engine
