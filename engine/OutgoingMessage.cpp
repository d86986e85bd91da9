/*
 * Turns one outbox record into sends on a component that the whole run shares. SendOutgoingMessage
 * picks the body file and checks the addresses first, so a refused record returns before any send.
 * It then loads subject, body, attachments and recipients, sends to the ordinary recipients, and
 * lastly lets sendSquashed overwrite that content for the squash addresses. Because the component
 * keeps its settings between records, each record has to set the format and clear the lists again.
 * The status texts in the shared state are filled before a send and emptied afterwards.
 */
#include "engine/OutgoingMessage.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/EngineState.h"
#include "engine/Squasher.h"
#include "platform/EventPump.h"
#include "platform/FileSystem.h"
#include "platform/mime/MailAddress.h"
#include "platform/page/HtmlText.h"
#include "platform/smtp/SmtpComponent.h"
#include "store/MessageData.h"
#include "store/MessagePaths.h"

#include <algorithm>
#include <cmath>

namespace engine {

using platform::SmtpComponent;
using platform::mime::MailAddress;
using store::RecordField;

namespace {

// Each entry has to be four characters long, dot included, because attachmentFlag compares just
// the last four of a name.
const QStringList kInlineImageEndings = {".gif", ".jpg", ".bmp", ".wmf", ".xbm", ".art"};

QString number(long n) {
    return QString::number(n);
}

// The body file by format: a text record sends its .txt, or its page when that is missing, as
// plain text; any other record its page as HTML.
QString chooseBody(const OutgoingRun& run, const store::MessageRecord& record) {
    const QString page = store::MessageBodyFile(run.profileFolder, run.sAcct, record.Id);
    // Both format flags are set in either branch: a squashed copy of the record before may have
    // left the component on plain text.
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

// A page sent as plain text goes as its visible text: the recipient must not read markup.
void loadBody(const OutgoingRun& run, const QString& path) {
    // Relies on the format flags chooseBody has set. Only a .htm file going out as plain text is
    // read here and stripped; an HTML send, a .txt file or a page that cannot be read is left to
    // BodyFromFile.
    const std::optional<QByteArray> page =
        run.SMTP.isHtml() || !path.endsWith(QStringLiteral(".htm"))
            ? std::nullopt
            : platform::fileSystem().readFile(path);
    if (page)
        run.SMTP.setBodyText(platform::htmlVisibleText(*page));
    else
        run.SMTP.BodyFromFile(path);
}

// A name needs something in front of the ending: "a.gif" counts as an inline image, a bare ".gif"
// does not.
int attachmentFlag(const QString& name) {
    return name.size() > 4 && kInlineImageEndings.contains(name.right(4))
               ? SmtpComponent::InlineImage
               : 0;
}

// A part the page shows by its Content-ID travels beside the page, whatever its file ending.
int inlineFlag(const OutgoingRun& run, const QString& name, const QString& contentId) {
    if (contentId.isEmpty()) return attachmentFlag(name);
    // Searches the body already on the component, so loadBody must have run. A part with a
    // Content-ID that the page does not mention is judged by its file ending, like one without.
    const bool shown =
        run.SMTP.isHtml() &&
        run.SMTP.BodyText().contains(QStringLiteral("cid:") + contentId, Qt::CaseInsensitive);
    return shown ? SmtpComponent::InlineImage : attachmentFlag(name);
}

void addAttachments(const OutgoingRun& run, const store::MessageRecord& record) {
    const QStringList names = record.attachmentNames();
    // Returns early so that a record without attachments never has its message data file read.
    if (names.isEmpty()) return;
    const QList<store::AttachmentContentId> contentIds = store::AttachmentContentIds(
        store::ExtractMessageData(store::MessageDataFile(run.profileFolder, run.sAcct, record.Id),
                                  QStringLiteral("ATTACHMENT HEADERS")));
    for (const QString& name : names) {
        const QString stored =
            store::StoredAttachmentFile(run.profileFolder, run.sAcct, record.Id, name);
        // An attachment whose stored file is gone is left out, and the rest of the message still
        // goes.
        if (!core::FileExists(stored)) continue;
        const QString id = store::ContentIdOf(contentIds, name);
        // The header line brings its own CR LF; without a Content-ID it is empty.
        const QString header = id.isEmpty()
                                   ? QString()
                                   : QStringLiteral("Content-ID: <") + id + QStringLiteral(">\r\n");
        run.SMTP.AddAttachment(stored, header, inlineFlag(run, name, id), name);
    }
}

// The one test for sender and recipients alike; both checks must pass.
bool isUsableAddress(const QString& address) {
    return core::IsValidEmail(address) && platform::isPlainAddress(address);
}

struct RecordRecipient {
    MailAddress address;
    int type = SmtpComponent::To;
};

// The record's recipients: the ordinary ones and those that get a squashed copy (by their bare
// address); `bad` gets the first piece that is not a usable address.
struct RecordRecipients {
    QList<RecordRecipient> own;
    QList<MailAddress> squashed;
    QString bad;
};

RecordRecipients readRecipients(const OutgoingRun& run, const store::MessageRecord& record) {
    RecordRecipients out;
    // The list a recipient came from is kept for the ordinary send only. A squashed copy goes to
    // one person at a time, always as To.
    const std::pair<RecordField, int> lists[] = {{RecordField::To, SmtpComponent::To},
                                                 {RecordField::Cc, SmtpComponent::Cc},
                                                 {RecordField::Bcc, SmtpComponent::Bcc}};
    for (const auto& [field, type] : lists) {
        const platform::mime::AddressList list =
            platform::mime::parseAddressList(record.text(field));
        // Set once and then kept, so the outcome names one culprit. Within a list, a piece the
        // parser could not read comes before an address that fails the test below. Unusable
        // addresses still enter the lists, which does no harm because the caller refuses the
        // record when `bad` is filled.
        if (out.bad.isEmpty()) out.bad = list.bad;
        for (const MailAddress& address : list.addresses) {
            if (!isUsableAddress(address.address) && out.bad.isEmpty())
                out.bad = address.name.isEmpty()
                              ? address.address
                              : address.name + QStringLiteral(" <") + address.address + u'>';
            if (run.squash.squashAll || run.squash.squashList.contains(address.address))
                out.squashed.append(address);
            else
                out.own.append({address, type});
        }
    }
    return out;
}

// The second pump lets a stop that was asked for during the transfer reach state.StopMail before
// sendOwn looks at it. The code is kept from before that pump.
int sendWithEvents(SmtpComponent& smtp) {
    platform::eventPump().pump();
    const int code = smtp.Send();
    platform::eventPump().pump();
    return code;
}

void showProgress(const OutgoingRun& run, long j) {
    // A count of 0 must not reach the division below. With a bar maximum of 100, message 2 of 8
    // gives 25 and message 1 of 3 gives 33.
    if (!run.host.progressWindowVisible() || run.pendingCount <= 0) return;
    const double share = double(run.host.progressBarMax()) * double(j) / double(run.pendingCount);
    run.host.setProgressBarValue(static_cast<int>(std::nearbyint(share)));
}

int sendOwn(const OutgoingRun& run, const QString& subject, long j) {
    EngineState& state = run.state;
    // Set before the send, because the progress handler uses these texts while the transfer runs.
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

// Sends the squashed copy to every squash address; the first failing copy's code.
int sendSquashed(const OutgoingRun& run, const store::MessageRecord& record,
                 const QList<MailAddress>& addresses, long j) {
    int firstFailure = 0;
    bool squashed = false;
    for (const MailAddress& address : addresses) {
        // Squashing happens once, at the first address, and every later copy reuses the result. It
        // starts from the subject and body on the component and replaces them, so the record's own
        // send must already be over.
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
        // Leaves each copy with a single recipient and no attachments; otherwise the addresses
        // served before would get it again.
        run.SMTP.Clear(SmtpComponent::ClearRecipients | SmtpComponent::ClearAttachments);
        run.SMTP.AddRecipient(address.name, address.address, SmtpComponent::To);
        run.state.sSendStatus =
            QStringLiteral("Sending Squash of Message ") + number(j) + QStringLiteral(" of ") +
            number(run.pendingCount) + QStringLiteral(" to ") + address.address +
            QStringLiteral(" (Subject: ") + record.text(RecordField::Subject) + QStringLiteral(")");
        run.host.UpdateStatus(run.state.sSendStatus);
        const int code = sendWithEvents(run.SMTP);
        // A failure does not end the loop: codes 0, 5, 0 and 7 send four copies and return 5.
        if (firstFailure == 0) firstFailure = code;
    }
    return firstFailure;
}

} // namespace

SendSquashSettings ReadSendSquashSettings(EngineHost& host, const core::ProfileFiles& files) {
    SendSquashSettings settings;
    // The options are read even when the box is not ticked, but squashAll then stays false and the
    // list empty, so no recipient matches.
    settings.options = core::ReadSquasherOptions(files.SquasherOptions());
    if (!isTicked(host, QStringLiteral("PSquash"))) return settings;
    settings.squashAll = settings.options.squashAll;
    // The address list is not needed when everyone gets a squashed copy.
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
    // Removes what the record before left behind; without it, its recipients and attachments would
    // go along with this message.
    run.SMTP.Clear(SmtpComponent::ClearRecipients | SmtpComponent::ClearAttachments);
    const RecordRecipients recipients = readRecipients(run, record);
    const QString from = record.text(RecordField::From);
    bool oneSender = false;
    const MailAddress sender = platform::mime::parseMailbox(from, &oneSender);
    // The sender is checked before the recipients, so a record with both at fault is reported as
    // InvalidSender.
    if (!oneSender || !isUsableAddress(sender.address)) {
        outcome.result = OutgoingResult::InvalidSender;
        outcome.badAddress = from;
        return outcome;
    }
    if (!recipients.bad.isEmpty()) {
        outcome.result = OutgoingResult::BadRecipient;
        outcome.badAddress = recipients.bad;
        return outcome;
    }
    // Reached only when no piece was bad, so this means that To, Cc and Bcc gave no address at
    // all.
    if (recipients.own.isEmpty() && recipients.squashed.isEmpty()) {
        outcome.result = OutgoingResult::NoRecipient;
        return outcome;
    }
    const QString subject = record.text(RecordField::Subject);
    // Takes the From text whole, display name included; the parsed sender served only for the
    // check.
    run.SMTP.setFrom(from);
    run.SMTP.setSubject(subject);
    // The body goes before the attachments, whose inline test searches it.
    loadBody(run, outcome.bodyPath);
    addAttachments(run, record);
    for (const RecordRecipient& r : recipients.own)
        run.SMTP.AddRecipient(r.address.name, r.address.address, r.type);

    // When every recipient is squashed there is no ordinary send, and firstCode stays 0.
    if (!recipients.own.isEmpty()) outcome.firstCode = sendOwn(run, subject, number);
    run.state.sSendStatus.clear();
    run.state.sSendStatusShort.clear();
    outcome.squashCode = sendSquashed(run, record, recipients.squashed, number);
    run.state.sSendStatus.clear();
    return outcome;
}

} // namespace engine
