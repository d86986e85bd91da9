#include "store/MessageListRow.h"

namespace store {

MessageListRow MessageListRow::of(const MessageRecord& record) {
    MessageListRow row;
    if (const std::optional<MessageStatusInfo> status = record.statusInfo()) {
        row.caption = status->caption;
        row.icon = status->icon;
    }
    row.id = record.Id;
    row.attachments = record.Attachments;
    row.clip = !record.Attachments.isEmpty();
    row.bodyExtension = record.isTextFormat() ? QStringLiteral(".txt") : QStringLiteral(".htm");
    row.to = record.text(RecordField::To);
    if (record.Account != row.to)
        row.to += QStringLiteral("   (using account: ") + record.Account + u')';
    row.account = record.Account;
    row.from = record.text(RecordField::From);
    row.subject = record.text(RecordField::Subject);
    row.date = record.text(RecordField::Date);
    return row;
}

void MessageListRow::markDeleted() {
    caption = kDeletedRowCaption;
    icon = QStringLiteral("deleted");
    marked = true;
}

} // namespace store
