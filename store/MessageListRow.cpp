/*
 * Turns an index record into the texts and icon of one list row. The view constructor looks up the
 * status, points at the record's fields where it can, and writes into its own buffer the texts
 * that must be rebuilt. The owning row is made by the same path and then copied out, so both forms
 * show the same thing.
 */
#include "store/MessageListRow.h"

#include "core/Module1.h"
#include "store/RecordView.h"

namespace store {

namespace {

const QString kUsingAccount = QStringLiteral("   (using account: ");

} // namespace

// The temporary view and its buffer last until the end of this statement, by which time toRow has
// copied the texts.
MessageListRow MessageListRow::of(const MessageRecord& record) {
    return MessageListRowView(RecordView::of(record)).toRow();
}

void MessageListRow::markDeleted() {
    caption = kDeletedRowCaption;
    icon = kDeletedRowIcon;
    marked = true;
}

MessageListRowView::MessageListRowView(const RecordView& record) {
    if (const MessageStatusInfo* status = findStatusInfo(record.statusNumber())) {
        caption = status->caption;
        icon = status->icon;
    }
    id = record.field(RecordField::Id);
    attachments = record.field(RecordField::Attachments);
    clip = !attachments.isEmpty();
    bodyExtension = record.isTextFormat() ? u".txt" : u".htm";
    account = record.field(RecordField::Account);

    // The escaped fields are copied into the row's buffer only when they hold a "%"; the buffer
    // is sized once, so the views into it stay put.
    const QStringView stored[] = {record.field(RecordField::To), record.field(RecordField::From),
                                  record.field(RecordField::Subject),
                                  record.field(RecordField::Date)};
    // To may be written twice: unescaped, then with its account.
    qsizetype room = stored[0].size() + kUsingAccount.size() + account.size() + 1;
    for (QStringView text : stored)
        room += text.size();
    built_.resize(room);
    qsizetype used = 0;
    QStringView* shown[] = {&to, &from, &subject, &date};
    for (size_t i = 0; i < std::size(stored); ++i) {
        if (!stored[i].contains(u'%')) {
            *shown[i] = stored[i];
            continue;
        }
        const qsizetype length = core::UnescapeFieldTo(stored[i], built_.data() + used);
        *shown[i] = QStringView(built_.data() + used, length);
        used += length;
    }
    // Must follow the loop, because the account is compared with the unescaped To. To "bob" with
    // account "work" becomes "bob   (using account: work)". The text is written after the part
    // already used, so the old To can be read while it is copied.
    if (account != to) {
        const qsizetype start = used;
        const auto append = [&](QStringView text) {
            std::copy(text.begin(), text.end(), built_.data() + used);
            used += text.size();
        };
        append(to);
        append(kUsingAccount);
        append(account);
        append(u")");
        to = QStringView(built_.data() + start, used - start);
    }
}

// The buffer stays empty here: the row already holds its texts as shown, account suffix included.
MessageListRowView::MessageListRowView(const MessageListRow& row)
    : caption(row.caption), icon(row.icon), id(row.id), attachments(row.attachments),
      clip(row.clip), bodyExtension(row.bodyExtension), to(row.to), account(row.account),
      from(row.from), subject(row.subject), date(row.date), arrivalKey(row.arrivalKey),
      marked(row.marked) {}

MessageListRow MessageListRowView::toRow() const {
    MessageListRow row;
    row.caption = caption.toString();
    row.icon = icon.toString();
    row.id = id.toString();
    row.attachments = attachments.toString();
    row.clip = clip;
    row.bodyExtension = bodyExtension.toString();
    row.to = to.toString();
    row.account = account.toString();
    row.from = from.toString();
    row.subject = subject.toString();
    row.date = date.toString();
    row.arrivalKey = arrivalKey;
    row.marked = marked;
    return row;
}

void MessageListRowView::markDeleted() {
    caption = kDeletedRowCaption;
    icon = kDeletedRowIcon;
    marked = true;
}

} // namespace store
