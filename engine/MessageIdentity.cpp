#include "engine/MessageIdentity.h"

#include "core/Module1.h"
#include "platform/Names.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"
#include "store/MessagePaths.h"
#include "store/MessageRecord.h"

namespace engine {

namespace {

constexpr int kKeyLength = 12;

quint64 dateKey(const QString& storedDate) {
    return quint64(qHash(storedDate, size_t(0)));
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
        ids_.clear();
        return true;
    }
    if (id.isEmpty() || ids_.contains(id)) return false;
    ids_.insert(id);
    return true;
}

void MessageIds::beginLoop(const QString& inboxIndex, const QString& mailbox,
                           const QString& outboxIndex) {
    seen_.IsNewMessageId({}, true);
    given_.clear();
    recorded_.clear();
    owners_.clear();
    outgoing_.clear();
    for (const QString& line : platform::readLines(inboxIndex)) {
        const std::optional<store::MessageRecord> record = store::MessageRecord::parse(line);
        if (record && record->Account == mailbox && !record->Id.isEmpty())
            addRecord(record->Id, record->Date, record->attachmentNames());
    }
    if (outboxIndex.isEmpty()) return;
    for (const QString& line : platform::readLines(outboxIndex)) {
        const std::optional<store::MessageRecord> record = store::MessageRecord::parse(line);
        if (!record || record->Account != mailbox || record->Id.isEmpty()) continue;
        outgoing_.insert(record->Id);
        // An outgoing message's attachments are owned by no received id.
        const QStringList names = store::MessageFileNames(record->Id, record->attachmentNames());
        for (qsizetype i = store::kOwnFileCount; i < names.size(); ++i)
            owners_.insert(names[i], QString());
    }
}

void MessageIds::addRecorded(const QString& id, const QString& date,
                             const QStringList& attachmentNames) {
    addRecord(id, core::EscapeField(date), attachmentNames);
}

void MessageIds::addRecord(const QString& id, const QString& storedDate,
                           const QStringList& attachmentNames) {
    recorded_.insert(id, dateKey(storedDate));
    // The page, text and side file are found through recorded_: only attachments are kept here.
    if (attachmentNames.isEmpty()) return;
    const QStringList names = store::MessageFileNames(id, attachmentNames);
    for (qsizetype i = store::kOwnFileCount; i < names.size(); ++i)
        owners_.insert(names[i], id);
}

bool MessageIds::isAnotherMessagesFile(const QString& id, const QString& fileName) const {
    const auto owner = owners_.constFind(fileName);
    if (owner != owners_.constEnd()) return *owner != id;
    // A page, text or side file: the name less its ending is the id of its message.
    const QString stem = fileName.chopped(std::min<qsizetype>(4, fileName.size()));
    return stem != id && (recorded_.contains(stem) || outgoing_.contains(stem)) &&
           store::MessageFileNames(stem, {}).contains(fileName);
}

QString MessageIds::giveId(const QString& uid, const QString& fromAddr, const QString& subject,
                           qint64 size, const QString& date) {
    // Taken by another message: its record holds another Date, or one of the id's own files is
    // another message's attachment.
    // Dates are compared as the record stores them: unescaping is not exact ("%2C" typed).
    const quint64 storedDate = dateKey(core::EscapeField(date));
    const auto storedAnother = [this, storedDate](const QString& candidate) {
        if (outgoing_.contains(candidate)) return true;
        const auto record = recorded_.constFind(candidate);
        if (record != recorded_.constEnd() && *record != storedDate) return true;
        for (const QString& name : store::MessageFileNames(candidate, {}))
            if (isAnotherMessagesFile(candidate, name)) return true;
        return false;
    };
    // A server may give a freed unique id to a later message: taken for the stored one, it
    // would be skipped and removed from the server unseen.
    const QString fromUid = MessageIdFromUid(uid);
    if (!storedAnother(fromUid) && seen_.IsNewMessageId(fromUid, false) &&
        !given_.contains(fromUid))
        return fromUid;
    const QString fallback = FallbackMessageId(fromAddr, subject, size);
    QString id = fallback;
    for (int copy = 2; isGiven(id) || storedAnother(id); ++copy)
        id = fallback + QStringLiteral("_%1").arg(copy);
    given_.insert(id);
    return id;
}

} // namespace engine
