#pragma once
// One line of an index file: 13 fields joined by ",", no quoting. The address lists, Subject
// and Date are stored escaped (core::EscapeField); the other fields are stored as they are and
// can hold no "," CR or LF. A line of fewer than 13 fields is not a record; fields after the
// 13th (an unescaped "," in a writer's text) are kept so a rewrite gives the line back as read.

#include "store/MessageStatus.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace store {

enum class RecordField {
    Id = 0,
    Status,
    To,
    From,
    ReplyTo,
    Cc,
    Bcc,
    Format,
    Subject,
    Date,
    Attachments,
    DayNumber,
    Account,
};

struct MessageRecord {
    static constexpr int FieldCount = 13;

    // Every field as stored in the index file (escaped fields still escaped).
    QString Id;          // MessageId: base name of the message's files
    QString Status;      // MessageStatus code as decimal text
    QString To;          // recipients; received mail: the mailbox it was collected from
    QString From;        // sender address
    QString ReplyTo;     // Reply-To address (composed: the From again; replies: empty)
    QString Cc;          // Cc recipients
    QString Bcc;         // Bcc recipients
    QString Format;      // "text" or empty: plain text; anything else: HTML
    QString Subject;     // subject
    QString Date;        // Date header text, or the day of saving for composed mail
    QString Attachments; // stored attachment names joined by "; "
    QString DayNumber;   // day the record was written (or sent), decimal text
    QString Account;     // mailbox whose folder holds the files
    QStringList Extra;   // fields after the 13th, as read

    // Splits an index line; nullopt when it has fewer than 13 fields.
    static std::optional<MessageRecord> parse(QStringView line);
    static std::optional<MessageRecord> parse(const QString& line) {
        return parse(QStringView(line));
    }
    // The index line (without line end): every field, Extra included, joined by ",".
    QString line() const;

    // A field as stored.
    const QString& stored(RecordField field) const;
    QString& stored(RecordField field);
    // A field's value: escaped fields unescaped, the others as stored.
    QString text(RecordField field) const;
    // Stores a value: escaped fields through EscapeField; from the other fields "," CR and LF
    // are dropped, since they would shift every later field of the line.
    void setText(RecordField field, const QString& value);

    // The status code read as a number (a text that is no number gives -1).
    int statusNumber() const;
    // The table row of the status code; nullopt for a code outside the table.
    std::optional<MessageStatusInfo> statusInfo() const;
    // True when the status field is exactly the code of `status`.
    bool hasStatus(MessageStatus status) const;
    void setStatus(MessageStatus status);
    // The DayNumber field through ToNumber: empty or unreadable text counts as 0.
    int dayNumber() const;
    // The non-empty entries of the Attachments field, split at "; ".
    QStringList attachmentNames() const { return attachmentNamesOf(Attachments); }
    // The same of an Attachments field as stored.
    static QStringList attachmentNamesOf(QStringView attachments);
    // True when the message is sent from its text file ("text" or empty format).
    bool isTextFormat() const;
};

// True when a field is stored escaped.
bool isEscapedField(RecordField field);

// A new record as every writer starts it: Id, Status, Account, and today's DayNumber, so a
// record (automatic replies included) never enters an index with an empty day, which would
// count as day 0 and let a purge take it before it is sent.
MessageRecord newMessageRecord(const QString& id, MessageStatus status, const QString& account);
// The same with the DayNumber a caller already has (a pickup's, taken once for its run).
MessageRecord newMessageRecord(const QString& id, MessageStatus status, const QString& account,
                               int dayNumber);

} // namespace store
