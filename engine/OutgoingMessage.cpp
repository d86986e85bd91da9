#include "engine/OutgoingMessage.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/Squasher.h"
#include "platform/EventPump.h"
#include "platform/smtp/SmtpComponent.h"
#include "store/MessageData.h"
#include "store/MessagePaths.h"

#include <algorithm>
#include <cmath>

namespace engine {

using platform::SmtpComponent;
using store::RecordField;

namespace {

const QStringList kInlineImageEndings = {".gif", ".jpg", ".bmp", ".wmf", ".xbm", ".art"};

QString number(long n) {
    return QString::number(n);
}

// The body file by format: a text record sends its .txt, or its page when that is missing, as
// plain text; any other record its page as HTML.
QString chooseBody(const OutgoingRun& run, const store::MessageRecord& record) {
    const QString page = store::MessageBodyFile(run.profileFolder, run.sAcct, record.Id);
    if (!record.isTextFormat()) {
        run.SMTP.setTextFormat(0);
        run.SMTP.setHtmlFormat(1);
        return page;
    }
    run.SMTP.setTextFormat(1);
    run.SMTP.setHtmlFormat(0);
    const QString text = store::MessageTextFile(run.profileFolder, run.sAcct, record.Id);
    return core::FileExists(text) ? text : page;
}

// "Content-ID: <id>" CR LF for the attachment `name` from the record's inline lines, or "".
QString contentIdHeader(const QStringList& lines, const QString& name) {
    for (const QString& line : lines) {
        const QStringList fields = line.split(u',');
        if (fields.size() == 2 && !fields[1].isEmpty() && fields[1] == name)
            return QStringLiteral("Content-ID: <") + fields[0] + QStringLiteral(">\r\n");
    }
    return QString();
}

int attachmentFlag(const QString& name) {
    return name.size() > 4 && kInlineImageEndings.contains(name.right(4))
               ? SmtpComponent::InlineImage
               : 0;
}

void addAttachments(const OutgoingRun& run, const store::MessageRecord& record) {
    const QStringList names = record.attachmentNames();
    if (names.isEmpty()) return;
    const QStringList contentIds =
        store::ExtractMessageData(store::MessageDataFile(run.profileFolder, run.sAcct, record.Id),
                                  QStringLiteral("ATTACHMENT HEADERS"));
    for (const QString& name : names) {
        const QString stored =
            store::StoredAttachmentFile(run.profileFolder, run.sAcct, record.Id, name);
        if (!core::FileExists(stored)) continue;
        run.SMTP.AddAttachment(stored, contentIdHeader(contentIds, name), attachmentFlag(name),
                               name);
    }
}

// Adds the ordinary recipients to the component and gathers the squash addresses. True when
// at least one ordinary recipient was added.
bool addRecipients(const OutgoingRun& run, const store::MessageRecord& record,
                   QStringList& squashAddresses) {
    bool own = false;
    const std::pair<RecordField, int> lists[] = {{RecordField::To, SmtpComponent::To},
                                                 {RecordField::Cc, SmtpComponent::Cc},
                                                 {RecordField::Bcc, SmtpComponent::Bcc}};
    for (const auto& [field, type] : lists) {
        for (const QString& address : core::SplitAddressList(record.stored(field))) {
            if (address.isEmpty()) continue;
            if (run.squash.squashAll || run.squash.squashList.contains(address)) {
                squashAddresses.append(address);
            } else {
                run.SMTP.AddRecipient(QString(), address, type);
                own = true;
            }
        }
    }
    return own;
}

int sendWithEvents(SmtpComponent& smtp) {
    platform::eventPump().pump();
    const int code = smtp.Send();
    platform::eventPump().pump();
    return code;
}

void showProgress(const OutgoingRun& run, long j) {
    if (!run.host.progressWindowVisible() || run.pendingCount <= 0) return;
    const double share = double(run.host.progressBarMax()) * double(j) / double(run.pendingCount);
    run.host.setProgressBarValue(static_cast<int>(std::nearbyint(share)));
}

int sendOwn(const OutgoingRun& run, const QString& subject, long j) {
    EngineState& state = run.state;
    state.sSendStatusShort = QStringLiteral("Sending Message ") + number(j) +
                             QStringLiteral(" of ") + number(run.pendingCount);
    state.sSendStatus =
        state.sSendStatusShort + QStringLiteral(" (Subject: ") + subject + QStringLiteral(")");
    run.host.UpdateStatus(state.sSendStatus);
    showProgress(run, j);
    const int code = sendWithEvents(run.SMTP);
    if (state.StopMail) {
        run.host.UpdateStatus(QStringLiteral("Mail send Halted"));
        run.SMTP.Cancel();
    }
    return code;
}

// Sends the squashed copy to every valid squash address; the first failing copy's code.
int sendSquashed(const OutgoingRun& run, const store::MessageRecord& record,
                 const QStringList& addresses, long j) {
    int firstFailure = 0;
    bool squashed = false;
    for (const QString& address : addresses) {
        if (!core::IsValidEmail(address)) continue;
        if (!squashed) {
            QString body = run.SMTP.BodyText();
            const QStringList squash =
                SquashMessage(run.SMTP.Subject(), body, record.Format, run.squash.options);
            run.SMTP.setSubject(squash[0]);
            run.SMTP.setBodyText(squash[1]);
            // The squashed text is plain text, whatever the record's format.
            run.SMTP.setTextFormat(1);
            run.SMTP.setHtmlFormat(0);
            squashed = true;
        }
        run.SMTP.Clear(SmtpComponent::ClearRecipients | SmtpComponent::ClearAttachments);
        run.SMTP.AddRecipient(QString(), address, SmtpComponent::To);
        run.state.sSendStatus = QStringLiteral("Sending Squash of Message ") + number(j) +
                                QStringLiteral(" of ") + number(run.pendingCount) +
                                QStringLiteral(" to ") + address + QStringLiteral(" (Subject: ") +
                                record.text(RecordField::Subject) + QStringLiteral(")");
        run.host.UpdateStatus(run.state.sSendStatus);
        const int code = sendWithEvents(run.SMTP);
        if (firstFailure == 0) firstFailure = code;
    }
    return firstFailure;
}

bool anyValid(const QStringList& addresses) {
    return std::any_of(addresses.cbegin(), addresses.cend(),
                       [](const QString& a) { return core::IsValidEmail(a); });
}

} // namespace

SendSquashSettings ReadSendSquashSettings(EngineHost& host, const core::ProfileFiles& files) {
    SendSquashSettings settings;
    settings.options = core::ReadSquasherOptions(files.SquasherOptions());
    if (!isTicked(host, QStringLiteral("PSquash"))) return settings;
    settings.squashAll = settings.options.squashAll;
    if (!settings.squashAll)
        settings.squashList = core::ReadSquashRecipientList(files.SquashRecipientList());
    return settings;
}

OutgoingOutcome SendOutgoingMessage(const OutgoingRun& run, const store::MessageRecord& record,
                                    long number) {
    OutgoingOutcome outcome;
    outcome.bodyPath = chooseBody(run, record);
    if (!core::FileExists(outcome.bodyPath)) {
        outcome.result = OutgoingResult::MissingBody;
        return outcome;
    }
    run.SMTP.Clear(SmtpComponent::ClearRecipients | SmtpComponent::ClearAttachments);
    addAttachments(run, record);
    QStringList squashAddresses;
    const bool own = addRecipients(run, record, squashAddresses);

    const QString from = record.text(RecordField::From);
    if (!core::IsValidEmail(from)) {
        outcome.result = OutgoingResult::InvalidSender;
        return outcome;
    }
    if (!own && !anyValid(squashAddresses)) {
        outcome.result = OutgoingResult::NoRecipient;
        return outcome;
    }
    const QString subject = record.text(RecordField::Subject);
    run.SMTP.setFrom(from);
    run.SMTP.setSubject(subject);
    run.SMTP.BodyFromFile(outcome.bodyPath);

    if (own) outcome.firstCode = sendOwn(run, subject, number);
    run.state.sSendStatus.clear();
    run.state.sSendStatusShort.clear();
    outcome.squashCode = sendSquashed(run, record, squashAddresses, number);
    run.state.sSendStatus.clear();
    return outcome;
}

} // namespace engine
