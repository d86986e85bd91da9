/*
 * Turns a prepared reply file into an outgoing message: a record plus the list of files it needs.
 * The file's ending selects one of three layouts, each with a page, and the attachment layout also
 * fills the record's attachment name. Until the final call to QueueOutgoingMessage nothing is
 * written, so the early returns leave nothing to clear up.
 */
#include "engine/QueueAutoReply.h"

#include "core/Module1.h"
#include "engine/EngineHost.h"
#include "engine/PickupRun.h"
#include "platform/FileSystem.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "platform/mime/MailMessage.h"
#include "store/HtmlToText.h"
#include "store/MessagePaths.h"
#include "store/StoredAttachmentName.h"

using store::RecordField;

namespace engine {

namespace {

// The Courier page of a text file's text. Its lines may end in CR LF, CR or LF alone (a file
// made on any system): each is a line of the page.
QByteArray pageOfTextFile(const QString& path) {
    // A file that cannot be read counts as empty text.
    QString text = platform::decodeText(platform::fileSystem().readFile(path).value_or(""));
    // The pair must go first: "a\r\nb" becomes "a\rb", whereas replacing the lone LF first would
    // give "a\r\rb", a blank line too many.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    text.replace(u'\n', u'\r');
    return store::CourierPage(text);
}

store::MessageRecord replyRecord(const PickupRun& run, const platform::mime::MailHeader& message,
                                 const QString& newId, const QString& fromAddr) {
    store::MessageRecord record = store::newMessageRecord(
        newId, store::MessageStatus::StatusOutboxAutoresponder, run.sSendMailbox);
    const bool replyTo = core::IsValidEmail(message.ReplyToAddr);
    record.setText(RecordField::To, replyTo ? message.ReplyToAddr : message.FromAddr);
    // The address arrives escaped and is unescaped for setText; Subject is assigned directly, so
    // it is escaped here instead.
    record.setText(RecordField::From, core::UnescapeField(fromAddr));
    record.Subject = QStringLiteral("Re: ") + core::EscapeField(message.Subject);
    record.setText(RecordField::Date, message.Date);
    return record;
}

} // namespace

QueueResult QueueAutoReply(PickupRun& run, EngineHost& host,
                           const platform::mime::MailHeader& message, const QString& replyFile,
                           const QString& newId, const QString& fromAddr) {
    if (!platform::fileSystem().fileExists(replyFile) || replyFile.size() < 5 ||
        !core::IsValidEmail(core::UnescapeField(fromAddr)))
        return QueueResult::NotQueued;

    const QString profile = host.profileFolder();
    const QString page = store::MessageBodyFile(profile, run.sSendMailbox, newId);
    OutgoingMessage reply{replyRecord(run, message, newId, fromAddr), {}};
    if (replyFile.endsWith(QLatin1String(".htm")) || replyFile.endsWith(QLatin1String(".html"))) {
        // Each entry gives the target path, the file to copy, and the content to write, which is
        // used only when there is no file to copy.
        reply.files = {{page, replyFile, {}}};
        reply.record.Format = QStringLiteral("html");
    } else if (replyFile.endsWith(QLatin1String(".txt"))) {
        reply.files = {{store::MessageTextFile(profile, run.sSendMailbox, newId), replyFile, {}},
                       {page, {}, pageOfTextFile(replyFile)}};
    } else {
        if (!replyFile.contains(u'/') && !replyFile.contains(u'\\')) return QueueResult::NotQueued;
        // Starts empty, since this reply has a single attachment and no other name to clash with.
        QSet<QString> taken;
        const QString name = store::StoredAttachmentName(replyFile, taken);
        // A subject of Hello gives the text Re: 'Hello', used for both the text file and the page.
        const QString text = QStringLiteral("Re: '") + message.Subject + u'\'';
        reply.files = {
            {store::StoredAttachmentFile(profile, run.sSendMailbox, newId, name), replyFile, {}},
            {store::MessageTextFile(profile, run.sSendMailbox, newId),
             {},
             platform::encodeLine(text)},
            {page, {}, store::CourierPage(text)}};
        reply.record.Attachments = name;
    }
    // Writes and syncs the files before appending the record to run.hOutbox, and removes them
    // again if the append fails.
    return QueueOutgoingMessage(run, host, reply);
}

} // namespace engine
