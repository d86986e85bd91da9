/*
 * Saves a composed message into its account's mailbox folder and enters it in the outbox index.
 * The order matters: the Id is chosen, then the body, the attachments and the ".hre" side file are
 * stored, and the index line comes last, once body and side file are written. The stored
 * attachment names found while copying go into both the side file and the record. A first save
 * appends a line; a later one, told by messageIdSaved, reuses the Id and replaces its line. A
 * failed write ends the save and leaves earlier files in place.
 */
#include "composer/MessageSave.h"

#include "composer/ComposerSetup.h"
#include "core/Module1.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"
#include "store/DayNumber.h"
#include "store/HtmlToText.h"
#include "store/IndexFile.h"
#include "store/MessageData.h"
#include "store/MessagePaths.h"
#include "store/StoredAttachmentName.h"

#include <QSet>
#include <memory>

namespace composer {

namespace {

const QString kJoin = QStringLiteral("; ");

// An Id is the text before a line's first comma.
QSet<QString> outboxIds(const QString& index) {
    QSet<QString> ids;
    for (const QString& line : platform::readLines(index))
        ids.insert(line.section(u',', 0, 0));
    return ids;
}

// A message saved before keeps its Id, so its files are overwritten in place. Otherwise an Id is
// refused when either a page or an index line uses it, since one can exist without the other.
// Numbers are added to the original Id, not to the last try: with "abc" and "abc1" taken, the
// result is "abc2".
QString chooseId(const SaveRequest& request, const QString& folder, const QString& index) {
    if (!request.messageIdSaved.isEmpty()) return request.messageIdSaved;
    const QSet<QString> taken = outboxIds(index);
    QString id = request.messageId;
    for (int n = 1; platform::fileSystem().fileExists(folder + id + QStringLiteral(".htm")) ||
                    taken.contains(id);
         ++n)
        id = request.messageId + QString::number(n);
    return id;
}

bool writeBody(const QString& folder, const QString& id, const ComposedMessage& message) {
    const QString page = folder + id + QStringLiteral(".htm");
    if (message.html) {
        QString html = message.htmlSource;
        // As an ASCII entity the pound sign does not depend on the encoding the page is written or
        // read in.
        html.replace(QStringLiteral("\u00a3"), QStringLiteral("&#163;"));
        return platform::writeFileAtomic(page, platform::encodeLine(html));
    }
    // Page and text both at every save: the sender prefers the text file, so one left from an
    // earlier save would send the earlier text.
    return platform::writeFileAtomic(store::TextFileOfPage(page),
                                     platform::encodeLine(message.bodyText)) &&
           platform::writeFileAtomic(page, store::CourierPage(message.bodyText));
}

// Cuts at both kinds of separator, so "C:\docs\a.txt" and "/docs/a.txt" both give "a.txt"; a name
// without a separator comes back whole.
QString lastComponent(const QString& path) {
    return path.section(u'/', -1).section(u'\\', -1);
}

// The source of a title: the first path whose last component is the title (a file chosen from
// disk) or the source Id and the title (a stored attachment taken over).
QString sourceOf(const QString& title, const QStringList& paths, const QString& messageId) {
    // With source Id "12", the title "a.txt" matches both "/home/A.txt" and "/mail/12a.txt".
    for (const QString& path : paths) {
        const QString name = lastComponent(path);
        if (name.compare(title, Qt::CaseInsensitive) == 0 ||
            name.compare(messageId + title, Qt::CaseInsensitive) == 0)
            return path;
    }
    return {};
}

// Copies the attachments beside the message; each title with the name it is stored under.
QList<std::pair<QString, QString>> copyAttachments(const QString& folder, const QString& id,
                                                   const QString& messageId,
                                                   const ComposedMessage& message) {
    // Empty parts may stay here: they give an empty name, which cannot match because empty titles
    // are skipped below.
    const QStringList paths = message.attachPaths.split(kJoin);
    QSet<QString> taken;
    QList<std::pair<QString, QString>> stored;
    for (const QString& title : message.attachTitles.split(kJoin, Qt::SkipEmptyParts)) {
        const QString name = store::StoredAttachmentName(title, taken);
        if (name.isEmpty()) continue;
        // Listed even when nothing gets copied: at a second save the target is already there, yet
        // the record and the side file still need its name.
        stored.append({title, name});
        const QString source = sourceOf(title, paths, messageId);
        const QString target = folder + id + name;
        auto& fs = platform::fileSystem();
        // An existing target is left alone, which also keeps a stored attachment from being copied
        // onto itself when the Id is unchanged.
        if (!source.isEmpty() && fs.fileExists(source) && !fs.fileExists(target))
            fs.copy(source, target);
    }
    return stored;
}

// The Content-ID lines: those the side file has (an edit keeps its pictures), then the pictures
// of the message under their stored names.
QStringList contentIdLines(const QString& path, const ComposedMessage& message,
                           const QList<std::pair<QString, QString>>& stored) {
    QStringList lines;
    for (const QString& line :
         store::ExtractMessageData(path, QStringLiteral("ATTACHMENT HEADERS")))
        if (!line.isEmpty()) lines.append(line);
    const QList<store::AttachmentContentId> known = store::AttachmentContentIds(lines);
    for (const auto& [title, name] : stored) {
        const QString id = store::ContentIdOf(message.contentIds, title);
        // Titles without a Content-ID are no pictures of the page, and names already listed are
        // passed over, so saving again does not repeat their lines.
        if (id.isEmpty() || !store::ContentIdOf(known, name).isEmpty()) continue;
        // Both fields are escaped because a comma separates them.
        lines.append(core::EscapeField(id) + u',' + core::EscapeField(name));
    }
    return lines;
}

// The old Content-ID lines are read from the very file this replaces, so they must be collected
// before the write. To, Cc and Bcc take one line each, even when empty, because
// TakesRecipientLines tells them apart by position; a line break inside one would shift the
// others.
bool writeDataFile(const QString& path, const ComposedMessage& message,
                   const QList<std::pair<QString, QString>>& stored) {
    QStringList lines{QStringLiteral("--- ATTACHMENT HEADERS ---")};
    lines += contentIdLines(path, message, stored);
    lines << QStringLiteral("--- END ATTACHMENT HEADERS ---")
          << QStringLiteral("--- MESSAGE RECIPRIENTS ---") << OneLine(message.to)
          << OneLine(message.cc) << OneLine(message.bcc)
          << QStringLiteral("--- END MESSAGE RECIPRIENTS ---");
    return platform::writeLines(path, lines);
}

// The sender fills both From and ReplyTo. `attachments` holds the stored names, not the titles the
// user saw, and the date is that of this save.
store::MessageRecord buildRecord(const QString& id, const SaveRequest& request,
                                 const ComposedMessage& message, const QString& attachments) {
    using store::RecordField;
    store::MessageRecord record = store::newMessageRecord(id, request.folder, message.account);
    record.setText(RecordField::To, message.to);
    record.setText(RecordField::From, message.from);
    record.setText(RecordField::ReplyTo, message.from);
    record.setText(RecordField::Cc, message.cc);
    record.setText(RecordField::Bcc, message.bcc);
    record.Format = message.html ? QStringLiteral("html") : QStringLiteral("text");
    record.setText(RecordField::Subject, message.subject);
    record.setText(RecordField::Date,
                   platform::clock().now().date().toString(QLatin1String(kSavedDateFormat)));
    record.Attachments = attachments;
    return record;
}

store::IndexChange appendRecord(const QString& index, SaveOutcome& outcome) {
    // Tells which way the record went, not that it succeeded; the returned change tells that.
    outcome.appended = true;
    return store::AppendRecord(index, outcome.record);
}

// Replaces the line of the record's Id and Account; appends when there is none. A rewrite the
// store defers runs after this returns, so what it shares lives on its own.
store::IndexChange storeEdit(const QString& index, SaveOutcome& outcome) {
    struct Edit {
        store::MessageRecord record;
        bool found = false;
        bool statusChanged = false;
        bool deferred = false;
    };
    const auto state = std::make_shared<Edit>(Edit{outcome.record});
    const auto edit = [state](const QString& line) -> std::optional<QString> {
        // Fewer than nine commas means fewer than ten fields, and such a line is answered with no
        // text instead of itself.
        if (line.count(u',') < 9) return std::nullopt;
        const auto parsed = store::MessageRecord::parse(line);
        // Only the first match is replaced. Later matches, lines of other messages and lines that
        // do not parse go back unchanged.
        if (state->found || !parsed || parsed->Id != state->record.Id ||
            parsed->Account != state->record.Account)
            return line;
        state->found = true;
        state->statusChanged = parsed->statusNumber() != state->record.statusNumber();
        return state->record.line();
    };
    // Appends only after a deferred rewrite that found no line. If this runs before RewriteIndex
    // returns, `deferred` is still false and the append is left to the end of storeEdit, so the
    // record is not added twice.
    const auto done = [index, state](store::IndexChange change) {
        if (state->deferred && !state->found && change != store::IndexChange::Failed)
            store::AppendRecord(index, state->record);
    };
    const store::IndexChange change =
        store::RewriteIndex(index, edit, store::ScratchKind::Tmp, done);
    state->deferred = change == store::IndexChange::Deferred;
    // After a deferral `found` and `statusChanged` are not settled yet, so neither is read here
    // and the outcome keeps its initial flags.
    if (change == store::IndexChange::Failed || state->deferred) return change;
    outcome.statusChanged = state->statusChanged;
    return state->found ? change : appendRecord(index, outcome);
}

} // namespace

SaveOutcome SaveComposedMessage(const SaveRequest& request, const ComposedMessage& message) {
    SaveOutcome outcome;
    const QString folder = store::MailboxFolder(request.profileFolder, message.account);
    if (message.account.isEmpty() || folder.isEmpty()) {
        outcome.result = SaveResult::NoAccount;
        return outcome;
    }
    // An HTML message with no source ends here with the outcome as constructed, before a folder or
    // file is touched.
    if (message.html && message.htmlSource.isEmpty()) return outcome;
    platform::fileSystem().makeFolder(folder);
    const QString index = store::OutboxIndex(request.profileFolder, request.profileName);
    const QString id = chooseId(request, folder, index);
    outcome.id = id;
    // A record without its page would list a message that cannot be opened or sent.
    if (!writeBody(folder, id, message)) {
        outcome.result = SaveResult::WriteFailed;
        return outcome;
    }
    const QList<std::pair<QString, QString>> stored =
        copyAttachments(folder, id, request.messageId, message);
    QStringList attachments;
    for (const auto& pair : stored)
        attachments.append(pair.second);
    if (!writeDataFile(folder + id + QStringLiteral(".hre"), message, stored)) {
        outcome.result = SaveResult::WriteFailed;
        return outcome;
    }
    outcome.record = buildRecord(id, request, message, attachments.join(kJoin));
    // messageIdSaved decides here just as in chooseId: a fresh Id has no line to look for, while a
    // reused one should have one.
    const store::IndexChange change =
        request.messageIdSaved.isEmpty() ? appendRecord(index, outcome) : storeEdit(index, outcome);
    // A deferred rewrite counts as saved, since only Failed is reported as an index error.
    outcome.result =
        change == store::IndexChange::Failed ? SaveResult::IndexFailed : SaveResult::Saved;
    return outcome;
}

} // namespace composer
