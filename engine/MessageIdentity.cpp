#include "engine/MessageIdentity.h"

#include "core/Module1.h"
#include "platform/FileSystem.h"
#include "platform/Names.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"
#include "store/RecordView.h"

#include <algorithm>

namespace engine {

namespace {

constexpr int kKeyLength = 12;

// The Date's hash in the bits above the marks.
quint64 dateKey(QStringView storedDate) {
    return quint64(qHash(storedDate, size_t(0))) & ~quint64(IdMarks::All);
}

using Chars = QList<uint>;

long long codeSum(const Chars& chars) {
    long long sum = 0;
    for (const uint ch : chars)
        sum += platform::ansiCode(ch);
    return sum;
}

// Lengthens `text` to `n` characters: its own first character and the next character of
// `other` (cycling through it) by turns, `toggle` saying whose turn comes first and keeping
// the turn for the next padding.
void pad(Chars& text, const Chars& other, qsizetype n, bool& toggle) {
    qsizetype p = 0;
    while (text.size() < n) {
        if (!toggle) {
            text.append(text.first());
        } else {
            text.append(other[p]);
            p = (p + 1) % other.size();
        }
        toggle = !toggle;
    }
}

} // namespace

QString MessageIdFromUid(const QString& uid) {
    return platform::cleanIdName(uid);
}

std::variant<long long, QString> MessageKeyChecksum(const QString& fromAddr,
                                                    const QString& subject) {
    const qsizetype n = fromAddr.toUcs4().size() + subject.toUcs4().size();
    const QString cleanFrom = core::KeepAllowedChars(fromAddr, {});
    const QString cleanSubject = core::KeepAllowedChars(subject, {});
    if (cleanFrom.isEmpty()) return cleanSubject;
    if (cleanSubject.isEmpty()) return cleanFrom;

    Chars a = cleanFrom.toUcs4();
    Chars b = cleanSubject.toUcs4();
    bool toggle = false;
    pad(b, a, n, toggle);
    pad(a, b, n, toggle);
    a.resize(n);
    b.resize(n);
    return codeSum(a) + codeSum(b); // the interleaving leaves the sum as it is
}

QString FallbackMessageId(const QString& fromAddr, const QString& subject, qint64 size) {
    const std::variant<long long, QString> checksum = MessageKeyChecksum(fromAddr, subject);
    const long long c = std::holds_alternative<long long>(checksum)
                            ? std::get<long long>(checksum)
                            : codeSum(std::get<QString>(checksum).toUcs4());
    QString key = platform::cleanIdName(fromAddr).left(kKeyLength);
    if (key.isEmpty()) key = QStringLiteral("_");
    return QString::number(c + size) + key;
}

bool SeenMessageIds::IsNewMessageId(const QString& id, bool reset) {
    if (reset) {
        // The marks kept beside the seen ones stay.
        for (qsizetype entry = 0; entry < ids_.size(); ++entry)
            ids_.value(entry) &= ~quint64(IdMarks::Seen);
        return true;
    }
    if (id.isEmpty()) return false;
    quint64& value = ids_.value(ids_.insert(id));
    if (value & IdMarks::Seen) return false;
    value |= IdMarks::Seen;
    return true;
}

void MessageIds::beginLoop(const QString& inboxIndex, const QString& mailbox,
                           const QString& outboxIndex) {
    seen_.ids_.clear();
    owners_.clear();
    // A record takes a hundred bytes of the index or more, and its id a few of them. Room is
    // taken for a million records at most: a larger index (or a bogus size) grows the table.
    const qint64 indexBytes =
        std::min<qint64>(platform::fileSystem().fileSize(inboxIndex), qint64(100) << 20);
    if (indexBytes > 0) seen_.ids_.reserve(indexBytes / 100, indexBytes / 8);
    // Read as views into each line: of a long Mail In, only the records of this mailbox are
    // copied, and of those only what the loop keeps.
    platform::forEachLineOfFile(inboxIndex, [&](QStringView line) {
        const std::optional<store::RecordView> record = store::RecordView::split(line);
        if (!record) return;
        const QStringView id = record->field(store::RecordField::Id);
        if (record->field(store::RecordField::Account) != mailbox || id.isEmpty()) return;
        addRecord(id, record->field(store::RecordField::Date),
                  store::MessageRecord::attachmentNamesOf(
                      record->field(store::RecordField::Attachments)));
    });
    if (outboxIndex.isEmpty()) return;
    for (const QString& line : platform::readLines(outboxIndex)) {
        const std::optional<store::MessageRecord> record = store::MessageRecord::parse(line);
        if (!record || record->Account != mailbox || record->Id.isEmpty()) continue;
        seen_.mark(record->Id, IdMarks::Outgoing);
        // An outgoing message's attachments are owned by no received id.
        const QStringList names = store::MessageFileNames(record->Id, record->attachmentNames());
        for (qsizetype i = store::kOwnFileCount; i < names.size(); ++i)
            owners_.insert(names[i]); // the value 0: no received message's
    }
}

void MessageIds::addRecorded(const QString& id, const QString& date,
                             const QStringList& attachmentNames) {
    addRecord(id, core::EscapeField(date), attachmentNames);
}

void MessageIds::addRecord(QStringView id, QStringView storedDate,
                           const QStringList& attachmentNames) {
    const qsizetype entry = seen_.ids_.insert(id);
    quint64& value = seen_.ids_.value(entry);
    value = (value & IdMarks::All) | IdMarks::Recorded | dateKey(storedDate);
    // The page, text and side file are found through the ids on record: only attachments are kept
    // here.
    if (attachmentNames.isEmpty()) return;
    const QStringList names = store::MessageFileNames(id.toString(), attachmentNames);
    for (qsizetype i = store::kOwnFileCount; i < names.size(); ++i)
        owners_.value(owners_.insert(names[i])) = quint64(entry) + 1;
}

bool MessageIds::isAnotherMessagesFile(const QString& id, const QString& fileName) const {
    if (const qsizetype owned = owners_.indexOf(fileName); owned >= 0) {
        const quint64 owner = owners_.value(owned);
        return owner == 0 || qsizetype(owner) - 1 != seen_.ids_.indexOf(id);
    }
    // A page, text or side file: the name less its ending is the id of its message.
    const QString stem = fileName.chopped(std::min<qsizetype>(4, fileName.size()));
    return stem != id && isRecordedOrOutgoing(stem) &&
           store::MessageFileNames(stem, {}).contains(fileName);
}

QString MessageIds::giveId(const QString& uid, const QString& fromAddr, const QString& subject,
                           qint64 size, const QString& date) {
    bool fromServer = false;
    const QString id = nextId(uid, fromAddr, subject, size, date, fromServer);
    seen_.mark(id, fromServer ? IdMarks::Seen : IdMarks::Given);
    return id;
}

QString MessageIds::peekId(const QString& uid, const QString& fromAddr, const QString& subject,
                           qint64 size, const QString& date) const {
    bool fromServer = false;
    return nextId(uid, fromAddr, subject, size, date, fromServer);
}

QString MessageIds::nextId(const QString& uid, const QString& fromAddr, const QString& subject,
                           qint64 size, const QString& date, bool& fromServer) const {
    // Taken by another message: its record holds another Date, or one of the id's own files is
    // another message's attachment.
    // Dates are compared as the record stores them: unescaping is not exact ("%2C" typed).
    const quint64 storedDate = dateKey(core::EscapeField(date));
    const auto storedAnother = [this, storedDate](const QString& candidate) {
        if (const qsizetype entry = seen_.ids_.indexOf(candidate); entry >= 0) {
            const quint64 value = seen_.ids_.value(entry);
            if (value & IdMarks::Outgoing) return true;
            if ((value & IdMarks::Recorded) && (value & ~quint64(IdMarks::All)) != storedDate)
                return true;
        }
        for (const QString& name : store::MessageFileNames(candidate, {}))
            if (isAnotherMessagesFile(candidate, name)) return true;
        return false;
    };
    // A server may give a freed unique id to a later message: taken for the stored one, it
    // would be skipped and removed from the server unseen.
    const QString fromUid = MessageIdFromUid(uid);
    fromServer = !fromUid.isEmpty() && !storedAnother(fromUid) &&
                 !seen_.has(fromUid, IdMarks::Given | IdMarks::Seen);
    if (fromServer) return fromUid;
    const QString fallback = FallbackMessageId(fromAddr, subject, size);
    QString id = fallback;
    for (int copy = 2; isGiven(id) || storedAnother(id); ++copy)
        id = fallback + QStringLiteral("_%1").arg(copy);
    return id;
}

} // namespace engine
