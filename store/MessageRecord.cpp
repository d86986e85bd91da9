/*
 * Turns a line of an index file into a record and back, and reads or writes its single fields. The
 * members hold the stored form throughout, so parse and line only split and join, while escaping
 * and unescaping happen in setText and text. The status, day and format readers go through a
 * RecordView of the record, so code holding a record and code holding only a view get the same
 * answers.
 */
#include "store/MessageRecord.h"

#include "core/Module1.h"
#include "store/DayNumber.h"
#include "store/RecordView.h"

namespace store {

namespace {

// In the order of RecordField, which is also the order of the columns in a line. parse and line
// walk this table and stored indexes it, so a field added or moved must change the enum,
// FieldCount and this table together.
constexpr QString MessageRecord::*kFields[MessageRecord::FieldCount] = {
    &MessageRecord::Id,      &MessageRecord::Status,      &MessageRecord::To,
    &MessageRecord::From,    &MessageRecord::ReplyTo,     &MessageRecord::Cc,
    &MessageRecord::Bcc,     &MessageRecord::Format,      &MessageRecord::Subject,
    &MessageRecord::Date,    &MessageRecord::Attachments, &MessageRecord::DayNumber,
    &MessageRecord::Account,
};

// The characters are dropped, not replaced: "a,b" is stored as "ab", so such a value does not read
// back as it was given.
QString withoutSeparators(const QString& value) {
    QString out = value;
    out.remove(u',');
    out.remove(u'\r');
    out.remove(u'\n');
    return out;
}

} // namespace

bool isEscapedField(RecordField field) {
    switch (field) {
    case RecordField::To:
    case RecordField::From:
    case RecordField::ReplyTo:
    case RecordField::Cc:
    case RecordField::Bcc:
    case RecordField::Subject:
    case RecordField::Date:
        return true;
    default:
        return false;
    }
}

std::optional<MessageRecord> MessageRecord::parse(QStringView line) {
    const std::optional<RecordView> fields = RecordView::split(line);
    if (!fields) return std::nullopt;
    MessageRecord record;
    for (int field = 0; field < FieldCount; ++field)
        record.*kFields[field] = fields->fields[size_t(field)].toString();
    // A line that ends in a "," after its 13th field has an extra part that is present but empty.
    // Its split gives one empty entry, and line() then writes that last comma back.
    if (fields->extra)
        for (QStringView value : fields->extra->split(u','))
            record.Extra.append(value.toString());
    return record;
}

QString MessageRecord::line() const {
    QStringList fields;
    fields.reserve(FieldCount + Extra.size());
    for (auto member : kFields)
        fields.append(this->*member);
    fields.append(Extra);
    return fields.join(u',');
}

const QString& MessageRecord::stored(RecordField field) const {
    return this->*kFields[static_cast<int>(field)];
}

// Writing through this reference skips the escaping and stripping of setText, so the caller must
// assign text already in stored form.
QString& MessageRecord::stored(RecordField field) {
    return this->*kFields[static_cast<int>(field)];
}

QString MessageRecord::text(RecordField field) const {
    const QString& value = stored(field);
    return isEscapedField(field) ? core::UnescapeField(value) : value;
}

void MessageRecord::setText(RecordField field, const QString& value) {
    stored(field) = isEscapedField(field) ? core::EscapeField(value) : withoutSeparators(value);
}

int MessageRecord::statusNumber() const {
    return RecordView::of(*this).statusNumber();
}

std::optional<MessageStatusInfo> MessageRecord::statusInfo() const {
    return store::statusInfo(statusNumber());
}

// Compares text, not numbers: a field holding "03" does not match StatusDeleted, though
// statusNumber reads it as 3.
bool MessageRecord::hasStatus(MessageStatus status) const {
    return Status == statusCode(status);
}

void MessageRecord::setStatus(MessageStatus status) {
    Status = statusCode(status);
}

int MessageRecord::dayNumber() const {
    return RecordView::of(*this).dayNumber();
}

QStringList MessageRecord::attachmentNamesOf(QStringView attachments) {
    QStringList names;
    if (attachments.isEmpty()) return names; // most messages: no list of parts made
    // The separator is the pair "; ", so "a.txt; b.txt" gives two names, while "a;b.txt" stays
    // one.
    for (QStringView name : attachments.split(u"; ", Qt::SkipEmptyParts))
        names.append(name.toString());
    return names;
}

bool MessageRecord::isTextFormat() const {
    return RecordView::of(*this).isTextFormat();
}

MessageRecord newMessageRecord(const QString& id, MessageStatus status, const QString& account) {
    return newMessageRecord(id, status, account, DayNumberToday());
}

MessageRecord newMessageRecord(const QString& id, MessageStatus status, const QString& account,
                               int dayNumber) {
    MessageRecord record;
    // The Id can differ from the argument, since setText drops any "," or line end in it.
    record.setText(RecordField::Id, id);
    record.setStatus(status);
    record.setText(RecordField::Account, account);
    record.DayNumber = QString::number(dayNumber);
    return record;
}

} // namespace store
